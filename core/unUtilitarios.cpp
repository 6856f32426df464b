// SQL literals, the message catalog and the handler of unhandled errors.
#include "unUtilitarios.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unWin1252.h"
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>

// ---------------------------------------------------------------- SQL literals

namespace {
// A text holding a character the engine cannot take inside a literal (NUL ends the statement
// early; the other control characters have no business in stored data) is refused by name with
// EConversao; tab, CR and LF stay allowed.
void RecusarControles(const QString& texto) {
  for (const QChar c : texto) {
    const char16_t u = c.unicode();
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
      throw EConversao(QStringLiteral("Texto com caractere de controle não pode ser gravado no banco de dados: \"%1\"")
                           .arg(Win1252::ControlesVisiveis(texto.left(200))));
  }
}
} // namespace

QString TUtilitarios::SQLTexto(const QString& texto) {
  if (texto.trimmed().isEmpty()) return QStringLiteral("Null");
  RecusarControles(texto);
  QString t = texto;
  t.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString TUtilitarios::SQLTextoVazio(const QString& texto) {
  RecusarControles(texto);
  QString t = texto;
  t.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString TUtilitarios::SQLLogico(bool valor) { return valor ? QStringLiteral("'S'") : QStringLiteral("'N'"); }

QString TUtilitarios::SQLInteiro(int valor) { return valor == 0 ? QStringLiteral("Null") : QString::number(valor); }

QString TUtilitarios::SQLInteiro64(qint64 valor) { return valor == 0 ? QStringLiteral("Null") : QString::number(valor); }

QString TUtilitarios::SQLInteiroComZero(qint64 valor) { return QString::number(valor); }

QString TUtilitarios::SQLDecimal(double valor) {
  if (valor == 0) return QStringLiteral("Null");
  return Formatos::NumeroGeral(valor, QLatin1Char('.'));
}

QString TUtilitarios::SQLData(TDateTime data, bool somenteData, bool comMilissegundos) {
  if (data == DataNula || (std::isfinite(data) && data < DataNula)) return QStringLiteral("NULL");
  // A date that is not real (an invalid text, a day out of the calendar) never becomes a stored
  // date: the caller gets a conversion error to report.
  int ano = 0, mes = 0, dia = 0;
  if (data == DataInvalida || !std::isfinite(data) || !Datas::Decodificar(data, ano, mes, dia) || ano < 1 || ano > 9999)
    throw EConversao(QStringLiteral("Data inválida para o banco de dados: %1").arg(data, 0, 'f', 6));
  QString formato = QStringLiteral("yyyy-mm-dd");
  if (!somenteData) formato += comMilissegundos ? QStringLiteral(" hh:nn:ss.zzz") : QStringLiteral(" hh:nn:ss");
  return QLatin1Char('\'') + Datas::Formatar(formato, data) + QLatin1Char('\'');
}

// ---------------------------------------------------------------- messages

QString TUtilitarios::CodigoRegra(const QString& codigo) {
  const QString t = codigo.trimmed();
  if (t.isEmpty() || !SomenteNumeros(t)) return t;
  return t.size() >= 4 ? t : t.rightJustified(4, QLatin1Char('0'));
}

QString TUtilitarios::CodigoTela(const QString& prefixo, const QString& codigo) {
  return prefixo + CodigoRegra(codigo);
}

int TUtilitarios::NumeroMensagem(const QString& codigo) {
  const QString t = CodigoRegra(codigo);
  // A screen's prefix comes before the four digits of the code.
  const QString numero = t.size() > 4 ? t.right(4) : t;
  bool ok = false;
  const int n = numero.toInt(&ok);
  return ok && SomenteNumeros(numero) ? n : 0;
}

bool TUtilitarios::MesmoCodigo(const QString& a, const QString& b) { return CodigoRegra(a) == CodigoRegra(b); }

QString TUtilitarios::TextoMensagem(const QString& codigo, const QStringList& valores, TTipoDialogo* tipo) {
  if (codigo.trimmed().isEmpty()) throw ENegocio(QStringLiteral("Código de mensagem inválida: ''"));
  const QString numero = QString::number(NumeroMensagem(codigo));
  const bool numerico = NumeroMensagem(codigo) > 0;
  QString texto;
  try {
    std::unique_ptr<TConjuntoDados> ds;
    if (numerico) {
      if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
      ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM ") +
                                    QStringLiteral("FROM  SFGTBT13_MENSAGEM_SISTEMA ") +
                                    QStringLiteral("WHERE NU_MENSAGEM = ") + numero);
    }
    if (ds && !ds->IsEmpty()) {
      const QString de = ds->FieldByName(QStringLiteral("DE_MENSAGEM")).AsString();
      texto = codigo.size() == 6 ? codigo + QStringLiteral(" - ") + de : de;
    } else {
      texto = QStringLiteral("Mensagem não encontrada - ") + codigo;
      if (tipo) *tipo = TTipoDialogo::Erro;
    }
  } catch (const EVorn&) {
    texto = QStringLiteral("Não foi possível acessar a base de dados");
    if (tipo) *tipo = TTipoDialogo::Erro;
  }
  // Each value takes the first "&" still free; an "&" inside a value is not a place.
  int de = 0;
  for (const QString& valor : valores) {
    int p = texto.indexOf(QLatin1Char('&'), de);
    if (p < 0) break;
    texto.replace(p, 1, valor);
    de = p + static_cast<int>(valor.size());
  }
  return texto;
}

int TUtilitarios::MensagemParametros(const QString& codigo, TTipoDialogo tipo, TBotoes botoes,
                                     const QStringList& valores, TBotao padrao) {
  QString texto = TextoMensagem(codigo, valores, &tipo);
  return ApresentadorAtual().Dialogo(texto, tipo, botoes, padrao);
}

int TUtilitarios::Mensagem(const QString& codigo, TTipoDialogo tipo, TBotoes botoes, TBotao padrao,
                           const QString& valor) {
  return MensagemParametros(codigo, tipo, botoes, QStringList{valor}, padrao);
}

void TUtilitarios::MensagemOperacao(const QString& prefixo, int operacao) {
  QString codigo;
  switch (operacao) {
  case 0: codigo = QStringLiteral("0078"); break;
  case 1: codigo = QStringLiteral("0001"); break;
  case 2: codigo = QStringLiteral("0068"); break;
  default: return;
  }
  Mensagem(prefixo + codigo, TTipoDialogo::Informacao, mbOK, mbOK);
}

namespace {
QString ClasseDoErro(const std::exception& erro) {
  if (auto* v = dynamic_cast<const EVorn*>(&erro)) return v->Classe();
  int status = 0;
  const char* bruto = typeid(erro).name();
  char* nome = abi::__cxa_demangle(bruto, nullptr, nullptr, &status);
  QString r = QString::fromLatin1(status == 0 && nome ? nome : bruto);
  std::free(nome);
  return r;
}

QString MensagemDoErro(const std::exception& erro) {
  QString m = dynamic_cast<const EVorn*>(&erro) ? static_cast<const EVorn&>(erro).Mensagem()
                                                 : QString::fromLocal8Bit(erro.what());
  // One line in the log, whatever the client's message looks like.
  m.replace(QLatin1String("\r\n"), QLatin1String(" "));
  m.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return m;
}
} // namespace

namespace {
// Appends the entry to "LogErro.log". When the log cannot be written (a read-only folder) the
// entry and the reason go to stderr and into falhaLog, and the answer is false.
bool GravarLogErro(const std::exception& erro, QString* falhaLog) {
  const QString textoUsuario = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados.");
  TApresentador& ap = ApresentadorAtual();
  QFile arquivo(CaminhoPrograma(QStringLiteral("LogErro.log")));
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
    // Nowhere else to keep it: the entry goes to stderr with the reason the log refused it.
    const QString falha = QStringLiteral("O registro de erros %1 não pôde ser gravado: %2")
                              .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString());
    if (falhaLog) *falhaLog = falha;
    std::fprintf(stderr, "%s\nErro Técnico: %s (%s)\n", qPrintable(falha), qPrintable(MensagemDoErro(erro)),
                 qPrintable(ClasseDoErro(erro)));
    std::fflush(stderr);
    return false;
  }
  {
    QTextStream s(&arquivo);
    s.setEncoding(QStringConverter::Utf8);
    const QString linha(68, QLatin1Char('-'));
    s << "\n" << linha << "\n";
    s << "Data e Hora: " << Datas::Formatar(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Datas::Agora()) << "\n";
    s << "Erro: " << textoUsuario << "\n";
    s << "Erro Técnico: " << MensagemDoErro(erro) << "\n";
    s << "Tipo de Erro: " << ClasseDoErro(erro) << "\n";
    const QString janela = ap.NomeJanelaAtiva();
    if (!janela.isEmpty()) s << "Form: " << janela << "\n";
    const QString controle = ap.NomeControleFocado();
    if (!controle.isEmpty()) s << "Controle: " << controle << "\n";
    s << linha << "\n\n";
  }
  return true;
}
} // namespace

void TUtilitarios::TratarExcecao(const QString& remetente, const std::exception& erro) {
  Q_UNUSED(remetente);
  QString texto = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados.");
  QString falhaLog;
  // When the log cannot take the entry, the cause goes with the message instead.
  if (!GravarLogErro(erro, &falhaLog))
    texto += QStringLiteral("\n\nDetalhes: ") + MensagemDoErro(erro) + QStringLiteral("\n\n") + falhaLog;
  ApresentadorAtual().CaixaErro(texto, TituloAplicacao);
}

void TUtilitarios::RegistrarErro(const QString& remetente, const std::exception& erro) {
  Q_UNUSED(remetente);
  GravarLogErro(erro, nullptr);
}
