#pragma once
// Deposit calculation of one terminated employment link: the four parcels owed on the
// termination guide (406 deposit of the month before the termination, 407 deposit of the
// termination month, 408 deposit on the indemnified notice, 400 termination fine), each with
// its due date, deposit, JAM, social contribution and the two late-payment fines.
//
// Amounts are cut to the cent with TUtilitarios::Truncar, never rounded: a product is formed
// in extended precision (long double, left to right for three factors), rounded to a double
// and then truncated. The rates are constants of the engine; the late-payment factors come
// from the index tables of the edital that serves the payment date of the open collection.
//
// The engine holds the business-day calendar it loaded when it was created (the process
// calendar read anew, see unTDiaUtil.h) and searches it in memory. Between links it keeps what
// every link of a movement asks again: the payment date, the index rows read so far and each
// company's FPAS and SIMPLES. All of it is dropped, and the calendar taken anew, when the index
// tables are reloaded or the payment date is read or written again (GeracaoDadosCalculo).
#include "unDatas.h"
#include "unTDiaUtil.h"
#include <QHash>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <tuple>

class TVinculo;

// One parcel. The first group is the result; Competencia, IndicadorContribuicao,
// IndicadorEmDia and VencimentoNormal are inputs of the parcel's own calculation and read as
// zero once the result record has replaced the parcel.
struct TParcela {
  TDateTime DataDevida = 0;          // due date; the null date when the parcel has nothing to pay
  double ValorDeposito = 0;          // deposit; in parcel 400 the termination fine
  double ValorJAM = 0;               // JAM on the deposit
  double ValorContribuicao = 0;      // social contribution
  double ValorMultaContribuicao = 0; // late-payment fine on the contribution
  double ValorMulta = 0;             // late-payment fine on the deposit
  TDateTime Competencia = 0;         // input: first day of the month the parcel belongs to
  char IndicadorContribuicao = 0;    // input: 'S' the social contribution applies, else 'N'
  char IndicadorEmDia = 0;           // input: 'S' paid on or before DataDevida, else 'N'
  TDateTime VencimentoNormal = 0;    // input: regular due date of the competence
  double ValorBase = 0;              // what the rates apply to (remuneration, notice, fine base)
  // 406 to 408: deposit plus JAM after the calculation. 400: the fine base (the balance
  // before, the final base the fine rates applied to after).
  double BaseMulta = 0;
  double ValorJAMSaldo = 0; // JAM credited to the termination balance (same in every parcel)
  bool Calculada = false;
};

// What one calculation reads about the link, its company and its termination data.
struct TDadosCalculo {
  TDateTime P = 0;                  // payment date of the open collection
  TDateTime E = 0;                  // reference edital month of P
  TDateTime T = DataNula;           // termination date (DT_MOVIMENTACAO_VINCULO)
  TDateTime D = DataNula;           // collective-agreement date (DT_DISSIDIO)
  TDateTime DataOpcao = DataNula;   // DT_OPCAO
  int AV = 0;                       // IC_AVISO_PREVIO
  int Categoria = 0;
  int TipoInscricao = 0;
  int FPAS = 0;                     // NU_INSS of the company, 0 when not numeric
  int Simples = 0;                  // NU_SIMPLES
  QString Movimentacao;             // CO_MOVIMENTACAO, trimmed, upper case
  std::array<double, 3> Bases{};    // 406, 407, 408: the two remunerations and the notice pay
  double ValorDissidio = 0;         // VR_DISSIDIO
  double SaldoRescisorio = 0;       // VR_SALDO_RESCISORIO
  QString OrigemSaldo;              // IC_ORIGEM_SALDO_RESCISORIO ("N" when empty)
  double DepositoComplemento = 0;   // VR_DEPOSITO_CMPLO_SALDO
  // Link key, for the balance accounts.
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  TDateTime DataAdmissao = DataNula;
};

// The rate constants of one parcel in one case: r deposit rate, q deposit plus contribution
// rate, m multiplier of the guide factor (0: the factor as it is), n divisor of the fine on
// the contribution, Dividir: the contribution is q minus r (the monthly parcels) or q itself
// (the fine). Aplica false: nothing is computed for the parcel.
struct TConstantesParcela {
  bool Aplica = false;
  double r = 0;
  double q = 0;
  double m = 0;
  double n = 0;
  bool Dividir = false;
};

class TCalculo {
public:
  // Positions of the parcels in Parcelas, and their codes.
  enum TPosicaoParcela { Parcela406 = 0, Parcela407 = 1, Parcela408 = 2, Parcela400 = 3 };
  static constexpr std::array<int, 4> CodigosParcela{406, 407, 408, 400};

  // Error codes.
  static constexpr int ErroIndice = 372;   // a late-payment factor missing or not positive
  static constexpr int ErroNegativo = 475; // an amount came out negative

  // Loads the business-day calendar (read anew from the database); error code 0.
  TCalculo();
  ~TCalculo();
  TCalculo(const TCalculo&) = delete;
  TCalculo& operator=(const TCalculo&) = delete;

  // 0 after a successful parcel; 372 or 475 after a failed one (0 also when a parcel failed
  // for a missing guide index row or a missing JAM index).
  int CodigoErro = 0;
  // 406, 407, 408, 400. Each Calcular overwrites them in order; a failed parcel leaves the
  // later ones as they were.
  std::array<TParcela, 4> Parcelas{};

  // DT_PAGAMENTO of the open collection (SFGTBG01_ABERTURA_RECOLHIMENTO); 0 when none is open.
  // Read from the database on every call.
  TDateTime LerDataPagamento();
  // Fills the four parcels; true when all four were computed. A nil link answers false and
  // changes nothing.
  bool Calcular(TVinculo* Vinculo);
  // Calcular and, when all four parcels were computed, one UPDATE of the link's
  // SFGTBG06_INFORMACAO_RESCISAO and a reload of its termination data; answers ValorTotal,
  // or -1 (nothing written) when a parcel failed or the link is nil. Database errors pass on.
  double CalcularEGravar(TVinculo* Vinculo);
  // The sum of the twenty amounts.
  double ValorTotal() const;

  // Index lookups of the calculation (unTDiaUtil.h), through the engine's memory of answers.
  double IndiceJAM(int Categoria, TDateTime Competencia, TDateTime DataOpcao, TDateTime Edital);
  double IndiceProRata(TDateTime CompetenciaReferencia, TDateTime P, TDateTime Competencia, TDateTime DataOpcao,
                       TDateTime Edital);

  // What Calcular reads about the link: the payment date and its edital, the link, its company
  // and its termination data. The payment date and the company's FPAS and SIMPLES come from what
  // the engine keeps (a company the link has loaded already is read from the link).
  TDadosCalculo LerDados(TVinculo& Vinculo);
  // Reads the termination data of every link taking part in the movement (state 1) in one
  // query, for a caller about to compute them all: LerDados then takes a participant's from
  // there instead of loading it through the link. Dropped with the rest of what is kept.
  void AnteciparParticipantes();
  // Calcular on data already read.
  bool CalcularDados(const TDadosCalculo& Dados);

  // One parcel (Posicao 0..3) from its input record; answers the result record. Sets the
  // error code (0 at the start, 372 or 475 on failure).
  TParcela CalcularParcela(int Posicao, const TParcela& Entrada, const TDadosCalculo& Dados);
  // The sign check: a computed parcel with any amount, base or fine base below 0 becomes not
  // computed, with error code 475.
  bool ValidarParcela(TParcela& Parcela);

  // The constants of a parcel's case (the rate table), and the formulas once the factors are
  // known: fills the amounts of Parcela from its ValorBase, and for 406 to 408 adds deposit
  // plus JAM to its BaseMulta. Exposed for the arithmetic tests; CalcularParcela uses them.
  static TConstantesParcela Constantes(int Posicao, char Contribuicao, char EmDia, bool TaxaReduzida,
                                       const QString& Movimentacao, TDateTime T);
  static void AplicarFormula(int Posicao, const TConstantesParcela& C, char Contribuicao, char EmDia, double I,
                             double J, TParcela& Parcela);

  const TDiaUtil& Calendario() const { return *FCalendario; }

private:
  // Step 1: the fine base, with the JAM credited to a bank balance. False (error 372) when a
  // balance of origin "C" cannot be credited.
  bool BaseMultaRescisoria(const TDadosCalculo& Dados, double& Base);
  void CalcularVencimentos(const TDadosCalculo& Dados);
  TDateTime Prazo(const TDadosCalculo& Dados, bool Posterior, int Dias) const;

  // Drops what the engine keeps when GeracaoDadosCalculo has moved on.
  void ConferirMemoria();

  std::shared_ptr<const TDiaUtil> FCalendario;
  double FValorJAMSaldo = 0;

  // What is kept between links (see the top of this file).
  quint64 FGeracao = 0;
  bool FDataPagamentoLida = false;
  TDateTime FDataPagamento = 0;
  TMemoriaIndices FIndices;
  struct TDadosEmpresa {
    int FPAS = 0;
    int Simples = 0;
  };
  QHash<QPair<int, qint64>, TDadosEmpresa> FEmpresas;
  // Termination data read ahead, by link key (type, inscription, PIS, category, admission).
  struct TRescisaoAntecipada {
    TDateTime DataDissidio = 0;
    double ValorDissidio = 0;
    std::array<double, 3> Bases{};
    double SaldoRescisorio = 0;
    QString OrigemSaldo;
    double DepositoComplemento = 0;
  };
  // The admission by its day, as the database compares it.
  using TChaveVinculo = std::tuple<int, qint64, qint64, int, qint64>;
  static TChaveVinculo Chave(int Tipo, qint64 Inscricao, qint64 PIS, int Categoria, TDateTime Admissao) {
    return {Tipo, Inscricao, PIS, Categoria, static_cast<qint64>(Datas::SomenteData(Admissao))};
  }
  std::map<TChaveVinculo, TRescisaoAntecipada> FRescisoes;
};
