#pragma once
// Termination data of an employment link (SFGTBG06_INFORMACAO_RESCISAO, one row per link):
// the input amounts and dates the user or a payroll file gives, the computed columns the
// deposit calculation writes, the rules on the input columns, the deposit rate and minimums
// of the link's category (SFGTBT14_ALIQUOTA_CALCULO_DPSTO), and the reset of the computed
// columns when a link leaves the movement or its balance changes.
#include "unDatas.h"
#include "unNegocio.h"
#include <QString>
#include <memory>

class TVinculo;

class TRescisao : public TNegocio {
public:
  TRescisao();
  ~TRescisao() override;

  // What the calculation stores for one item (month before the termination, month of the
  // termination, indemnified notice, termination fine).
  struct TValoresCalculados {
    TDateTime DataDevida = DataNula; // DT_DEVIDA_...
    double Deposito = 0;             // VR_DEPOSITO_...
    double JAM = 0;                  // VR_JAM_...
    double Multa = 0;                // VR_MULTA_...
    double Contribuicao = 0;         // VR_CNTRO_...
    double MultaContribuicao = 0;    // VR_MULTA_CNTRO_...
  };

  // ---------------------------------------------------------------- link key
  quint8 TipoInscricao = 0;          // NU_TIPO_INSO_EMPRA: 1 CNPJ, 2 CEI
  qint64 Inscricao = 0;              // NU_INSCRICAO
  qint64 PIS = 0;                    // NU_PIS
  qint8 Categoria = 0;               // NU_CATEGORIA
  TDateTime DataAdmissao = DataNula; // DT_ADMISSAO_VINCULO

  // ---------------------------------------------------------------- input columns
  TDateTime DataDissidio = DataNula; // DT_DISSIDIO
  double ValorDissidio = 0;          // VR_DISSIDIO
  double RemuneracaoAnterior = 0;    // VR_REMUNERACAO_ANTERIOR_RSCSO
  double RemuneracaoRescisao = 0;    // VR_REMUNERACAO_RESCISAO
  double ValorAvisoPrevio = 0;       // VR_AVISO_PREVIO
  QString TipoPensao;                // IC_TIPO_PNSO_ALMNA: "N" none, "P" percentage, "V" amount
  double ValorPensao = 0;            // VR_PENSAO_ALMNA: percentage (P) or amount (V)
  double SaldoRescisorio = 0;        // VR_SALDO_RESCISORIO
  QString OrigemSaldo = QStringLiteral("N"); // IC_ORIGEM_SALDO_RESCISORIO: "C" bank file, "E" employer, "N" none
  // Written by the balance complement and by the calculation.
  double DepositoComplementoSaldo = 0; // VR_DEPOSITO_CMPLO_SALDO
  double JAMSaldoRescisorio = 0;       // VR_JAM_SALDO_RESCISORIO

  // ---------------------------------------------------------------- computed columns
  TValoresCalculados CalculoAnterior; // ..._ANTERIOR_RESCISAO (..._ANTERIOR_RSCSO)
  TValoresCalculados CalculoRescisao; // ..._RESCISAO
  TValoresCalculados CalculoAviso;    // ..._AVISO_PREVIO
  TValoresCalculados CalculoMulta;    // ..._MULTA_RESCISORIA

  // The link of this key, owned, created on first access; with CarregaAssociados on it is
  // read with ConsultarPorChave. A link given with DefinirVinculo (not owned) is used instead,
  // so that the object that owns this termination data can lend itself to the rules.
  TVinculo& Vinculo();
  void DefinirVinculo(TVinculo* vinculo) { FVinculoExterno = vinculo; }

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  // Copies the current row; with no row, every column reads as empty and the key stays.
  // An empty balance origin becomes "N".
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Reads and keeps the row of that link key and loads it (also when there is none: the
  // fields are then emptied). "0144" and false on a database failure.
  bool ConsultarRescisao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
  // The row of the object's category in force in the month of the date (the latest whose
  // competence is not later): its minimum remuneration (switch on) or minimum termination
  // balance (switch off), and its rate in percent. False, with both 0, when none applies.
  bool ConsultarAliquota(bool remuneracao, TDateTime data, double& minimo, double& aliquota);
  // The same for the category given (the minimum-pay checks pass the link's).
  bool ConsultarAliquotaCategoria(int categoria, bool remuneracao, TDateTime data, double& minimo, double& aliquota);
  // Empties the computed columns (and VR_JAM_SALDO_RESCISORIO) of the links in movement state
  // 2 or 3: of every company; of one company when type and number are not negative; of one
  // link when the PIS is not negative as well (category and admission date then narrow it,
  // unless -1 and the null date). "0144" and false on a database failure.
  bool LimparCalculo(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);

  // ---------------------------------------------------------------- rules
  // Each empties CodigoMensagem first and answers whether it stayed empty. The link's
  // category, movement code and date, admission date and notice kind come from Vinculo().
  bool ValidarDataDissidio();                     // "0472", "0048", "0047", "0409"
  bool ValidarDissidio();                         // "0191", "0444", "0482", "0136"
  bool ValidarRemuneracoesI3(bool remuneracao);   // "0455" (switch on) / "0225"
  bool ValidarValoresFechamento();                // "0225"
  bool ValidarRemuneracaoAnterior();              // "0186", "0425", "0447", "0448"
  bool ValidarRemuneracaoRescisao();              // "0187", "0447", "0448"
  bool ValidarValorAviso();                       // "0513", "0391", "0392", "0428", "0447", "0448"
  bool ValidarTipoPensao();                       // "0081", "0082"
  bool ValidarPercentualPensao();                 // "0183"
  bool ValidarPercentualPensaoLimite();           // "0183", "0378"
  bool ValidarValorPensao();                      // "0210"
  bool ValidarValorPensaoArquivo();               // "0210"

  // ---------------------------------------------------------------- store operations
  // The input columns of the object's link key. A database failure leaves "0144" and
  // re-raises, so that the caller's transaction is rolled back.
  bool Incluir();
  bool Alterar();
  // Alterar when the row exists, else Incluir, in one transaction (joined when one is open).
  bool Gravar();
  bool Excluir();

private:
  QString CondicaoChave() const;
  // "0447" for a rate of 2 %, "0448" for 8 %, when a positive amount is below the minimum
  // remuneration in force in the month of the date; empty otherwise.
  QString CodigoMinimo(double valor, TDateTime data);

  std::unique_ptr<TVinculo> FVinculo;
  TVinculo* FVinculoExterno = nullptr;
};
