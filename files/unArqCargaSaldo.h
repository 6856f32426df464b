#pragma once
// The balance file the bank returns for a balance request: for each company the bank's number
// of the employer and the situation of its account, for each FGTS account of a worker the
// bank's account number, the situations of the account and of the PIS, the latest competence
// credited and the balance for termination purposes, in 160-character records
// (LayoutSaldo in unLayoutRescisorio.h). TArqCargaSaldo checks the file (structure pass, then a
// totals walk and a record walk), records every finding (kind 2) in the inconsistency registry
// and stores each valid account of a link in movement state 0 on its own, committed before the
// next record. The accounts of links already in a movement (states 1 to 3) are held back for
// the user to confirm (TConfirmacaoSaldo).
//
// No widget is touched: progress and the cancel flag come through TProgressoArquivo; the
// account situations reach the registration tree through a TObservadorCargaSaldo after each
// commit; a load that opened registration changes reloads the movement (RecarregarMovimento),
// whose hook rebuilds the tree.
#include "UnArquivo.h"
#include "unAchadosArquivo.h"
#include "unArqGuia.h"
#include "unDatas.h"
#include "unLayoutRescisorio.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TEmpresa;
class TTrabalhador;
class TVinculo;
class TContaSaldoTrabalhador;
class TAlteracaoCadastral;

bool operator==(const TChaveVinculoGuia& a, const TChaveVinculoGuia& b);
size_t qHash(const TChaveVinculoGuia& c, size_t semente = 0);

// One split line: the record type and one raw text per field of its table (a field past the
// end of a short line is empty or shorter).
struct TRegLinhaSaldo {
  int Tipo = -1; // -1 when position 1 is not a record type of the file
  const TLayoutRegistro* Layout = nullptr;
  std::vector<QString> Campos;
  QString Campo(const QString& nome) const;
};

// An account the load did not store because its link takes part in a movement, is closed or
// processed: every column of the account, the bank's name, the link's movement state when the
// load met it, and whether the account is clean (ContaLimpa).
struct TContaRetida {
  TChaveVinculoGuia Chave;
  int EstadoMovimento = 0;
  qint64 EmpregadoVelsa = 0;
  int SituacaoConta = 0;
  int SituacaoPIS = 0;
  int AnoCompetencia = 0;
  int MesCompetencia = 0;
  double Saldo = 0;
  TDateTime DataGravacao = DataNula;
  int SituacaoEmpresa = 0;
  qint64 EmpresaVelsa = 0;
  TDateTime CreditoJuros = DataNula;
  QString NomeBanco;
  bool Limpa = true;

  static TContaRetida DaConta(TContaSaldoTrabalhador& conta, int estado, bool limpa);
  // Fills the account object (its worker's name included) with this account, under the name.
  void PreencherConta(TContaSaldoTrabalhador& conta, const QString& nome) const;
};

// Told of the account situations the load records, on the loading thread: a company's when its
// record was valid, a link's once its account was committed.
class TObservadorCargaSaldo {
public:
  virtual ~TObservadorCargaSaldo() = default;
  virtual void SituacaoEmpresa(int tipo, qint64 inscricao, int situacao) = 0;
  virtual void SituacaoVinculo(const TChaveVinculoGuia& chave, int situacao) = 0;
};

class TArqCargaSaldo : public TArquivo {
public:
  TArqCargaSaldo();
  ~TArqCargaSaldo() override;

  // Set by the caller before Importar.
  TDateTime DataImportacao = DataNula;     // the import time, written into the protocol row
  TProgressoArquivo* Progresso = nullptr;  // not owned; nullptr: no progress, no cancel
  TObservadorCargaSaldo* Observador = nullptr; // not owned

  // The whole load; answers the clean flag. CodigoMensagem afterwards: "0253" when accounts
  // were stored and the load is not clean, "0402" otherwise. A finding whose code is not in the
  // catalog leaves "0396" and raises EInconsistenciaNaoCadastrada.
  bool Importar() override;
  bool Gerar() override { return false; }
  void Inicializar() override;
  void LiberarAssociados() override {}
  // Clears the record flag and the clean flag, then records the finding as the base does.
  int RegistrarInconsistencia(const QString& conteudo, const QString& registro, const QString& nomeTrabalhador,
                              const QString& dataAdmissao, const QString& categoria, const QString& pis,
                              const QString& razaoSocial, const QString& inscricao, const QString& tipoInscricao,
                              const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                              const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) override;
  // Marks the answered balance request (a registered sent file of kind 7 with the header's
  // identifier): valid "S" or "N", generation date the import time. Any other file, or none,
  // stays as it is.
  void RegistrarProtocolo(bool valido);

  // ---------------------------------------------------------------- state and results
  bool RegistroValido = true;   // the record being checked has no finding so far
  bool Limpo = true;            // no finding and no bank occurrence so far
  bool Gravou = false;          // at least one account row was written
  bool Alterou = false;         // at least one registration change was written
  bool Reteve = false;          // at least one account was held back
  int ContasGravadas = 0;
  int AlteracoesGravadas = 0;
  QList<TContaRetida> Retidas;  // in file order
  QString IdentificadorArquivo; // positions 62-91 of the last header checked, trimmed
  TArrRegRegistro Registros;    // one per line, filled by the structure pass

  // ---------------------------------------------------------------- passes (also the fuzz entry)
  // The structure pass, then (when it passed) both walks; answers the header result. No file is
  // opened and the protocol is not touched.
  bool ValidarConteudo();
  bool ValidarEstrutura();
  void ConferirTotais();
  bool ValidarRegistros();

  static bool SepararCampos(const QString& linha, TRegLinhaSaldo& registro);
  // The phases the load reports, in order (the fourth only when the registration tree is rebuilt).
  static const QStringList& Fases();
  // The lines of a balance file as they come, each cut to MaximoCaracteresLinha characters
  // (nothing past position 160 is read); more than MaximoLinhasSaldo lines keep only the first,
  // which the structure pass refuses (0401).
  static QStringList LerLinhasSaldo(QIODevice& arquivo, bool* erro = nullptr);
  static constexpr qsizetype MaximoCaracteresLinha = 200;
  static constexpr qsizetype MaximoLinhasSaldo = 500000;

protected:
  bool LerLinhas(QIODevice& arquivo) override;

private:
  using TForma = TFormaAchado;
  bool Cancelado() { return Progresso && Progresso->Cancelado(); }
  void Avancar() { if (Progresso) Progresso->Avancar(); }
  void Fase(const QString& fase) { if (Progresso) Progresso->IniciarFase(fase); }
  void FimFase(const QString& fase) { if (Progresso) Progresso->EncerrarFase(fase); }

  void Zeros(TForma forma, const QString& texto, int indice, const QString& tipo);
  void CompararTotal(TForma forma, const QString& campo, const QString& rotulo, qint64 valor, int codigo, int indice,
                     const QString& tipo);

  bool ValidarCabecalho(const TRegLinhaSaldo& r, int indice);
  bool ValidarEmpresa(const TRegLinhaSaldo& r, int indice);
  void ValidarTrabalhador(const TRegLinhaSaldo& r, int indice);
  bool ValidarDataContabil(int situacao, const QString& campo, int indice);
  bool GravarConta(int indice);
  bool GravarAlteracao();
  bool ContaLimpa();

  void CriarObjetos();
  void LiberarObjetos();

  QString FTipoResponsavel, FInscricaoResponsavel, FNomeResponsavel; // header identification
  TAchadosArquivo FAchados{*this, Registros, FTipoResponsavel, FInscricaoResponsavel, FNomeResponsavel};
  TDateTime FDataGravacao = DataNula;
  // Totals walk.
  int FEmpresas = 0, FContasEmpresa = 0, FContasArquivo = 0, FTotais = 0;
  qint64 FSomaEmpresa = 0, FSomaArquivo = 0;
  // Links whose old accounts this load already replaced.
  QSet<TChaveVinculoGuia> FVinculosLimpos;

  std::unique_ptr<TEmpresa> FResponsavel;
  std::unique_ptr<TEmpresa> FEmpresa;
  std::unique_ptr<TContaSaldoTrabalhador> FConta;
  std::unique_ptr<TVinculo> FVinculo;
  std::unique_ptr<TTrabalhador> FTrabalhador;
  std::unique_ptr<TAlteracaoCadastral> FAlteracao;
};

// The confirmation of held-back accounts: the rows of the confirmation window (one per link),
// and the store of the marked ones. Everything runs in one transaction: the old accounts of
// every marked link deleted, then per link its calculation cleared (closed or processed), its
// held-back accounts inserted under the registered name, its complement totals, movement state
// 0 and the deposits of its PIS recomputed. Any failure rolls the whole confirmation back.
class TConfirmacaoSaldo {
public:
  struct TLinha {
    TChaveVinculoGuia Chave;
    int EstadoMovimento = 0;
    QString Nome;            // the registered name of the PIS, upper case
    int SituacaoConta = 0;   // of the link's first held-back account
    qint64 EmpregadoVelsa = 0;
    QList<TContaRetida> Contas;
    bool Marcada = false;
  };

  // One row per link, in the order the links first appear.
  bool Carregar(const QList<TContaRetida>& retidas);
  QList<TLinha> Linhas;

  // Stores the marked rows; false with CodigoMensagem "0144" (nothing changed) when any step
  // failed. Afterwards Confirmados holds the stored links in row order.
  bool Salvar();
  // The link's tree entry takes the account situation and state 0 (after the commit).
  QList<TLinha> Confirmados;

  bool Tratado = false;      // "&Cancelar", or a Salvar that stored some row
  bool Cancelado = false;    // "&Cancelar"
  bool TodasLimpas = true;   // cleared when a confirmed account is not clean
  QString CodigoMensagem;
  QString ErroBanco;         // the database's message of a failed Salvar

  void Cancelar() {
    Tratado = true;
    Cancelado = true;
  }
  // After the window closed: the load's result and message code as the user is to see them.
  // When no account was stored automatically the protocol row takes the handled flag, and a
  // cancelled window leaves no code and a false result; a confirmed account that is not clean
  // makes the result false with "0253"; a failed store, false with its code.
  void Concluir(TArqCargaSaldo& carga, bool& resultado, QString& codigo) const;
  // Tests: runs before the insert of every account; answering false makes that insert fail.
  std::function<bool(const TContaRetida&)> AntesDeIncluir;
};
