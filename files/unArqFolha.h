#pragma once
// The payroll file "VORN.RE" an employer's payroll system exports: the responsible party, the
// companies, the dismissed workers with their links and termination data, and their balance
// complements, in 360-character records (unLayoutFolha.h). TArqFolha checks the file in
// structure, identification and content passes, records every finding (kind 1) in the
// inconsistency registry, and only when the whole file is clean stores or updates everything
// in one transaction.
//
// No widget is touched: progress and the cancel flag come through TProgressoArquivo; after the
// commit the movement is reloaded (RecarregarMovimento) and the caller rebuilds its tree.
#include "UnArquivo.h"
#include "unArqGuia.h"
#include "unDatas.h"
#include "unLayoutFolha.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TResponsavel;
class TEmpresa;
class TTrabalhador;
class TVinculo;
class TRescisao;
class TComplementoSaldo;
class TAlteracaoCadastral;
class TContaSaldoTrabalhador;

// One split line: the record type and one raw text per field of its table (exact widths).
struct TRegLinhaFolha {
  int Tipo = -1;
  const TLayoutRegistro* Layout = nullptr;
  std::vector<QString> Campos;
  // The named field's text; empty when the record has no such field.
  QString Campo(const QString& nome) const;
};

// A link the import wrote back to movement state 0 from closed (2) or processed (3).
struct TVinculoReaberto {
  int TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  int Categoria = 0;
  TDateTime DataAdmissao = DataNula;
  int EstadoAnterior = 0;
};

class TArqFolha : public TArquivo {
public:
  TArqFolha();
  ~TArqFolha() override;

  // ---------------------------------------------------------------- state
  bool ArquivoValido = true;  // cleared by every finding
  bool RegistroValido = true; // cleared by every finding
  // Set when the store pass added a company or a link (or the registration was empty): the
  // registration tree must be rebuilt.
  bool ArvoreAlterada = false;
  TArrRegRegistro Registros; // one per line, filled by the structure pass
  TProgressoArquivo* Progresso = nullptr; // not owned; nullptr: no progress, no cancel
  // Links of the registration tree, the last term of the progress maximum (0 without a tree).
  int VinculosArvore = 0;

  // ---------------------------------------------------------------- results of the last Importar
  QString Responsavel;                  // name of the header's responsible party
  TDateTime DataPagamento = DataNula;   // the header's payment date
  int EmpresasIncluidas = 0, EmpresasAlteradas = 0;
  int VinculosIncluidos = 0, VinculosAlterados = 0;
  int Complementos = 0;                 // complement rows stored
  QList<TVinculoReaberto> VinculosReabertos;
  QStringList Registros40;              // the lines of type 40, in file order

  // ---------------------------------------------------------------- operations
  // Imports NomeArquivo; true when the file was clean and stored. CodigoMensagem: empty on
  // success, else the code of the last finding ("0396" when a finding's code is not in the
  // catalog: the import then stops and raises EInconsistenciaNaoCadastrada).
  bool Importar() override;
  bool Gerar() override { return false; }
  void Inicializar() override;
  void LiberarAssociados() override {}
  // Clears both validity flags, then records the finding as the base does.
  int RegistrarInconsistencia(const QString& conteudo, const QString& registro, const QString& nomeTrabalhador,
                              const QString& dataAdmissao, const QString& categoria, const QString& pis,
                              const QString& razaoSocial, const QString& inscricao, const QString& tipoInscricao,
                              const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                              const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) override;

  // Checks Linhas as Importar does, without opening a file or storing: the end lines without
  // "*" dropped, then the structure, identification and content passes. True when all passed.
  bool ValidarConteudo();
  bool ValidarEstrutura();
  bool ValidarIdentificacao();
  bool ValidarLinhas();
  bool GravarLinhas();

  // Splits a line into the fields of its type; false when the line is not 360 characters or
  // its type is unknown.
  static bool SepararCampos(const QString& linha, TRegLinhaFolha& registro);
  // Drops lines from the end while the last has no "*" in position 360.
  static void DescartarLinhasFinais(QStringList& linhas);

private:
  bool Cancelado() { return Progresso && Progresso->Cancelado(); }
  void Avancar() { if (Progresso) Progresso->Avancar(); }
  void Fase(const QString& fase) { if (Progresso) Progresso->IniciarFase(fase); }
  void FimFase(const QString& fase) { if (Progresso) Progresso->EncerrarFase(fase); }

  // A finding at a line (indice 0-based; -1: line 0) of record type tipo; the identification
  // follows the type.
  void Achado(const QString& texto, int indice, const QString& tipo, int codigo);
  bool Regra(const QString& codigo, const QString& texto, int indice, const QString& tipo);
  bool Digitos(const QString& texto, const QString& rotulo, int indice, const QString& tipo);
  bool Data(const QString& texto, const QString& rotulo, int indice, const QString& tipo);
  void Brancos(const QString& texto, int indice, const QString& tipo);
  void Asterisco(const TRegLinhaFolha& r, int indice, const QString& tipo);

  bool ValidarChaves(const TRegLinhaFolha& r, int indice);
  bool ValidarOrdem(const TRegLinhaFolha& r, int indice);
  void ValidarCabecalho(const TRegLinhaFolha& r, int indice);
  void ValidarEmpresa(const TRegLinhaFolha& r, int indice);
  void ValidarTrabalhador(const TRegLinhaFolha& r, int indice);
  void ValidarComplemento(const TRegLinhaFolha& r, int indice);
  void ValidarFinal(const TRegLinhaFolha& r, int indice);

  void PreencherResponsavel(const TRegLinhaFolha& r);
  void PreencherEmpresa(const TRegLinhaFolha& r);
  void PreencherTrabalhador(const TRegLinhaFolha& r);
  void PreencherComplemento(const TRegLinhaFolha& r);

  bool GravarResponsavel(const TRegLinhaFolha& r);
  bool GravarEmpresa(const TRegLinhaFolha& r);
  bool GravarTrabalhador(const TRegLinhaFolha& r);
  bool GravarComplementos(const TRegLinhaFolha& r);

  // Keeps the failing object's code (and the content of a 372) for the store pass's finding.
  bool Falha(const QString& codigo, const QString& conteudo = QString());

  void CriarObjetos();
  void LiberarObjetos();

  // Header identification (type, number, name of line 1).
  QString FTipoResponsavel, FInscricaoResponsavel, FNomeResponsavel;
  struct {
    QString TipoInscricao, Inscricao;
    bool Existe = false;
  } FEmpresaAtual;
  struct {
    QString TipoInscricao;
    qint64 Inscricao = -1, PIS = -1;
    int Categoria = -1;
    TDateTime Admissao = DataNula;
    bool Existe = false;
  } FUltimoTrabalhador;
  QSet<QString> FCompetencias;  // record type + yyyymm of the current worker's complements
  TRegLinhaFolha FUltimo40;     // the last record 40 split (complements read its dates)
  TIndiceAdmissoes FAdmissoes;  // of Registros, built once the structure pass filled them
  QString FFPASAtual;           // FPAS of the file's current company (store pass)
  QString FCodigoFalha, FConteudoFalha;

  std::unique_ptr<TResponsavel> FResponsavel;
  std::unique_ptr<TEmpresa> FEmpresa;
  std::unique_ptr<TTrabalhador> FTrabalhador;
  std::unique_ptr<TComplementoSaldo> FComplemento;
  std::unique_ptr<TAlteracaoCadastral> FAlteracao;
  std::unique_ptr<TContaSaldoTrabalhador> FConta;
};
