#pragma once
// Balance complement of an employment link (SFGTBG07_COMPLEMENTO_SALDO): the monthly history
// of remunerations whose FGTS deposits are owed (kind 1 not collected, 2 collected and not
// processed, 3 collected and not credited), one row per link, kind, year and month, each with
// the deposit owed for it in today's currency with interest and correction up to the edital of
// the index tables. The sum of a link's deposits is kept in its termination data
// (VR_DEPOSITO_CMPLO_SALDO).
//
// The deposit rates (SFGTBT14_ALIQUOTA_CALCULO_DPSTO) are read once, when the object is
// created, ordered by category, year and month, so that the last entry of a category not later
// than a competence is the rate in force in it.
#include "unDatas.h"
#include "unNegocio.h"
#include <QString>
#include <memory>
#include <vector>

class TVinculo;
class TRescisao;

class TComplementoSaldo : public TNegocio {
public:
  // One row of the rate table.
  struct TAliquota {
    qint8 Categoria = 0;
    qint16 Ano = 0;
    quint8 Mes = 0;
    double Aliquota = 0; // percent
  };

  // What one deposit computation reached, for the screens and the command-line tool.
  struct TResultadoDeposito {
    double Aliquota = 0;           // rate in force, percent
    double DepositoBase = 0;       // remuneration x rate, before the currency conversion
    double DepositoConvertido = 0; // after the conversion into today's currency
    bool ComJuros = false;         // the due month is not after the edital month: interest applies
    double Fator = 0;              // the JAM factor looked up (0 when none was looked up)
    double Deposito = -1;          // the deposit owed; -1 when it cannot be computed
  };

  TComplementoSaldo();
  ~TComplementoSaldo() override;

  // ---------------------------------------------------------------- fields
  // Link key.
  quint8 TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  qint8 Categoria = 0;
  TDateTime DataAdmissao = DataNula;

  double Deposito = 0;     // VR_DEPOSITO
  double Remuneracao = 0;  // VR_REMUNERACAO
  QString Complemento;     // NU_COMPLEMENTO "1", "2", "3"
  QString Mes;             // MM_COMPETENCIA, "01" to "12" as the dialog gives it
  QString Ano;             // AA_COMPETENCIA, four digits

  // The figures of the last CalcularDeposito.
  TResultadoDeposito UltimoCalculo;

  // The link and its termination data, owned, created on first access and, with
  // CarregaAssociados on, read by the link key at that moment.
  TVinculo& Vinculo();
  TRescisao& Rescisao();
  const std::vector<TAliquota>& Aliquotas() const { return FAliquotas; }

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // The rows of the object's link (a link without complements gives one row with empty
  // complement columns), by kind, year and month; loads the first. Database failures pass on.
  bool ConsultarComplementos();
  // The link's rows of the object's kind, by year and month; loads the first.
  bool ConsultarComplemento();
  // The rows of every link taking part in the movement (state 1), by link, kind, year and
  // month; loads the first. False when there are none. Database failures pass on.
  bool ListarComplementosParticipantes();
  // Whether the link has at least one complement row. Database failures pass on.
  bool PossuiComplemento();
  // Whether a row with the object's link key, kind, year and month exists. Database failures
  // pass on.
  bool ExisteCompetencia();

  // ---------------------------------------------------------------- rules
  // Each empties CodigoMensagem first and answers whether it stayed empty.
  bool ValidarPermissao();                   // "0489"
  bool ValidarCompetencia(bool ValidarZero); // "0034", "0102", "0395", "0411"
  bool ValidarRemuneracao();                 // "0355", "0356"

  // ---------------------------------------------------------------- deposit
  // The deposit owed for the object's competence and remuneration, for the link's category
  // and option date, up to the loaded edital (DataEdital); -1 when it cannot be computed.
  double CalcularDeposito();
  // The same for given values; the figures reached are answered (Deposito -1 on failure).
  // A JAM factor that cannot be found (-1 from the lookup, which records the finding 372 when
  // the row is missing) makes the deposit -1; a factor of exactly 0 adds nothing. With no
  // edital loaded (Edital not a date) the deposit cannot be computed either.
  TResultadoDeposito CalcularDeposito(int CategoriaVinculo, TDateTime DataOpcao, int AnoCompetencia,
                                      int MesCompetencia, double ValorRemuneracao, TDateTime Edital);

  // ---------------------------------------------------------------- store operations
  // Computes the deposit and inserts the row; "0372" and false when it cannot be computed,
  // "0144" and false on a database failure.
  bool Incluir();
  // Computes the deposit and updates remuneration and deposit of the identified row; "0372"
  // and "0144" as Incluir.
  bool Alterar();
  // Deletes the identified row (TodoVinculo: every row of the link); with Total then runs
  // AtualizarTotal, in one transaction (joined when one is open). "0144" and re-raise on a
  // database failure.
  bool Excluir(bool TodoVinculo, bool Total);
  // VR_DEPOSITO_CMPLO_SALDO of the link's termination data = the sum of its deposits (NULL
  // without rows). "0144" and re-raise on a database failure.
  bool AtualizarTotal();
  // The same for every link with termination data and complement rows; limited to one company
  // when Tipo and Inscricao are not negative, and to one worker's links when the PIS is not
  // negative (Categoria and Admissao then narrow it to one link, unless -1 and the null date).
  // Database failures pass to the caller.
  void AtualizarTotais(int Tipo, int CategoriaVinculo, TDateTime Admissao, qint64 Pis, qint64 NumeroInscricao);
  // Recomputes every complement row of the links in movement state 0 or 1 (one company when
  // Tipo and Inscricao are not negative, one PIS when the PIS is not negative) and then their
  // totals (AtualizarTotais of the same scope), in one transaction (joined when one is open).
  // A row whose deposit cannot be computed keeps its stored deposit; the run goes on and then
  // answers false with "0372". Database failures leave "0144" and re-raise.
  bool RecalcularDepositos(int Tipo, qint64 Pis, qint64 NumeroInscricao);

private:
  QString CondicaoVinculo(const QString& Alias) const;
  QString CondicaoLinha() const;
  // Computes the deposit into Deposito; false with "0372" when it cannot be computed.
  bool PrepararDeposito();
  // Runs Alterar's UPDATE; database failures pass on.
  void GravarAlteracao();
  void CarregarAliquotas();

  std::vector<TAliquota> FAliquotas;
  std::unique_ptr<TVinculo> FVinculo;
  std::unique_ptr<TRescisao> FRescisao;
};
