/*
 * Reads and writes the inconsistency rows of imported files. TInconsistencia loads rows of
 * SFGTBG18_INCONSISTENCIA_ARQUIVO, each joined to its message text, and inserts new rows as SQL
 * text whose values are formatted by TUtilitarios helpers. Registrar answers a status code instead
 * of throwing: an unknown message number is refused before any insert, and a failure's reason is
 * kept in ErroRegistro. RegistrarCadastro fills the fields of a closing-file rule and hands them
 * to Registrar. The query methods filter by file kind through FiltroArquivo.
 */
#include "unInconsistencia.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "unWin1252.h"

namespace {

// A control character read from a file never reaches the statement: it is stored as "?" (one
// character for one, so no column overflows); the content column shows it as "\xNN".
QString SemControles(const QString& valor) {
  // A negative index means the value holds no control character, so it goes back unchanged.
  if (Win1252::PrimeiroControle(valor) < 0) return valor;
  QString r = valor;
  // Each character is tested on its own: an answer of 0 means that single character is a control.
  for (QChar& c : r)
    if (Win1252::PrimeiroControle(QString(c)) == 0) c = QLatin1Char('?');
  return r;
}

// Texts from imported lines keep what they are: '' when empty, never NULL.
QString Texto(const QString& valor) { return TUtilitarios::SQLTextoVazio(SemControles(valor)); }

// LEFT JOIN keeps rows whose message number has no text; DE_MENSAGEM is then NULL. The text has no
// WHERE, so ConsultarInconsistencias can append a filter and then SQLOrdem.
const QString SQLConsulta = QStringLiteral(
    "SELECT ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO, ARQ.NU_MENSAGEM, ERRO.DE_MENSAGEM, "
    "ARQ.DE_CONTEUDO_CAMPO,  ARQ.NU_TIPO_INSCRICAO_EMPRESA, ARQ.NU_INSCRICAO_EMPRESA,  "
    "ARQ.NU_TIPO_INSCRICAO_RSPNL_INCNA, ARQ.NU_INSCRICAO_RSPNL_INCNA,   ARQ.CO_PIS_INCONSISTENCIA, "
    "ARQ.NO_EMPREGADO, ARQ.DT_ADMISSAO_INCONSISTENCIA, ARQ.CO_CATEGORIA_INCONSISTENCIA,   "
    "ARQ.NU_INCONSISTENCIA, ARQ.NO_RAZAO_SOCIAL_RSPNL_INCNA, ARQ.NO_RAZAO_SOCIAL FROM  "
    "SFGTBG18_INCONSISTENCIA_ARQUIVO ARQ LEFT JOIN  SFGTBT13_MENSAGEM_SISTEMA ERRO ON  "
    "ARQ.NU_MENSAGEM = ERRO.NU_MENSAGEM ");

// The leading space keeps ORDER BY apart from the preceding filter or table alias.
const QString SQLOrdem = QStringLiteral(" ORDER BY ARQ.NU_INCONSISTENCIA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_EMPREGADO, "
                                        "ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO");

} // namespace

TInconsistencia::TInconsistencia() = default;

// Fields that RegistrarCadastro never sets (Registro, LinhaErro, ConteudoCampo) go out as zero or
// empty, not with the previous row's values.
void TInconsistencia::LiberarAssociados() {
  NumeroMensagem = 0;
  NumeroArquivo = 0;
  LinhaErro = 0;
  for (QString* t : {&Registro, &ConteudoCampo, &TipoInscricaoResponsavel, &InscricaoResponsavel,
                     &RazaoSocialResponsavel, &TipoInscricaoEmpresa, &InscricaoEmpresa, &RazaoSocial, &PIS,
                     &DataAdmissao, &Categoria, &NomeEmpregado, &DescricaoMensagem})
    t->clear();
}

// Runs the base load first, then copies the current row's columns into the fields, so they reflect
// whichever row is current.
void TInconsistencia::CarregarCampos() {
  TNegocio::CarregarCampos();
  auto texto = [this](const char* coluna) { return Campo(QLatin1String(coluna)).AsString(); };
  NumeroMensagem = Campo(QStringLiteral("NU_MENSAGEM")).AsInteger();
  NumeroArquivo = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
  LinhaErro = Campo(QStringLiteral("NU_LINHA_ERRO")).AsInteger();
  NumeroInconsistencia = Campo(QStringLiteral("NU_INCONSISTENCIA")).AsInteger();
  Registro = texto("CO_REGISTRO");
  ConteudoCampo = texto("DE_CONTEUDO_CAMPO");
  TipoInscricaoResponsavel = texto("NU_TIPO_INSCRICAO_RSPNL_INCNA");
  InscricaoResponsavel = texto("NU_INSCRICAO_RSPNL_INCNA");
  RazaoSocialResponsavel = texto("NO_RAZAO_SOCIAL_RSPNL_INCNA");
  TipoInscricaoEmpresa = texto("NU_TIPO_INSCRICAO_EMPRESA");
  InscricaoEmpresa = texto("NU_INSCRICAO_EMPRESA");
  RazaoSocial = texto("NO_RAZAO_SOCIAL");
  PIS = texto("CO_PIS_INCONSISTENCIA");
  const TCampo admissao = Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA"));
  // A NULL admission date stays a null QString rather than a formatted date.
  DataAdmissao = admissao.IsNull() ? QString() : Datas::Formatar(QStringLiteral("yyyy-mm-dd"), admissao.AsDateTime());
  Categoria = texto("CO_CATEGORIA_INCONSISTENCIA");
  NomeEmpregado = texto("NO_EMPREGADO");
  DescricaoMensagem = texto("DE_MENSAGEM");
}

// Example: "ABC" comes back as "ABC" followed by 67 spaces; an 80-character text keeps only its
// first 70.
QString TInconsistencia::Conteudo70(const QString& conteudo) {
  // Characters, not bytes: an accented letter counts one.
  return conteudo.left(70).leftJustified(70, QLatin1Char(' '));
}

// Only the digits count, and there must be exactly 8, read as day, month, year. Example:
// "15/03/2020" gives "15032020", so year 2020, month 3, day 15. Any other length, or a date
// Codificar rejects, answers DataNula.
TDateTime TInconsistencia::DataDoTexto(const QString& ddmmyyyy) {
  const QString d = TUtilitarios::SomenteDigitos(ddmmyyyy);
  if (d.size() != 8) return DataNula;
  const TDateTime data = Datas::Codificar(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
  return data == DataInvalida ? DataNula : data;
}

// Deletes every inconsistency of the current NumeroArquivo; any std::exception answers false.
bool TInconsistencia::Limpar() {
  try {
    Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ") +
             TUtilitarios::SQLInteiroComZero(NumeroArquivo));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Answers MensagemNaoCadastrada when the message number is not in SFGTBT13, RegistroGravado after
// the insert, and RegistroFalhou on any exception.
int TInconsistencia::Registrar(TComando* comando) {
  ErroRegistro.clear();
  try {
    const TDateTime admissao = DataDoTexto(DataAdmissao);
    // This check runs before the insert, so an unknown message never reaches SFGTBG18.
    if (Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ") +
                                 TUtilitarios::SQLInteiroComZero(NumeroMensagem))
            ->IsEmpty())
      return MensagemNaoCadastrada;
    // The key comes from GEN_SFGTBG18_ARQUIVO_ID, advanced by one on each insert. The 15 values
    // that follow must stay in the order of the column list. The content is made visible (\xNN)
    // before it is cut to 70 characters.
    const QString sql =
        QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA,  NU_MENSAGEM, NU_ARQUIVO, "
                       "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
                       "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
                       "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, "
                       "CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES( GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), ") +
        QStringList{TUtilitarios::SQLInteiroComZero(NumeroMensagem),
                    TUtilitarios::SQLInteiroComZero(NumeroArquivo),
                    Texto(Registro),
                    TUtilitarios::SQLInteiro(LinhaErro),
                    Texto(Conteudo70(Win1252::ControlesVisiveis(ConteudoCampo))),
                    Texto(TipoInscricaoResponsavel),
                    Texto(InscricaoResponsavel),
                    Texto(RazaoSocialResponsavel),
                    Texto(TipoInscricaoEmpresa),
                    TUtilitarios::SQLTexto(SemControles(InscricaoEmpresa)),
                    Texto(RazaoSocial),
                    Texto(PIS),
                    TUtilitarios::SQLData(admissao, true),
                    Texto(Categoria),
                    Texto(NomeEmpregado)}
            .join(QStringLiteral(", ")) +
        QLatin1Char(')');
    Executar(sql, comando);
    return RegistroGravado;
  } catch (const std::exception& e) {
    // Said, not swallowed: the reason goes to the error log and to the caller.
    ErroRegistro = dynamic_cast<const EVorn*>(&e) ? static_cast<const EVorn&>(e).Mensagem() : QString::fromLocal8Bit(e.what());
    Utilitarios.RegistrarErro(QStringLiteral("TInconsistencia"), e);
    return RegistroFalhou;
  }
}

// The answer tells only whether an exception escaped: the status that Registrar returns is not
// examined here.
bool TInconsistencia::RegistrarCadastro(const QString& codigoMensagem, const QString& tipoInscricaoResponsavel,
                                        const QString& nomeEmpregado, const QString& dataAdmissao,
                                        const QString& categoria, const QString& pis, const QString& razaoSocial,
                                        const QString& inscricaoEmpresa, const QString& tipoInscricaoEmpresa,
                                        const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel) {
  try {
    LiberarAssociados();
    // The rule's code in whatever form it came ("94", "0094"): the message number.
    NumeroMensagem = TUtilitarios::NumeroMensagem(codigoMensagem);
    // Rows registered through here always belong to the closing file kind.
    NumeroArquivo = ArquivoFechamento;
    TipoInscricaoResponsavel = tipoInscricaoResponsavel;
    NomeEmpregado = nomeEmpregado;
    DataAdmissao = dataAdmissao;
    Categoria = categoria;
    PIS = pis;
    RazaoSocial = razaoSocial;
    InscricaoEmpresa = inscricaoEmpresa;
    TipoInscricaoEmpresa = tipoInscricaoEmpresa;
    RazaoSocialResponsavel = razaoSocialResponsavel;
    InscricaoResponsavel = inscricaoResponsavel;
    Registrar();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A blank filter selects every row. Example: " 3 " is trimmed and gives "WHERE ARQ.NU_ARQUIVO =
// 3"; "x" gives "WHERE 1 = 0".
void TInconsistencia::ConsultarInconsistencias() {
  QString filtro;
  if (!FiltroArquivo.trimmed().isEmpty()) {
    // The kind is a number 1 to 5; any other filter selects nothing.
    bool numero = false;
    const int tipo = FiltroArquivo.trimmed().toInt(&numero);
    filtro = numero && tipo >= ArquivoFolha && tipo <= ArquivoGuiasProcessadas
                 ? QStringLiteral("WHERE ARQ.NU_ARQUIVO = ") + TUtilitarios::SQLInteiro(tipo)
                 : QStringLiteral("WHERE 1 = 0");
  }
  Consultar(SQLConsulta + filtro + SQLOrdem);
}

// Overwrites FiltroArquivo, so the kind stays in force for later ConsultarInconsistencias calls.
void TInconsistencia::ConsultarTipo(int tipo) {
  FiltroArquivo = QString::number(tipo);
  ConsultarInconsistencias();
}

void TInconsistencia::ConsultarFolha() { ConsultarTipo(ArquivoFolha); }
void TInconsistencia::ConsultarCargaSaldo() { ConsultarTipo(ArquivoCargaSaldo); }
// Answers whether any closing-file inconsistency exists.
bool TInconsistencia::ConsultarFechamento() {
  ConsultarTipo(ArquivoFechamento);
  return QuantidadeRegistros() > 0;
}
void TInconsistencia::ConsultarChaveIdentificacao() { ConsultarTipo(ArquivoChaveIdentificacao); }
void TInconsistencia::ConsultarGuiasProcessadas() { ConsultarTipo(ArquivoGuiasProcessadas); }
