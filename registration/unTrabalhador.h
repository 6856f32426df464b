#pragma once
// The worker (SFGTBG03_EMPREGADO, one row per PIS/PASEP) read together with one employment
// link: the personal-data rules, the queries, and the store operations that write a worker
// with its link, its termination data and its payroll-loan row in one go, and the cascade
// that deletes a link (or every link of a company) with everything that hangs on it.
//
// One result row is one worker with one link. The payroll-loan row (SFGTBG22_EMPREGADO_CNSGTRA)
// belongs to a link, so it is always matched by the whole link key (type, registration number,
// PIS, category, admission date), never by the PIS alone: a worker with two links keeps one
// loan row per link and a listing shows each link once.
#include "unDatas.h"
#include "unNegocio.h"
#include <QString>
#include <map>
#include <memory>

class TVinculo;

class TTrabalhador : public TNegocio {
public:
  TTrabalhador();
  ~TTrabalhador() override;

  // ---------------------------------------------------------------- fields
  QString PIS;           // 11 digits
  QString GrauInstrucao; // key of SFGTBT09_TIPO_GRAU_INSTRUCAO, as text
  QString Nome;
  QString CTPS;      // work-card number, digits
  QString SerieCTPS; // work-card series, digits
  quint8 Sexo = 0;   // 1 male, 2 female
  TDateTime DataNascimento = DataNula;
  QString CPF; // 11 digits; empty when none
  qint32 DDDCelular = 0;
  qint32 TelefoneCelular = 0;

  // The employment link of the current row, owned; created (empty) on first access.
  TVinculo& Vinculo();
  bool PossuiVinculo() const { return static_cast<bool>(FVinculo); }

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each keeps its result set and loads the first row when there is one.
  // The worker with that PIS, one row per link; false when none ("0144" on a database failure).
  bool ConsultarPIS(const QString& Pis);
  // The one worker-and-link row of that link key; "0144" and re-raise on a database failure.
  bool ConsultarVinculoTrabalhador(int Tipo, qint64 Inscricao, TDateTime Admissao, int Categoria, qint64 Pis);
  // Every worker-and-link row.
  bool ListarTrabalhadores();
  // Rows whose name contains the text, by name, PIS, type, number, admission, category.
  bool PesquisarNome(const QString& Texto);
  // Rows of one company, with NO_RAZAO_SOCIAL, by name (links with termination data only).
  bool ListarTrabalhadoresEmpresa(int Tipo, qint64 Inscricao);
  // Name of the first kept row of that PIS, or empty; ENegocio without a result set.
  QString NomePorPIS(const QString& Pis) const;

  // ---------------------------------------------------------------- rules
  // Each empties CodigoMensagem first and answers whether it stayed empty.
  bool ValidarPIS();            // "0109" (a wrong check digit too)
  bool ValidarNome();           // "0093"; stores the name back trimmed
  bool ValidarGrauInstrucao();  // "0071", "0072"
  bool ValidarSexo();           // "0121", "0122"
  bool ValidarDataNascimento(); // "0329", "0055", "0053"
  bool ValidarCPF();            // "0038"; empty passes
  bool ValidarCTPS(bool ValidarZero);      // "0099", "0100", "0098" (by the link's category)
  bool ValidarSerieCTPS(bool ValidarZero); // "0120", "0118", "0119"
  bool ValidarCelular();        // "0502"
  // Whether a link with the worker's link key exists; sets "0208" when it does.
  bool ExisteVinculo();

  // ---------------------------------------------------------------- store operations
  // Each runs in one transaction (joined when the caller has one open); a database failure
  // leaves "0144" and re-raises.
  // New link of a new or existing worker: worker (inserted, or updated when the PIS exists),
  // link, payroll-loan row and termination data. "0208" when the link exists.
  bool Incluir();
  // The worker's personal data; unless SomenteTrabalhador, also the link, its payroll-loan row
  // and its termination data.
  bool Alterar(bool SomenteTrabalhador = false);
  // Updates the link's payroll-loan row, or inserts it when the link has none. Database
  // failures pass through.
  void GravarConsignacao();
  // Deletes the link (EmpresaToda: every link of the link's company) with its balance
  // accounts, balance complements, termination data, registration changes and payroll-loan
  // rows, then the workers left without any link.
  bool Excluir(bool EmpresaToda = false);
  // Refreshes the termination balance of one link from its balance accounts; false (and
  // nothing done) unless every key value is positive.
  bool AtualizarSaldoRescisorio(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao);
  // Refreshes the termination balance of every link from its balance accounts.
  bool AtualizarSaldosRescisorios();

private:
  struct TChave {
    int Tipo = 0;
    qint64 Inscricao = 0;
    qint64 Pis = 0;
    int Categoria = 0;
    TDateTime Admissao = DataNula;
  };
  // The link key of the object: type and number of the link's company (the link's own when
  // no company is held), the worker's PIS (the link's when the worker has none), the link's
  // category and admission date.
  TChave Chave();
  static QString CondicaoChave(const TChave& c, const QString& alias = QString());
  bool SemCTPS(int Categoria);
  bool Pesquisar(const QString& Where, const QString& OrderBy);
  void InserirTrabalhador(qint64 Pis);
  void AtualizarTrabalhador(qint64 Pis, int Categoria);

  std::unique_ptr<TVinculo> FVinculo;
  // Categories whose IC_CTPS is 'N': the process's list, taken on first use.
  std::shared_ptr<const std::map<int, bool>> FCategoriasSemCTPS;
};
