#pragma once
// The processed-guide file the bank returns for a collection file: the same 500-character
// records, with the bank's fields of records 00 and 10 filled in. TArqGuia holds the line
// parser, every record check and the copying of record fields into the business objects
// (responsible party, company guide, worker guide); the collection-file writer passes its own
// lines through the same parser and filling. TArqRetornoGuia is the importer: structure,
// identification and line passes, the store pass (guides stored, links moved from state 2 to 3,
// one transaction) and the protocol update of the answered sent file.
//
// Positions come from the layout tables of the collection file (unLayoutRescisorio.h); the
// processed guide differs only in record 00's validation date and record 10's bank fields
// (261-284) and blanks (285-494), see LayoutGuia below.
//
// No widget is touched: progress and the cancel flag come through TProgressoArquivo, and the
// links moved to state 3 go out, after the commit, to a TObservadorVinculos.
#include "UnArquivo.h"
#include "unAchadosArquivo.h"
#include "unDatas.h"
#include "unLayoutRescisorio.h"
#include "unVinculo.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TResponsavel;
class TGuiaEmpresa;
class TGuiaTrabalhador;

namespace LayoutGuia {
// The table of a record type as the processed-guide file has it (nullptr for an unknown type):
// the collection file's table, with record 00's validation date and record 10's bank, agency,
// settlement and processing dates as values ("ComoEsta"/"Numero") and record 10's positions
// 285-494 as one blank field.
const TLayoutRegistro* Layout(const QString& tipo);
// Index of a named field in the table's field list (-1 when absent).
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome);
} // namespace LayoutGuia

// Progress of a file job and its cancel flag; the default does nothing and never cancels.
class TProgressoArquivo {
public:
  virtual ~TProgressoArquivo() = default;
  virtual void IniciarFase(const QString& fase) { Q_UNUSED(fase); }
  virtual void EncerrarFase(const QString& fase) { Q_UNUSED(fase); }
  virtual void DefinirMaximo(int maximo) { Q_UNUSED(maximo); }
  virtual void Avancar() {}
  virtual bool Cancelado() { return false; }
};

// The link key of a link whose processed guide was imported.
struct TChaveVinculoGuia {
  int TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  int Categoria = 0;
  TDateTime DataAdmissao = DataNula;
};

// Receives the links moved to movement state 3 (the registration tree repaints their nodes).
// Called on the importing thread, after the store transaction was committed.
class TObservadorVinculos {
public:
  virtual ~TObservadorVinculos() = default;
  virtual void VinculoProcessado(const TChaveVinculoGuia& chave) = 0;
};

// One parsed line: the record type and one raw text per field of its table (exact widths).
struct TRegLinhaGuia {
  int Tipo = -1; // -1 when positions 1-2 are not a record type of the file
  const TLayoutRegistro* Layout = nullptr;
  std::vector<QString> Campos;
  // The named field's text; empty when the record has no such field.
  QString Campo(const QString& nome) const;
};

class TArqGuia : public TArquivo {
public:
  TArqGuia();
  ~TArqGuia() override;

  // ---------------------------------------------------------------- parsing and filling
  // false when the line, trailing blanks removed, is not 500 characters long (finding 410,
  // header form, at indice + 1) or when the type is unknown; true otherwise.
  bool SepararCampos(const QString& linha, TRegLinhaGuia& registro, int indice);
  void PreencherResponsavel(const TRegLinhaGuia& r);
  void PreencherEmpresa(const TRegLinhaGuia& r);
  void PreencherTrabalhador(const TRegLinhaGuia& r);
  void PreencherValoresCalculados(const TRegLinhaGuia& r);

  TResponsavel& Responsavel() { return *FResponsavel; }
  TGuiaEmpresa& GuiaEmpresa() { return *FGuiaEmpresa; }
  TGuiaTrabalhador& GuiaTrabalhador() { return *FGuiaTrabalhador; }

  // ---------------------------------------------------------------- findings
  // indice: 0-based line index (-1: not tied to a line, stored as line 0); tipo: record type.
  void InconsistenciaCabecalho(const QString& texto, int indice, const QString& tipo, int codigo);
  void InconsistenciaEmpresa(const QString& texto, int indice, const QString& tipo, int codigo);
  void InconsistenciaTrabalhador(const QString& texto, int indice, const QString& tipo, int codigo);
  // Clears both validity flags, then records the finding as the base does.
  int RegistrarInconsistencia(const QString& conteudo, const QString& registro, const QString& nomeTrabalhador,
                              const QString& dataAdmissao, const QString& categoria, const QString& pis,
                              const QString& razaoSocial, const QString& inscricao, const QString& tipoInscricao,
                              const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                              const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) override;

  // ---------------------------------------------------------------- record checks
  void ValidarCabecalho(const TRegLinhaGuia& r, int indice);
  void ValidarEmpresa(const TRegLinhaGuia& r, int indice);
  void ValidarTrabalhador(const TRegLinhaGuia& r, int indice);
  void ValidarValoresCalculados(const TRegLinhaGuia& r, int indice);
  void ValidarComplemento(const TRegLinhaGuia& r, int indice);
  void ValidarTotalEmpresa(const TRegLinhaGuia& r, int indice);
  void ValidarTotalArquivo(const TRegLinhaGuia& r, int indice);
  // Key, order, bar-code and repeated-PIS checks of records 10 to 46; false when it registered
  // a finding.
  bool ValidarChaves(const TRegLinhaGuia& r, int indice);

  // ---------------------------------------------------------------- state
  int TipoGuia = 0;           // 5 processed guide
  QString LetraTipo;          // "P" for kind 5
  bool RegistroValido = true; // cleared by every finding of the current record
  bool ArquivoValido = true;  // cleared by every finding
  QString IdentificadorArquivo;
  TDateTime UltimaDataProcessamento = DataNula; // of the last record 10 filled
  TArrRegRegistro Registros; // one per line, filled by the structure pass
  TIndiceAdmissoes IndiceAdmissoes; // of Registros, built by the structure pass
  TProgressoArquivo* Progresso = nullptr; // not owned; nullptr: no progress, no cancel

  // Company and file accumulators, in cents.
  struct TSomas {
    qint64 Depositos = 0, JAM = 0, Multas = 0, Contribuicoes = 0, MultasContribuicao = 0;
    qint64 Remuneracoes = 0, Saldos = 0;
    int R40 = 0, R42 = 0, R44 = 0, R45 = 0, R46 = 0;
  };
  TSomas SomaEmpresa;
  TSomas SomaArquivo;
  int Empresas = 0;

  void Inicializar() override;
  void LiberarAssociados() override {}
  bool Importar() override { return false; }
  bool Gerar() override { return false; }

protected:
  bool Cancelado() { return Progresso && Progresso->Cancelado(); }
  void Avancar() { if (Progresso) Progresso->Avancar(); }

  using TForma = TFormaAchado;
  void Achado(TForma forma, const QString& texto, int indice, const QString& tipo, int codigo) {
    FAchados.Achado(forma, texto, indice, tipo, codigo);
  }
  bool Regra(TForma forma, const QString& codigo, const QString& texto, int indice, const QString& tipo) {
    return FAchados.Regra(forma, codigo, texto, indice, tipo);
  }
  bool Digitos(TForma forma, const QString& texto, const QString& rotulo, int indice, const QString& tipo) {
    return FAchados.Digitos(forma, texto, rotulo, indice, tipo);
  }
  // Date check, ddmmyyyy or yyyymmdd.
  bool Data(TForma forma, const QString& texto, bool anoPrimeiro, const QString& rotulo, int indice,
            const QString& tipo) {
    return FAchados.Data(forma, texto, anoPrimeiro, rotulo, indice, tipo);
  }
  void Brancos(TForma forma, const QString& texto, int indice, const QString& tipo);
  bool ValidarOrdem(const TRegLinhaGuia& r, int indice);
  void CompararTotal(TForma forma, const QString& campo, qint64 soma, int codigo, int indice, const QString& tipo);
  void CompararSomas(TForma forma, const TRegLinhaGuia& r, const TSomas& s, bool comSaldos, int indice,
                     const QString& tipo);

  // Header identification (positions 61, 62-75, 76-105 of line 1, trimmed).
  QString FTipoResponsavel, FInscricaoResponsavel, FNomeResponsavel;
  TAchadosArquivo FAchados{*this, Registros, FTipoResponsavel, FInscricaoResponsavel, FNomeResponsavel};
  // Current company (last record 10) and current worker (last record 40).
  struct {
    QString TipoInscricao, Inscricao, CodigoBarras;
    qint64 Chave = -1;
    bool Existe = false;
  } FEmpresaAtual;
  struct {
    QString TipoInscricao;
    qint64 Inscricao = -1, PIS = -1;
    int Categoria = -1;
    TDateTime Admissao = DataNula;
    bool Existe = false;
  } FTrabalhadorAtual;
  QSet<qint64> FListaPIS;
  TDateTime FDataPagamentoCabecalho = DataNula;

private:
  std::unique_ptr<TResponsavel> FResponsavel;
  std::unique_ptr<TGuiaEmpresa> FGuiaEmpresa;
  std::unique_ptr<TGuiaTrabalhador> FGuiaTrabalhador;
};

class TArqRetornoGuia : public TArqGuia {
public:
  // Raises ENegocio("Tipo de Guia não definido.") for a kind not above 0; kind 5 sets "P".
  explicit TArqRetornoGuia(int tipoGuia);

  TObservadorVinculos* Observador = nullptr; // not owned

  // The whole import; true on success. CodigoMensagem: empty on success, else the code of the
  // last finding ("0396" when a finding's code is not in the catalog: the import then stops).
  bool Importar() override;
  void Inicializar() override;

  // Results of the last Importar.
  bool RetornoReenvio = false;      // the header was a rejected-resend header (handed over)
  bool ArquivoRegistrado = false;   // the answered sent file is in the protocol registry
  int GuiasEmpresa = 0;             // company guides stored
  int GuiasTrabalhador = 0;         // worker guides stored
  QList<TChaveVinculoGuia> VinculosProcessados; // links moved from state 2 to 3

  // Validates Linhas as Importar does, without opening a file, storing or touching the
  // protocol: the rejected-resend detection (RetornoReenvio, nothing validated), then the
  // structure, identification and line passes. True when the three passes succeeded.
  bool ValidarConteudo();
  // The lines of a processed-guide file as they come, keeping what the passes need and no more:
  // a first line that is no header ends the reading (the structure pass refuses it, 0385); after
  // the first line of no record type only the last line is kept (the findings are the same);
  // each line keeps at most MaximoCaracteresLinha characters (a longer one still fails the
  // length check); more than MaximoLinhasDanificadas lines of the wrong length, or more than
  // MaximoLinhasGuia lines, leave the header alone (0385).
  static QStringList LerLinhasGuia(QIODevice& arquivo, bool* erro = nullptr);
  static constexpr qsizetype MaximoCaracteresLinha = 1000;
  static constexpr qsizetype MaximoLinhasDanificadas = 1000;
  static constexpr qsizetype MaximoLinhasGuia = 600000;
  // The header's positions 91 onwards are blank: a rejected-resend file.
  static bool CabecalhoReenvio(const QString& primeiraLinha);

  bool ValidarEstrutura();
  // False, with the finding of the field, when the record holds a control character.
  bool SemControles(const QString& linha, int indice, int tipo);
  bool ValidarIdentificacao();
  bool ValidarLinhas();
  bool GravarGuias();
  // The links of the file's records 40 in state 2 become 3; runs inside the store transaction.
  void AtualizarArvore();
  void RegistrarProtocolo(bool sucesso);

protected:
  // The rejected-resend import; until it exists, a hand-over ends with finding 385 at line 0.
  virtual bool ImportarReenvio();
  bool LerLinhas(QIODevice& arquivo) override;
};
