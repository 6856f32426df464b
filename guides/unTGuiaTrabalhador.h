#pragma once
// The worker guide (SFGTBG09_GUIA_INDIVIDUAL): the amounts of one employment link inside a
// company guide, keyed by the company guide's typeable line, the PIS, the admission date and
// the category. Its worker, link and termination data live in three owned objects: the
// worker (PIS, name, birth date, work booklet), the link (admission, category, option date,
// movement date and code, notice indicator, service taker) and the termination data
// (dissídio date, the two remunerations, the notice amount, the balance for termination
// purposes and the twenty computed amounts).
//
// Failures as for TGuiaEmpresa: inside the caller's transaction a database failure reaches
// the caller as the exception; alone, the operation answers false; "0144" either way.
#include "UnRescisao.h"
#include "unDatas.h"
#include "unNegocio.h"
#include "unTGuiaEmpresa.h"
#include "unTrabalhador.h"
#include "unVinculo.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The columns of SFGTBG09_GUIA_INDIVIDUAL, in the order of the INSERT.
enum class TColunaGuiaTrabalhador {
  CodigoBarras,               // CO_BARRAS
  PIS,                        // NU_PIS_GUIA
  DataAdmissao,               // DT_ADMISSAO_GUIA
  Categoria,                  // NU_CATEGORIA_GUIA
  Nome,                       // NO_EMPREGADO
  DataOpcao,                  // DT_OPCAO
  DataMovimentacao,           // DT_MOVIMENTACAO
  Movimentacao,               // CO_MOVIMENTACAO_GUIA
  AvisoPrevio,                // IC_AVISO_PREVIO
  DataDissidio,               // DT_DISSIDIO
  DataNascimento,             // DT_NASCIMENTO
  CTPS,                       // NU_CTPS
  SerieCTPS,                  // NU_SERIE_CTPS
  TipoInscricaoTomador,       // NU_TIPO_INSO_TMDR_GUIA
  InscricaoTomador,           // NU_INSCRICAO_TMDR_GUIA
  RemuneracaoAnterior,        // VR_REMUNERACAO_ANTERIOR_RSCSO
  RemuneracaoRescisao,        // VR_REMUNERACAO_RESCISAO
  ValorAvisoPrevio,           // VR_AVISO_PREVIO
  SaldoRescisorio,            // VR_MULTA_RESCISORIA
  DepositoAnterior,           // VR_DEPOSITO_ANTERIOR_RESCISAO
  JAMAnterior,                // VR_JAM_ANTERIOR_RESCISAO
  MultaAnterior,              // VR_MULTA_ANTERIOR_RESCISAO
  ContribuicaoAnterior,       // VR_CNTRO_ANTERIOR_RESCISAO
  MultaContribuicaoAnterior,  // VR_MULTA_CNTRO_ANTERIOR_RSCSO
  DepositoRescisao,           // VR_DEPOSITO_RESCISAO
  JAMRescisao,                // VR_JAM_RESCISAO
  MultaRescisao,              // VR_MULTA_RESCISAO
  ContribuicaoRescisao,       // VR_CNTRO_RESCISAO
  MultaContribuicaoRescisao,  // VR_MULTA_CNTRO_RESCISAO
  DepositoAviso,              // VR_DEPOSITO_AVISO_PREVIO
  JAMAviso,                   // VR_JAM_AVISO_PREVIO
  MultaAviso,                 // VR_MULTA_AVISO_PREVIO
  ContribuicaoAviso,          // VR_CNTRO_AVISO_PREVIO
  MultaContribuicaoAviso,     // VR_MULTA_CNTRO_AVISO_PREVIO
  DepositoMultaRescisoria,    // VR_DEPOSITO_MULTA_RESCISORIA
  JAMMultaRescisoria,         // VR_JAM_MULTA_RESCISORIA
  MultaMultaRescisoria,       // VR_MULTA_MULTA_RESCISORIA
  ContribuicaoMultaRescisoria, // VR_CNTRO_MULTA_RESCISORIA
  MultaContribuicaoMultaRescisoria // VR_MULTA_CNTRO_MULTA_RESCISORIA
};

struct TOrdemGuiaTrabalhador {
  TColunaGuiaTrabalhador Coluna = TColunaGuiaTrabalhador::PIS;
  TSentidoOrdem Sentido = TSentidoOrdem::Crescente;
};

class TGuiaTrabalhador : public TNegocio {
public:
  TGuiaTrabalhador();
  ~TGuiaTrabalhador() override;

  static QString NomeColuna(TColunaGuiaTrabalhador coluna);
  // One element of the key list of ConsultarTrabalhadoresGuia: the PIS with 11 digits, the
  // admission date as "yyyy-mm-dd" and the category with one digit.
  static QString ChaveLista(const QString& pis, TDateTime admissao, int categoria);

  // ---------------------------------------------------------------- fields
  QString LinhaDigitavel; // CO_BARRAS, the company guide's typeable line
  TTrabalhador& Trabalhador() { return *FTrabalhador; }
  TVinculo& Vinculo() { return *FVinculo; }
  TRescisao& Rescisao() { return *FRescisao; }
  // The worker's total: the twenty computed amounts (NULL read as 0); the remunerations, the
  // notice amount and the balance are not part of it.
  double Total() const;

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each keeps its result set, loads the first row and answers whether any row came back.
  // The link's guides whose company guide is processed and settled: the link key is the
  // link object's (type and number of the company, PIS, category, admission date).
  bool ConsultarGuiaQuitada();
  // The worker guides of the object's typeable line; with keys (ChaveLista), only those
  // workers (groups of three keys per query, the queries united); with an order, sorted.
  bool ConsultarTrabalhadoresGuia(const QStringList& chaves = {},
                                  std::optional<TOrdemGuiaTrabalhador> ordem = std::nullopt);
  // The SQL ConsultarTrabalhadoresGuia runs for those arguments.
  QString SQLTrabalhadoresGuia(const QStringList& chaves, std::optional<TOrdemGuiaTrabalhador> ordem) const;

  // ---------------------------------------------------------------- store
  // Inserts the guide when its four key values are new and the line is not empty; otherwise
  // rewrites every column of the row with those key values.
  bool Gravar();

private:
  QString CondicaoChave() const;
  std::unique_ptr<TTrabalhador> FTrabalhador;
  std::unique_ptr<TVinculo> FVinculo;
  std::unique_ptr<TRescisao> FRescisao;
};
