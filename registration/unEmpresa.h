#pragma once
// Companies and the responsible party: the rows of SFGTBG02_EMPRESA, identified by the
// inscription type (1 CNPJ, 2 CEI) and the registration number. IC_ESTADO_EMPRESA says what a
// row is: 'E' a company only, 'R' the responsible party only, 'A' a company that is also the
// responsible party. At most one row is in 'R' or 'A'. "A company" always means 'E' or 'A'.
//
// TEstabelecimento is what both share (key, name, address, telephone and the field rules);
// TEmpresa adds the company's codes, its queries and its store operations; TResponsavel
// (unResponsavel.h) is the other descendant.
#include "unDatas.h"
#include "unEndereco.h"
#include "unNegocio.h"
#include <QString>
#include <memory>

class TEstabelecimento : public TNegocio {
public:
  TEstabelecimento();
  ~TEstabelecimento() override;

  // ---------------------------------------------------------------- fields
  quint8 TipoInscricao = 0; // 1 CNPJ, 2 CEI, 0 unset
  // After a load: the stored number with 14 digits, whatever the type; from a screen or a
  // file: the digits as given.
  QString Inscricao;
  QString RazaoSocial;
  QString Contato; // NO_CONTATO, loaded by TResponsavel only
  QString Telefone;
  QString DDD;
  QString Email; // CO_ENDERECO_VIRTUAL_CONTATO, loaded by TResponsavel only
  TDateTime DataPagamento = DataNula; // written by TResponsavel only
  QString EstadoEmpresa;              // 'E', 'R' or 'A'

  // The owned address, created empty when absent; released by LiberarAssociados.
  TEndereco* Endereco();

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // The establishment in any state. "0144" on a database failure; the caller tests
  // QuantidadeRegistros to know whether it exists (when nothing is found the previous field
  // values stay, the address is released).
  virtual bool Consultar(int tipo, qint64 numero);
  bool Consultar(int tipo, const QString& numero);

  // The number with 14 digits for a CNPJ, 12 for a CEI, "0" for any other type: the form in
  // which a company number is passed around.
  QString InscricaoFormatada() const;

  // ---------------------------------------------------------------- rules
  // Each empties CodigoMensagem first and answers whether it stayed empty.
  bool ValidarTipoInscricao();                        // "0129"
  bool ValidarInscricao();                            // "0021" CNPJ, "0018" CEI
  bool ValidarRazaoSocial(bool brancosDuplos = true); // "0177"; stores the name back trimmed
  bool ValidarDDD();                                  // "0024"; stores the code back with 4 digits
  bool ValidarTelefone();                             // "0128"; stores the number back trimmed
  bool ValidarEmail();                                // "0065"; empty passes

protected:
  using TNegocio::Consultar;
  // The condition on the key: EMP.NU_TIPO_INSO_EMPRA = type AND EMP.NU_INSCRICAO = number.
  static QString CondicaoChave(int tipo, qint64 numero, const QString& alias = QStringLiteral("EMP."));
  qint64 NumeroInscricao() const;

private:
  std::unique_ptr<TEndereco> FEndereco;
};

class TEmpresa : public TEstabelecimento {
public:
  TEmpresa();
  ~TEmpresa() override;

  qint16 Simples = 0;        // NU_SIMPLES
  QString CNAE;              // NU_IBGE
  QString FPAS;              // NU_INSS
  double SaldoEmpresa = 0;   // SALDO_EMPRESA, only when the query supplies it

  void Inicializar() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each keeps its result set and loads the first row when there is one.
  // The company ('E' or 'A') with that key; "0144" and false on a database failure.
  bool ConsultarEmpresa(int tipo, qint64 numero);
  bool ConsultarEmpresa(int tipo, const QString& numero);
  // Every company, by name, type and number.
  bool ListarEmpresas();
  // The companies that have at least one employment link.
  bool ListarEmpresasComVinculo();
  // Companies with the sum of their workers' termination balances (SALDO_EMPRESA). Unless
  // todas, restricted to the type, number and PIS given (each when above 0). ordem, when not
  // empty, is the ORDER BY list. "0144" on a database failure.
  bool ListarEmpresasComSaldo(int tipo, bool todas, const QString& ordem, const QString& pis, const QString& numero);
  // Companies whose name contains the text.
  bool PesquisarRazaoSocial(const QString& texto);
  // From the first kept row, the first whose NU_INSCRICAO equals the text as a number; loads it.
  bool LocalizarInscricao(const QString& texto);
  // Links of the company whose category equals (igual) or differs from the category.
  int ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero);

  // ---------------------------------------------------------------- rules
  bool ValidarCNAE();   // "0019", "0140"
  bool ValidarFPAS();   // "0070", "0244", "0226", "0429", "0432"
  bool ValidarSimples(); // "0123", "0124", "0213", "0126"

  // ---------------------------------------------------------------- store operations
  // A new company: "0207" when the key is already a company; over the responsible-only row of
  // the same key, fills its company columns and turns it into 'A'. "0144" on a database failure.
  bool Incluir();
  // The company columns of the row (contact columns and state untouched). "0144" on failure.
  bool Alterar();
  // Deletes every link of the company with all that hangs on it and the workers left without
  // links; then the row ('E'), or back to the responsible party only ('A' becomes 'R', company
  // codes NULL). One transaction (joined when the caller has one). "0144" and re-raise on a
  // database failure.
  bool Excluir();
  // The responsible-only row of the object's key becomes also a company ('R' to 'A').
  // Database failures pass through.
  void MarcarAmbos();

private:
  void MarcarSomenteResponsavel();
  // IC_ESTADO_EMPRESA of the row with the object's key; empty when there is no row.
  QString EstadoGravado();
  void AlterarLinha();
};

