#pragma once
// The registry of the files the program sends to the bank (SFGTBG13_ARQUIVO, one row per file
// identifier of 30 characters, with its kind from SFGTBT12_TIPO_ARQUIVO), the lines of a
// collection file (SFGTBG14_OCORRENCIA_GUIA), and the companies and workers a file covers
// (SFGTBG15_ENVIO_EMPRESA, SFGTBG16_ENVIO_EMPREGADO).
//
// Failures. Every write, and every read that answers a Boolean, joins the transaction the
// caller has open; a database failure inside it reaches the caller as the exception (after
// the operation's own statements were undone), so the caller rolls back. With no transaction
// open the operation runs alone and answers false on a database failure.
// TotalizarEmpresasEnvio always raises; the reads that hand out a result set always pass the
// error on. This object sets no message code.
//
// Texts reach SQL through SQLTexto (a blank text is written as NULL); amounts with two
// decimals and a point.
#include "unDatas.h"
#include "unNegocio.h"
#include <QList>
#include <QString>
#include <memory>

class TProtocolo : public TNegocio {
public:
  // Kinds of file the program registers (SFGTBT12_TIPO_ARQUIVO).
  static constexpr int TipoRescisorio = 3;
  static constexpr int TipoReenvio = 6;
  static constexpr int TipoSolicitacaoSaldo = 7;
  static constexpr int TipoRescisorioAnterior = 9;

  TProtocolo();
  ~TProtocolo() override;

  // ---------------------------------------------------------------- fields
  // The identifier "1" set by Inicializar stands for no file.
  QString Identificador;                // NU_IDENTIFICADOR_ARQUIVO, trimmed
  QString Protocolo;                    // CO_PROTOCOLO, the bank's protocol number of the filing
  TDateTime DataEnvio = DataNula;       // DT_ENVIO_PROTOCOLO, date of the filing
  int TipoArquivo = 0;                  // NU_ARQUIVO
  QString NomeArquivo;                  // NM_ARQUIVO, full path of the sealed file
  QString DescricaoTipo;                // DE_ARQUIVO of the kind
  QString ArquivoValido;                // IC_ARQUIVO_VALIDO: "S", "N" or empty
  QString ArquivoAtendido;              // IC_ARQUIVO_ATENDIDO, read and written back unchanged
  TDateTime DataGeracao = DataNula;     // DT_GERACAO_ARQUIVO

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- the file row
  // Inserts the file row. A kind not above 0 is first looked up by DescricaoTipo. The protocol
  // number is written as it is ('' until the filing receipt); Alterar writes it NULL when blank.
  bool Incluir();
  // Rewrites protocol number, filing date (date only), file name, kind, generation date and
  // both flags of the row with the object's identifier.
  bool Alterar();
  // Deletes the file row with its lines, company and worker rows, in one unit; true when the
  // file row existed.
  bool Excluir();
  // Loads the row of the object's identifier; true when there is one.
  bool ConsultarArquivo();
  // Keeps the rows of the given kinds (every kind when the list is empty) in the order of the
  // kind's description, then generation date and identifier; loads the first; true when any.
  bool ListarPorTipo(const QList<int>& tipos);

  // ---------------------------------------------------------------- lines of a collection file
  bool GravarLinha(const QString& identificador, int numeroLinha, const QString& linha);
  // True when the file has stored lines, the first (in line order) a header "00" and the last
  // a trailer "90".
  bool ConferirLinhas(const QString& identificador);

  // ---------------------------------------------------------------- companies and workers
  // The optional columns are left out of the statement: the name when blank, the total when 0,
  // the bar code when blank, the collection date when 0 (the null date writes NULL).
  bool IncluirEmpresaEnvio(const QString& identificador, int tipoInscricao, TDateTime dataRecolhimento,
                           const QString& codigoBarras, double total, const QString& razaoSocial,
                           const QString& inscricao);
  bool AlterarEmpresaEnvio(const QString& identificador, int tipoInscricao, TDateTime dataRecolhimento,
                           const QString& linhaDigitavel, const QString& inscricao);
  // Optional columns as above: name, total (0), movement code, movement date (0).
  bool IncluirTrabalhadorEnvio(const QString& identificador, int tipoInscricao, double total,
                               const QString& movimentacao, TDateTime dataMovimentacao, const QString& nome,
                               const QString& pis, const QString& inscricao, int categoria, TDateTime admissao);
  // Each company row of the object's identifier gets the sum of its worker rows' totals.
  // True when at least one company was updated; a database failure always raises.
  bool TotalizarEmpresasEnvio();
  // The company rows of a file, by inscription; the caller owns the result.
  std::unique_ptr<TConjuntoDados> ConsultarEmpresasEnvio(const QString& identificador);
  // The worker rows of one company of a file, by name and PIS; the caller owns the result.
  std::unique_ptr<TConjuntoDados> ConsultarTrabalhadoresEnvio(const QString& identificador, const QString& inscricao);

  // ---------------------------------------------------------------- answers of the bank
  // Marks the file of the object's identifier as answered: valid flag "S" or "N", generation
  // date replaced by the date (the server's date when not above 0). False when the file is not
  // registered (nothing changes).
  bool RegistrarValidacao(bool valido, TDateTime data);
  // Processing date of every company row of the object's identifier.
  bool RegistrarProcessamento(TDateTime data);
};
