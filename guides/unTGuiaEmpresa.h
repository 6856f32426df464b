#pragma once
// The company guide (SFGTBG08_GUIA_TOTALIZADORA): one per company and collection, keyed by the
// guide's 48-digit typeable line (CO_BARRAS holds the typeable line, never the 44-digit bar
// code; the writer's placeholder is the typeable line of 44 nines). A guide is processed when
// DT_PROCESSAMENTO is set, validated (informative) while it is NULL. Its worker guides
// (SFGTBG09_GUIA_INDIVIDUAL, TGuiaTrabalhador) hang on the same typeable line: renaming or
// deleting a company guide renames or deletes them with it, in the same unit.
//
// Failures: every operation joins the transaction the caller has open, and a database failure
// inside it reaches the caller as the exception (the operation's own statements undone);
// with no transaction open the operation runs alone and answers false (or an empty result).
// Either way "0144" is left in CodigoMensagem and the fields stay as they were.
#include "unDatas.h"
#include "unEmpresa.h"
#include "unNegocio.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// One element of a selection of company guides (the print selection).
struct TDadoEmpresa {
  QString LinhaDigitavel;
  double Total = 0;
  int QuantidadeTrabalhadores = 0;
};
using TListaDadoEmpresa = std::vector<TDadoEmpresa>;

enum class TSentidoOrdem { Crescente, Decrescente };

// The columns of SFGTBG08_GUIA_TOTALIZADORA, in the order of the full INSERT.
enum class TColunaGuiaEmpresa {
  CodigoBarras,         // CO_BARRAS
  IdentificadorArquivo, // NU_IDENTIFICADOR_ARQUIVO
  TipoInscricao,        // NU_TIPO_INSCRICAO_GUIA
  Inscricao,            // NU_INSCRICAO_GUIA
  RazaoSocial,          // NO_RAZAO_SOCIAL
  Logradouro,           // DE_LOGRADOURO
  DDD,                  // NU_DDD
  Telefone,             // NU_TELEFONE
  CEP,                  // NU_CEP
  Bairro,               // NO_BAIRRO
  Localidade,           // NO_LOCALIDADE
  UF,                   // SG_UF_GUIA_TOTALIZADORA
  FPAS,                 // NU_FPAS_GUIA
  Simples,              // NU_SIMPLES_GUIA
  CNAE,                 // NU_CNAE_GUIA
  Banco,                // NU_BANCO
  Agencia,              // NU_AGENCIA
  DataRecolhimento,     // DT_RECOLHIMENTO
  DataQuitacao,         // DT_QUITACAO
  DataProcessamento,    // DT_PROCESSAMENTO
  TotalRecolhido        // VR_TOTAL_RECOLHIDO
};

struct TOrdemGuiaEmpresa {
  TColunaGuiaEmpresa Coluna = TColunaGuiaEmpresa::Inscricao;
  TSentidoOrdem Sentido = TSentidoOrdem::Crescente;
};

// The kinds of guide the query screens list.
enum class TTipoGuias {
  Todas,        // processed and validated
  Processadas,  // DT_PROCESSAMENTO set
  Informativas  // DT_PROCESSAMENTO NULL (validated, waiting for the bank)
};

// What ConsultarEmpresas lists.
struct TFiltroGuias {
  TTipoGuias Tipo = TTipoGuias::Todas;
  // Validated guides only of files already sent (a protocol number not blank); the processed
  // guides are listed whatever their file.
  bool SomenteEnviadas = false;
  QString Arquivo; // one file identifier; empty: every file
  QString PIS;     // only guides holding a worker of this PIS (digits; leading zeros optional)
  TOrdemGuiaEmpresa Ordem{TColunaGuiaEmpresa::RazaoSocial, TSentidoOrdem::Crescente};
};

class TGuiaEmpresa : public TNegocio {
public:
  TGuiaEmpresa();
  ~TGuiaEmpresa() override;

  // The column name of an enumerated column ("NU_INSCRICAO_GUIA").
  static QString NomeColuna(TColunaGuiaEmpresa coluna);
  // The placeholder under which the collection-file writer stores a company guide until its
  // bar code is known: the typeable line of 44 nines.
  static QString LinhaProvisoria();

  // ---------------------------------------------------------------- fields
  QString LinhaDigitavel;       // CO_BARRAS
  QString IdentificadorArquivo; // NU_IDENTIFICADOR_ARQUIVO
  // Inscription type and number, name, address, DDD, telephone, FPAS, SIMPLES and CNAE.
  TEmpresa& Empresa() { return *FEmpresa; }
  int Banco = 0;   // NU_BANCO (processed guides)
  int Agencia = 0; // NU_AGENCIA (processed guides)
  TDateTime DataRecolhimento = DataNula;
  TDateTime DataQuitacao = DataNula;
  TDateTime DataProcessamento = DataNula;
  double Total = 0; // VR_TOTAL_RECOLHIDO; NULL reads as 0

  bool Processada() const { return DataProcessamento > DataNula; }

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each keeps its result set, loads the first row and answers whether any row came back.
  // The guide of the object's typeable line.
  bool ConsultarGuia();
  // The guides of the selection (none for an empty selection), in the given order.
  bool ConsultarGuias(const TListaDadoEmpresa& selecao, std::optional<TOrdemGuiaEmpresa> ordem = std::nullopt);
  // The guides of the object's file identifier, by name and typeable line.
  bool ConsultarPorArquivo();
  // Every guide, by name and typeable line.
  bool ListarGuias();
  // The guides of the filter in its order (then by typeable line).
  bool ConsultarEmpresas(const TFiltroGuias& filtro);
  static QString SQLEmpresas(const TFiltroGuias& filtro);
  // The stored lines of a sent file, in line order (column DE_LINHA_ARQUIVO); the caller owns
  // the result. Nothing for an empty identifier.
  std::unique_ptr<TConjuntoDados> LinhasArquivo(const QString& identificador);

  // ---------------------------------------------------------------- store operations
  // A validated guide (collection-file writer): inserted with bank and agency NULL when the
  // line is new; otherwise every column but the line and the file identifier is rewritten
  // (bank and agency cleared). An empty line stores nothing.
  bool GravarValidada();
  // A processed guide (processed-guide import): over an existing guide only bank, agency and
  // the three dates change; a new guide is inserted with its total NULL. False for an empty line.
  bool GravarProcessada();
  // Renames the guide from the old typeable line to the new one with its total; its worker
  // guides move with it.
  bool AtualizarCodigoBarras(const QString& linhaAntiga, const QString& linhaNova, double total);
  // Deletes the guide of the object's typeable line with its worker guides.
  bool ExcluirGuia();
  // Deletes every guide of the file with their worker guides.
  bool ExcluirPorArquivo(const QString& identificador);

private:
  bool Existe(const QString& linha);
  std::unique_ptr<TEmpresa> FEmpresa;
};
