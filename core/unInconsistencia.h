#pragma once
// The inconsistency registry: one row of SFGTBG18_INCONSISTENCIA_ARQUIVO per finding of a
// batch run (file import, registration check, collection file, index lookups). Each run of a
// producer clears its kind first, so the table holds the findings of the last run per kind.
//
// Kinds (NU_ARQUIVO): 1 payroll import, 2 balance load, 3 registration check / closing /
// collection file / index lookups, 4 identification-key file, 5 processed guides.
#include "unNegocio.h"

class TInconsistencia : public TNegocio {
public:
  // Kinds of finding, the file number of the registry.
  static constexpr int ArquivoFolha = 1;
  static constexpr int ArquivoCargaSaldo = 2;
  static constexpr int ArquivoFechamento = 3;
  static constexpr int ArquivoChaveIdentificacao = 4;
  static constexpr int ArquivoGuiasProcessadas = 5;

  // Answers of Registrar.
  static constexpr int RegistroGravado = 1;
  static constexpr int RegistroFalhou = 0;
  static constexpr int MensagemNaoCadastrada = 396;

  TInconsistencia();

  // Not used by the registry.
  void Inicializar() override {}
  // Clears the finding: every integer but NumeroInconsistencia to 0, every text but
  // FiltroArquivo to empty.
  void LiberarAssociados() override;
  void CarregarCampos() override;

  int NumeroInconsistencia = 0; // loaded only
  int NumeroMensagem = 0;
  int NumeroArquivo = 0;
  QString Registro;
  int LinhaErro = 0;
  QString ConteudoCampo;
  QString TipoInscricaoResponsavel;
  QString InscricaoResponsavel;
  QString RazaoSocialResponsavel;
  QString TipoInscricaoEmpresa;
  QString InscricaoEmpresa;
  QString RazaoSocial;
  QString PIS;
  // "ddmmyyyy" when a producer sets it; when loaded, the stored date as "yyyy-mm-dd" ("" without date).
  QString DataAdmissao;
  QString Categoria;
  QString NomeEmpregado;
  QString DescricaoMensagem; // DE_MENSAGEM of the catalog, loaded only ("" when the catalog lacks it)
  // The kind the query selects: "1" to "5"; blank for all; anything else selects nothing.
  QString FiltroArquivo;

  // Deletes every finding of NumeroArquivo; false when the delete failed (never raises).
  bool Limpar();
  // Stores the finding under the next number of GEN_SFGTBG18_ARQUIVO_ID. With a statement
  // object the row goes with that object's transaction (and vanishes with its rollback);
  // otherwise through the session. Answers 1 stored, 396 when the message number is not in
  // the catalog (nothing stored), 0 when the store failed (the reason in ErroRegistro and in
  // the error log). Never raises. Control characters of the texts are stored as "?".
  int Registrar(TComando* comando = nullptr);
  QString ErroRegistro;
  // A finding of the registration check (kind 3), stored without a statement object; false
  // only when an error was raised on the way (the answer of Registrar is not looked at).
  bool RegistrarCadastro(const QString& codigoMensagem, const QString& tipoInscricaoResponsavel,
                         const QString& nomeEmpregado, const QString& dataAdmissao, const QString& categoria,
                         const QString& pis, const QString& razaoSocial, const QString& inscricaoEmpresa,
                         const QString& tipoInscricaoEmpresa, const QString& razaoSocialResponsavel,
                         const QString& inscricaoResponsavel);

  // The findings of FiltroArquivo in recording order; the first row is loaded.
  void ConsultarInconsistencias();
  void ConsultarFolha();
  void ConsultarCargaSaldo();
  // Kind 3; answers whether there is at least one row.
  bool ConsultarFechamento();
  void ConsultarChaveIdentificacao();
  void ConsultarGuiasProcessadas();

  // The content as stored: exactly 70 characters, left-justified, blank-padded, cut after the 70th.
  static QString Conteudo70(const QString& conteudo);
  // The admission date a producer's "ddmmyyyy" text stands for; the null date when it is blank,
  // all zeros, or not a real date.
  static TDateTime DataDoTexto(const QString& ddmmyyyy);

private:
  void ConsultarTipo(int tipo);
};
