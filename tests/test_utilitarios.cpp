// Utilities object without the database: text checks, numbers, file-field conversions,
// check digits and masks, the collection bar code and its typeable line, dates.
#include "unApresentador.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using U = TUtilitarios;

namespace {

// ---------------------------------------------------------------- independent bar-code rules
// Collection code (third digit 8, reference "value in modulo 11"): digits weighted 2 to 9
// from the right, restarting at 2; remainder 0 or 1 gives 0, otherwise 11 minus it.
int Modulo11Arrecadacao(const std::string& digitos) {
  static const int pesos[] = {2, 3, 4, 5, 6, 7, 8, 9};
  long soma = 0;
  size_t k = 0;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it, ++k) soma += (*it - '0') * pesos[k % 8];
  const long r = soma % 11;
  return (r == 0 || r == 1) ? 0 : static_cast<int>(11 - r);
}

// General digit: the 43 digits without position 4.
int DigitoGeralArrecadacao(const std::string& codigo44) {
  return Modulo11Arrecadacao(codigo44.substr(0, 3) + codigo44.substr(4));
}

// The 48-digit line: each block of 11 followed by its digit.
std::string LinhaArrecadacao(const std::string& codigo44) {
  std::string r;
  for (int b = 0; b < 4; ++b) {
    const std::string bloco = codigo44.substr(b * 11, 11);
    r += bloco + static_cast<char>('0' + Modulo11Arrecadacao(bloco));
  }
  return r;
}

// Free number of the guide as the layout describes it.
QString IdentificadorEsperado(const QDateTime& t, qint64 inscricao) {
  const int seg = t.time().hour() * 3600 + t.time().minute() * 60 + t.time().second();
  return QString::number(t.date().dayOfYear()).rightJustified(3, QLatin1Char('0')) +
         QString::number(t.date().year() % 10) + QString::number(seg).rightJustified(5, QLatin1Char('0')) +
         QString::number(inscricao).rightJustified(14, QLatin1Char('0')).mid(1, 7) + QLatin1Char('2');
}

// Each test that reads the guide clock takes a later instant than any before it, so the
// "never twice in one second" memory of IdentificadorGuia does not shift its result.
QDateTime ProximoInstante() {
  static QDateTime t(QDate(2090, 3, 1), QTime(10, 0, 0, 250));
  t = t.addSecs(3600);
  return t;
}

void FixarRelogio(const QDateTime& t) {
  U::Relogio = [t] { return t; };
}

QString Texto17(double v) { return QString::number(v, 'g', 17); }

} // namespace

class TesteUtilitarios : public QObject {
  Q_OBJECT

private slots:
  void cleanupTestCase() { U::Relogio = [] { return QDateTime::currentDateTime(); }; }

  // Must run before any other use of the guide clock (its instant is in 2004).
  void codigoBarrasExemploDoLeiaute();

  void verificacoesTexto_data();
  void verificacoesTexto();
  void zerosENoves_data();
  void zerosENoves();
  void contemApos_data();
  void contemApos();

  void textoParaNumero_data();
  void textoParaNumero();
  void textoParaInteiro_data();
  void textoParaInteiro();
  void numerosETextos();
  void truncar_data();
  void truncar();
  void formatarValor_data();
  void formatarValor();
  void completar_data();
  void completar();
  void substituirTextos_data();
  void substituirTextos();

  void conversoesArquivo_data();
  void conversoesArquivo();
  void erroConversaoPorThread();

  void digitosVerificadores_data();
  void digitosVerificadores();
  void mascaras_data();
  void mascaras();
  void digitoModulo11_data();
  void digitoModulo11();

  void codigoBarras_data();
  void codigoBarras();
  void linhaDigitavel_data();
  void linhaDigitavel();
  void identificadorGuiaMesmoSegundo();
  void identificadorGuiaVirada_data();
  void identificadorGuiaVirada();
  void identificadorGuiaRelogioAtrasado();
  void identificadorGuiaEntreThreads();

  void textoParaData_data();
  void textoParaData();
  void dataTexto_data();
  void dataTexto();
  void digitosParaDataTexto_data();
  void digitosParaDataTexto();
  void formatarDataArquivo_data();
  void formatarDataArquivo();
  void diferencaMeses_data();
  void diferencaMeses();
  void textoVigenciaIndices_data();
  void textoVigenciaIndices();
  void validarCampoData_data();
  void validarCampoData();

  void filtrarTeclaNumerica_data();
  void filtrarTeclaNumerica();
  void apagarArquivosPasta();
};

// ====================================================================== bar code, worked example

void TesteUtilitarios::codigoBarrasExemploDoLeiaute() {
  FixarRelogio(QDateTime(QDate(2004, 1, 1), QTime(0, 0, 5)));
  const QString codigo = U::CodigoBarras(12345678000195LL, Datas::Codificar(2004, 1, 1), 123.45);
  QCOMPARE(codigo, QStringLiteral("85800000001234502392004010100140000523456782"));
  QCOMPARE(codigo.mid(27), QStringLiteral("00140000523456782"));
  QCOMPARE(U::LinhaDigitavel(codigo), QStringLiteral("858000000011234502392000401010014008005234567822"));
  QCOMPARE(U::DigitosLinha(codigo), QStringLiteral("1082"));
}

// ====================================================================== text checks

void TesteUtilitarios::verificacoesTexto_data() {
  QTest::addColumn<QString>("operacao");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("esperado");
  struct Caso { const char* op; const char* texto; bool esperado; };
  const Caso casos[] = {
      {"SomenteNumeros", "", true},          {"SomenteNumeros", "0123456789", true},
      {"SomenteNumeros", "12a", false},      {"SomenteNumeros", "1 2", false},
      {"SomenteNumeros", "-1", false},       {"SomenteLetras", "", true},
      {"SomenteLetras", "Abc def", true},    {"SomenteLetras", "Ábc", false},
      {"SomenteLetras", "a1", false},        {"SemBrancosDuplos", "a b c", true},
      {"SemBrancosDuplos", "a  b", false},   {"CaracteresVariados", "AAAA", false},
      {"CaracteresVariados", "aAaA", false}, {"CaracteresVariados", "A", false},
      {"CaracteresVariados", "AAB", true},   {"CaracteresVariados", "", true},
      {"CaracteresVariados", " BBB ", false}, {"CaracteresIguais", "", true},
      {"CaracteresIguais", "x", true},       {"CaracteresIguais", "xxx", true},
      {"CaracteresIguais", "xX", false},     {"TextoValido", "JOSE DA SILVA", true},
      {"TextoValido", "rua 10", true},       {"TextoValido", "", false},
      {"TextoValido", " JOSE", false},       {"TextoValido", "JOSÉ", false},
      {"TextoValido", "RUA-10", false},      {"TextoValido", "JOSE  SILVA", false},
      {"TextoValido", "AAAA", false},        {"TextoValido", "A", false},
      {"TextoValido", "JOSE ", true},        {"NomeCompleto", "AB CD", true},
      {"NomeCompleto", "ANA B SILVA", true}, {"NomeCompleto", "ANA B", false},
      {"NomeCompleto", "A SILVA", false},    {"NomeCompleto", "SILVA", false},
      {"NomeCompleto", " AB CD", false},     {"NomeCompleto", "ANA ", false},
      {"NomeCompleto", "", false},           {"Vazio", "   ", true},
      {"Vazio", "", true},                   {"Vazio", " a ", false},
  };
  for (const Caso& c : casos)
    QTest::addRow("%s(\"%s\")", c.op, c.texto) << QString::fromLatin1(c.op) << QString::fromUtf8(c.texto) << c.esperado;
}

void TesteUtilitarios::verificacoesTexto() {
  QFETCH(QString, operacao);
  QFETCH(QString, texto);
  QFETCH(bool, esperado);
  static const std::map<QString, std::function<bool(const QString&)>> operacoes = {
      {QStringLiteral("SomenteNumeros"), U::SomenteNumeros},
      {QStringLiteral("SomenteLetras"), U::SomenteLetras},
      {QStringLiteral("SemBrancosDuplos"), U::SemBrancosDuplos},
      {QStringLiteral("CaracteresVariados"), U::CaracteresVariados},
      {QStringLiteral("CaracteresIguais"), U::CaracteresIguais},
      {QStringLiteral("TextoValido"), U::TextoValido},
      {QStringLiteral("NomeCompleto"), U::NomeCompleto},
      {QStringLiteral("Vazio"), U::Vazio},
  };
  QCOMPARE(operacoes.at(operacao)(texto), esperado);
}

void TesteUtilitarios::zerosENoves_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("n");
  QTest::addColumn<bool>("zeros");
  QTest::addColumn<bool>("noves");
  QTest::newRow("000") << "000" << 3 << true << false;
  QTest::newRow("999") << "999" << 3 << false << true;
  QTest::newRow("tamanho diferente") << "0000" << 3 << false << false;
  QTest::newRow("misturado") << "090" << 3 << false << false;
  QTest::newRow("vazio, n 0") << "" << 0 << true << true;
}

void TesteUtilitarios::zerosENoves() {
  QFETCH(QString, texto);
  QFETCH(int, n);
  QFETCH(bool, zeros);
  QFETCH(bool, noves);
  QCOMPARE(U::TodosZeros(texto, n), zeros);
  QCOMPARE(U::TodosNoves(texto, n), noves);
}

void TesteUtilitarios::contemApos_data() {
  QTest::addColumn<QString>("parte");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("esperado");
  QTest::newRow("no meio") << "-" << "PIS/PASEP-123" << true;
  QTest::newRow("no primeiro caractere") << "P" << "PIS" << false;
  QTest::newRow("ausente") << "X" << "ABC" << false;
  QTest::newRow("parte vazia") << "" << "ABC" << false;
}

void TesteUtilitarios::contemApos() {
  QFETCH(QString, parte);
  QFETCH(QString, texto);
  QFETCH(bool, esperado);
  QCOMPARE(U::ContemApos(parte, texto), esperado);
}

// ====================================================================== numbers and texts

void TesteUtilitarios::textoParaNumero_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<double>("esperado");
  QTest::newRow("milhar e vírgula") << "1.234,56" << 1234.56;
  QTest::newRow("inteiro") << "12" << 12.0;
  QTest::newRow("negativo") << "-2,5" << -2.5;
  QTest::newRow("ponto vira nada") << "1.5" << 15.0;
  QTest::newRow("duas vírgulas") << "1,2,3" << 0.0;
  QTest::newRow("letras") << "abc" << 0.0;
  QTest::newRow("vazio") << "" << 0.0;
}

void TesteUtilitarios::textoParaNumero() {
  QFETCH(QString, texto);
  QFETCH(double, esperado);
  QCOMPARE(Texto17(U::TextoParaNumero(texto)), Texto17(esperado));
}

void TesteUtilitarios::textoParaInteiro_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("i32");
  QTest::addColumn<qint64>("i64");
  QTest::newRow("123") << "123" << 123 << qint64(123);
  QTest::newRow("-5") << "-5" << -5 << qint64(-5);
  QTest::newRow("acima de 32 bits") << "2147483648" << 0 << qint64(2147483648LL);
  QTest::newRow("acima de 64 bits") << "99999999999999999999" << 0 << qint64(0);
  QTest::newRow("letras") << "12a" << 0 << qint64(0);
  QTest::newRow("vazio") << "" << 0 << qint64(0);
}

void TesteUtilitarios::textoParaInteiro() {
  QFETCH(QString, texto);
  QFETCH(int, i32);
  QFETCH(qint64, i64);
  QCOMPARE(U::TextoParaInteiro(texto), i32);
  QCOMPARE(U::TextoParaInteiro64(texto), i64);
}

void TesteUtilitarios::numerosETextos() {
  QCOMPARE(U::SomenteDigitos(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
  QCOMPARE(U::SemPontos(QStringLiteral("1.234.567,8")), QStringLiteral("1234567,8"));
  QCOMPARE(U::NumeroPositivoOuVazio(QStringLiteral("15")), QStringLiteral("15"));
  QCOMPARE(U::NumeroPositivoOuVazio(QStringLiteral("0")), QString());
  QCOMPARE(U::NumeroPositivoOuVazio(QStringLiteral("x")), QString());
  QCOMPARE(U::InteiroOuTexto(QStringLiteral("-"), 42), QStringLiteral("42"));
  QCOMPARE(U::InteiroOuTexto(QStringLiteral("-"), 0), QStringLiteral("-"));
  QCOMPARE(U::ListaInteiros({1, 22, 333}), QStringLiteral("1,22,333"));
  QCOMPARE(U::ListaInteiros({}), QString());
  QCOMPARE(U::Numero12Digitos(123), QStringLiteral("000000000123"));
  QCOMPARE(U::PrimeiroCaractere(QStringLiteral("Abc")), QStringLiteral("A"));
  QCOMPARE(U::PrimeiroCaractere(QString()), QStringLiteral(" "));
  QCOMPARE(U::SomaCaracteres(QStringLiteral("AB")), quint16(131));
  QCOMPARE(U::SomaCaracteres(QString(1000, QLatin1Char('z'))), quint16(122000 % 65536));
}

void TesteUtilitarios::truncar_data() {
  QTest::addColumn<double>("valor");
  QTest::addColumn<int>("casas");
  QTest::addColumn<double>("esperado");
  QTest::newRow("2.675") << 2.675 << 2 << 2.67;
  QTest::newRow("12.999999999999998") << 12.999999999999998 << 2 << 13.0;
  QTest::newRow("95.625") << 95.625 << 2 << 95.62;
  QTest::newRow("2,999") << 2.999 << 2 << 2.99;
  QTest::newRow("-2.5") << -2.5 << 2 << -2.5;
  QTest::newRow("-2.999") << -2.999 << 2 << -2.99;
  QTest::newRow("0.1+0.2") << (0.1 + 0.2) << 2 << 0.3;
  QTest::newRow("fator de 9 casas") << 1.23456789123 << 9 << 1.234567891;
  QTest::newRow("abaixo de 0.00001 escalado") << 1e-8 << 2 << 0.0;
  QTest::newRow("zero") << 0.0 << 2 << 0.0;
}

void TesteUtilitarios::truncar() {
  QFETCH(double, valor);
  QFETCH(int, casas);
  QFETCH(double, esperado);
  QCOMPARE(Texto17(U::Truncar(valor, casas)), Texto17(esperado));
}

void TesteUtilitarios::formatarValor_data() {
  QTest::addColumn<double>("valor");
  QTest::addColumn<QString>("formatado");
  QTest::addColumn<QString>("comPonto");
  QTest::newRow("1234.5") << 1234.5 << "1.234,50" << "1234.50";
  QTest::newRow("zero") << 0.0 << "0,00" << "0.00";
  QTest::newRow("milhões") << 1234567.891 << "1.234.567,89" << "1234567.89";
  QTest::newRow("negativo") << -1234.5 << "-1.234,50" << "-1234.50";
  QTest::newRow("arredonda") << 999.999 << "1.000,00" << "1000.00";
  QTest::newRow("centavos") << 0.07 << "0,07" << "0.07";
}

void TesteUtilitarios::formatarValor() {
  QFETCH(double, valor);
  QFETCH(QString, formatado);
  QFETCH(QString, comPonto);
  QCOMPARE(U::FormatarValor(valor), formatado);
  QCOMPARE(U::ValorComPonto(valor), comPonto);
}

void TesteUtilitarios::completar_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QChar>("caractere");
  QTest::addColumn<int>("tamanho");
  QTest::addColumn<bool>("aEsquerda");
  QTest::addColumn<QString>("esperado");
  QTest::newRow("brancos à esquerda") << "abc" << QChar(' ') << 5 << true << "  abc";
  QTest::newRow("brancos à direita") << "abc" << QChar(' ') << 5 << false << "abc  ";
  QTest::newRow("corta") << "abcdef" << QChar(' ') << 3 << true << "abc";
  QTest::newRow("zeros") << "12" << QChar('0') << 5 << true << "00012";
  QTest::newRow("igual") << "12345" << QChar('0') << 5 << true << "12345";
}

void TesteUtilitarios::completar() {
  QFETCH(QString, texto);
  QFETCH(QChar, caractere);
  QFETCH(int, tamanho);
  QFETCH(bool, aEsquerda);
  QFETCH(QString, esperado);
  QCOMPARE(U::Completar(texto, caractere, tamanho, aEsquerda), esperado);
  if (caractere == QLatin1Char(' ')) QCOMPARE(U::CompletarBrancos(texto, tamanho, aEsquerda), esperado);
}

void TesteUtilitarios::substituirTextos_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("substituto");
  QTest::addColumn<QStringList>("textos");
  QTest::addColumn<bool>("todos");
  QTest::addColumn<QString>("esperado");
  QTest::newRow("todos") << "1.234-5/6.7" << "" << QStringList{".", "-", "/"} << true << "1234567";
  QTest::newRow("primeiro") << "X e X e X" << "X" << QStringList{"A", "B"} << false << "A e B e X";
  QTest::newRow("primeiro, ausente") << "abc" << "X" << QStringList{"A"} << false << "abc";
}

void TesteUtilitarios::substituirTextos() {
  QFETCH(QString, texto);
  QFETCH(QString, substituto);
  QFETCH(QStringList, textos);
  QFETCH(bool, todos);
  QFETCH(QString, esperado);
  QCOMPARE(U::SubstituirTextos(texto, substituto, textos,
                               todos ? TDirecaoSubstituicao::Todos : TDirecaoSubstituicao::Primeiro),
           esperado);
}

// ====================================================================== file-field conversions

void TesteUtilitarios::conversoesArquivo_data() {
  QTest::addColumn<QString>("operacao");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("resultado");
  QTest::addColumn<QString>("erro");
  QTest::addColumn<QString>("valorErro");
  auto linha = [](const char* nome, const char* op, const char* texto, const char* res, const char* erro,
                  const char* valor) {
    QTest::newRow(nome) << QString::fromLatin1(op) << QString::fromLatin1(texto) << QString::fromUtf8(res)
                        << QString::fromLatin1(erro) << QString::fromLatin1(valor);
  };
  linha("inteiro", "LerInteiroArquivo", "00123", "123", "", "");
  linha("inteiro vazio", "LerInteiroArquivo", "", "0", "", "");
  linha("inteiro com letra", "LerInteiroArquivo", "12a", "0", "0011", "12a");
  linha("inteiro com branco", "LerInteiroArquivo", " 12", "0", "0011", " 12");
  linha("número", "LerNumeroArquivo", "0042", "42", "", "");
  linha("número com vírgula", "LerNumeroArquivo", "4,2", "0", "0011", "4,2");
  linha("valor em centavos", "LerValorArquivo", "000000000123456", "1234.56", "", "");
  linha("valor com parte inválida", "LerValorArquivo", "ABCDEFGHIJ00100", "1", "", "");
  linha("data ano primeiro", "DataArquivoAno", "20050131", "31/01/2005", "", "");
  linha("data ano primeiro inexistente", "DataArquivoAno", "20050231", "1", "", "");
  linha("data dia primeiro", "DataArquivoDia", "31012005", "31/01/2005", "", "");
  linha("data dia primeiro inexistente", "DataArquivoDia", "31022005", "00/00/0000", "0212", "31022005");
  linha("data não numérica", "DataArquivoDia", "3101200X", "00/00/0000", "0212", "3101200X");
  linha("data zero", "DataArquivoDia", "00000000", "00/00/0000", "", "");
  linha("data em branco", "DataArquivoDia", "        ", "00/00/0000", "", "");
  linha("data curta", "DataArquivoDia", "311205", "00/00/0000", "", "");
}

void TesteUtilitarios::conversoesArquivo() {
  QFETCH(QString, operacao);
  QFETCH(QString, texto);
  QFETCH(QString, resultado);
  QFETCH(QString, erro);
  QFETCH(QString, valorErro);
  U::ErroConversao = QStringLiteral("resto");
  U::ValorErroConversao = QString();
  QString obtido;
  if (operacao == QLatin1String("LerInteiroArquivo"))
    obtido = QString::number(U::LerInteiroArquivo(texto));
  else if (operacao == QLatin1String("LerNumeroArquivo"))
    obtido = Texto17(U::LerNumeroArquivo(texto)), resultado = Texto17(resultado.toDouble());
  else if (operacao == QLatin1String("LerValorArquivo"))
    obtido = Texto17(U::LerValorArquivo(texto)), resultado = Texto17(resultado.toDouble());
  else
    obtido = U::DataArquivo(texto, operacao == QLatin1String("DataArquivoAno"));
  QCOMPARE(obtido, resultado);
  QCOMPARE(U::ErroConversao, erro);
  if (!erro.isEmpty()) QCOMPARE(U::ValorErroConversao, valorErro);
}

void TesteUtilitarios::erroConversaoPorThread() {
  U::LerInteiroArquivo(QStringLiteral("abc"));
  QCOMPARE(U::ErroConversao, QStringLiteral("0011"));
  QString vistoNoInicio, vistoNoFim, valorNoFim;
  std::thread trabalho([&] {
    vistoNoInicio = U::ErroConversao;
    U::DataArquivo(QStringLiteral("31022005"), false);
    vistoNoFim = U::ErroConversao;
    valorNoFim = U::ValorErroConversao;
  });
  trabalho.join();
  QCOMPARE(vistoNoInicio, QString());
  QCOMPARE(vistoNoFim, QStringLiteral("0212"));
  QCOMPARE(valorNoFim, QStringLiteral("31022005"));
  QCOMPARE(U::ErroConversao, QStringLiteral("0011"));
  QCOMPARE(U::ValorErroConversao, QStringLiteral("abc"));
  std::thread limpa([] { U::LerInteiroArquivo(QStringLiteral("1")); });
  limpa.join();
  QCOMPARE(U::ErroConversao, QStringLiteral("0011"));
}

// ====================================================================== identifiers and masks

void TesteUtilitarios::digitosVerificadores_data() {
  QTest::addColumn<QString>("tipo");
  QTest::addColumn<QString>("numero");
  QTest::addColumn<bool>("valido");
  auto linha = [](const char* tipo, const char* numero, bool valido) {
    QTest::addRow("%s %s", tipo, numero) << QString::fromLatin1(tipo) << QString::fromLatin1(numero) << valido;
  };
  linha("CNPJ", "11222333000181", true);
  linha("CNPJ", "11222333000182", false);
  linha("CNPJ", "11222333000191", false);
  linha("CNPJ", "12345678000195", true);
  linha("CNPJ", "0", false);
  linha("CNPJ", "-11222333000181", false);
  linha("CNPJ", "112223330001810", false);
  linha("CEI", "123456789010", true);
  linha("CEI", "111111111118", true);
  linha("CEI", "111111111119", false);
  linha("CEI", "0", false);
  linha("CEI", "1234567890100", false);
  linha("PIS", "12012345672", true);
  linha("PIS", "12012345673", false);
  linha("PIS", "12345678900", true); // remainder 1 gives 0
  linha("PIS", "17000000005", true);
  linha("PIS", "1201234567", false);  // ten digits
  linha("PIS", "1201234567a", false);
  linha("CPF", "52998224725", true);
  linha("CPF", "52998224724", false);
  linha("CPF", "52998224735", false);
  linha("CPF", "11144477735", true);
  linha("CPF", "111444777", false);
}

void TesteUtilitarios::digitosVerificadores() {
  QFETCH(QString, tipo);
  QFETCH(QString, numero);
  QFETCH(bool, valido);
  if (tipo == QLatin1String("CNPJ"))
    QCOMPARE(U::ValidarCNPJ(numero.toLongLong()), valido);
  else if (tipo == QLatin1String("CEI"))
    QCOMPARE(U::ValidarCEI(numero.toLongLong()), valido);
  else if (tipo == QLatin1String("PIS"))
    QCOMPARE(U::ValidarDigitoPIS(numero), valido);
  else
    QCOMPARE(U::ValidarDigitoCPF(numero), valido);
}

void TesteUtilitarios::mascaras_data() {
  QTest::addColumn<QString>("operacao");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("esperado");
  QTest::newRow("PIS de dez dígitos") << "PIS" << "1234567890" << "012.34567.89-0";
  QTest::newRow("PIS em branco") << "PIS" << "   " << "";
  QTest::newRow("PIS já formatado") << "PIS" << " 120.12345.67-2 " << "120.12345.67-2";
  QTest::newRow("CNPJ curto") << "CNPJ" << "12345" << "00.000.000/0123-45";
  QTest::newRow("CNPJ já formatado") << "CNPJ" << "11.222.333/0001-81" << "11.222.333/0001-81";
  QTest::newRow("máscara CNPJ") << "mascara:CNPJ" << "11222333000181" << "11.222.333/0001-81";
  QTest::newRow("máscara PIS") << "mascara:PIS" << "12345678901" << "123.45678.90-1";
  QTest::newRow("máscara com poucos dígitos") << "mascara:CNPJ" << "123" << "12.3";
  QTest::newRow("máscara de outro tipo") << "mascara:CEI" << "123" << "123";
}

void TesteUtilitarios::mascaras() {
  QFETCH(QString, operacao);
  QFETCH(QString, texto);
  QFETCH(QString, esperado);
  if (operacao == QLatin1String("PIS"))
    QCOMPARE(U::FormatarPIS(texto), esperado);
  else if (operacao == QLatin1String("CNPJ"))
    QCOMPARE(U::FormatarCNPJ(texto), esperado);
  else
    QCOMPARE(U::AplicarMascara(texto, operacao.mid(8)), esperado);
}

void TesteUtilitarios::digitoModulo11_data() {
  QTest::addColumn<QString>("digitos");
  QTest::addColumn<int>("digito");
  QTest::newRow("00000000001") << "00000000001" << 9;
  QTest::newRow("10000000000") << "10000000000" << 7;
  QTest::newRow("12345678901") << "12345678901" << 0;
  QTest::newRow("resto 0") << "00000000000" << 0;
  QTest::newRow("pesos recomeçam") << "1000000000" << 8; // weight 3 on the tenth digit from the right
}

void TesteUtilitarios::digitoModulo11() {
  QFETCH(QString, digitos);
  QFETCH(int, digito);
  QCOMPARE(U::DigitoModulo11(digitos), Modulo11Arrecadacao(digitos.toStdString()));
  QCOMPARE(U::DigitoModulo11(digitos), digito);
}

// ====================================================================== bar code

void TesteUtilitarios::codigoBarras_data() {
  QTest::addColumn<qint64>("inscricao");
  QTest::addColumn<QDate>("pagamento");
  QTest::addColumn<double>("valor");
  QTest::addColumn<QString>("centavos");
  QTest::newRow("CNPJ") << qint64(11222333000181LL) << QDate(2010, 3, 15) << 1234.56 << "00000123456";
  QTest::newRow("CEI") << qint64(123456789010LL) << QDate(2012, 12, 31) << 0.01 << "00000000001";
  QTest::newRow("0,29 arredonda") << qint64(12345678000195LL) << QDate(2000, 2, 29) << 0.29 << "00000000029";
  QTest::newRow("maior valor") << qint64(1) << QDate(2020, 1, 9) << 999999999.99 << "99999999999";
}

void TesteUtilitarios::codigoBarras() {
  QFETCH(qint64, inscricao);
  QFETCH(QDate, pagamento);
  QFETCH(double, valor);
  QFETCH(QString, centavos);
  const QDateTime instante = ProximoInstante();
  FixarRelogio(instante);
  const QString c = U::CodigoBarras(inscricao, Datas::DeQDate(pagamento), valor);
  QCOMPARE(c.size(), 44);
  QVERIFY(U::SomenteNumeros(c));
  QCOMPARE(c.left(3), QStringLiteral("858"));
  QCOMPARE(c.mid(4, 11), centavos);
  QCOMPARE(c.mid(15, 4), QStringLiteral("0239"));
  QCOMPARE(c.mid(19, 8), pagamento.toString(QStringLiteral("yyyyMMdd")));
  QCOMPARE(c.mid(27), IdentificadorEsperado(instante, inscricao));
  QCOMPARE(c.mid(3, 1).toInt(), U::DigitoModulo11(c.left(3) + c.mid(4)));
  QCOMPARE(c.mid(3, 1).toInt(), DigitoGeralArrecadacao(c.toStdString()));
  QCOMPARE(U::LinhaDigitavel(c), QString::fromStdString(LinhaArrecadacao(c.toStdString())));
}

void TesteUtilitarios::linhaDigitavel_data() {
  QTest::addColumn<QString>("codigo");
  QTest::newRow("exemplo") << "85800000001234502392004010100140000523456782";
  QTest::newRow("noves") << QString(44, QLatin1Char('9'));
  QTest::newRow("zeros") << QString(44, QLatin1Char('0'));
  QTest::newRow("qualquer") << "85890000012345602392010031507409999000000012";
}

void TesteUtilitarios::linhaDigitavel() {
  QFETCH(QString, codigo);
  const QString linha = U::LinhaDigitavel(codigo);
  QCOMPARE(linha.size(), 48);
  QCOMPARE(linha, QString::fromStdString(LinhaArrecadacao(codigo.toStdString())));
  QCOMPARE(U::DigitosLinha(codigo), QString(linha[11]) + linha[23] + linha[35] + linha[47]);
  QVERIFY(U::ValidarLinhaDigitavel(linha));
  QCOMPARE(U::CodigoBarrasDaLinha(linha), codigo);
  // Printed in groups of 12 the line still validates.
  const QString impressa = linha.mid(0, 12) + ' ' + linha.mid(12, 12) + ' ' + linha.mid(24, 12) + ' ' + linha.mid(36);
  QVERIFY(U::ValidarLinhaDigitavel(impressa));
  // A wrong block digit at any of the four check positions is refused.
  for (int p : {11, 23, 35, 47}) {
    QString errada = linha;
    errada[p] = QChar('0' + (errada[p].digitValue() + 1) % 10);
    QVERIFY2(!U::ValidarLinhaDigitavel(errada), qPrintable(QStringLiteral("posição %1").arg(p + 1)));
  }
  QVERIFY(!U::ValidarLinhaDigitavel(linha.left(47)));
  QCOMPARE(U::LinhaDigitavel(codigo.left(43) + QLatin1Char('X')), QString());
  QCOMPARE(U::DigitosLinha(codigo.left(43) + QLatin1Char('X')), QString());
}

void TesteUtilitarios::identificadorGuiaMesmoSegundo() {
  const QDateTime t = ProximoInstante();
  FixarRelogio(t);
  QElapsedTimer relogioReal;
  relogioReal.start();
  const QString a = U::IdentificadorGuia(12345678000195LL);
  const QString b = U::IdentificadorGuia(12345678000195LL);
  FixarRelogio(t.addMSecs(600)); // the clock moved, but not past the second already issued
  const QString c = U::IdentificadorGuia(12345678000195LL);
  QVERIFY(relogioReal.elapsed() < 500);
  QCOMPARE(a.size(), 17);
  QCOMPARE(a, IdentificadorEsperado(t, 12345678000195LL));
  QCOMPARE(b, IdentificadorEsperado(t.addSecs(1), 12345678000195LL));
  QCOMPARE(c, IdentificadorEsperado(t.addSecs(2), 12345678000195LL));
  QVERIFY(a != b && b != c);
  // Once the clock is past the last second issued, its own time is used again.
  const QDateTime depois = t.addSecs(10);
  FixarRelogio(depois);
  QCOMPARE(U::IdentificadorGuia(123456789010LL), IdentificadorEsperado(depois, 123456789010LL));
}

void TesteUtilitarios::identificadorGuiaVirada_data() {
  QTest::addColumn<QDateTime>("instante");
  QTest::addColumn<QString>("primeiro");
  QTest::addColumn<QString>("segundo");
  // Instants later than any used before (ProximoInstante stays in 2090).
  QTest::newRow("meia-noite") << QDateTime(QDate(2093, 6, 30), QTime(23, 59, 59)) << "181386399" << "182300000";
  QTest::newRow("ano novo") << QDateTime(QDate(2093, 12, 31), QTime(23, 59, 59)) << "365386399" << "001400000";
  QTest::newRow("ano bissexto") << QDateTime(QDate(2096, 12, 31), QTime(23, 59, 59)) << "366686399" << "001700000";
}

void TesteUtilitarios::identificadorGuiaVirada() {
  QFETCH(QDateTime, instante);
  QFETCH(QString, primeiro);
  QFETCH(QString, segundo);
  FixarRelogio(instante);
  const QString a = U::IdentificadorGuia(11222333000181LL);
  const QString b = U::IdentificadorGuia(11222333000181LL);
  QCOMPARE(a, primeiro + QStringLiteral("12223332"));
  QCOMPARE(b, segundo + QStringLiteral("12223332"));
}

void TesteUtilitarios::identificadorGuiaRelogioAtrasado() {
  const QDateTime t(QDate(2097, 5, 10), QTime(8, 0, 0));
  FixarRelogio(t);
  const QString a = U::IdentificadorGuia(1);
  FixarRelogio(t.addSecs(-3600)); // the clock went back an hour
  const QString b = U::IdentificadorGuia(1);
  QCOMPARE(a, IdentificadorEsperado(t, 1));
  QCOMPARE(b, IdentificadorEsperado(t.addSecs(1), 1));
}

void TesteUtilitarios::identificadorGuiaEntreThreads() {
  FixarRelogio(QDateTime(QDate(2098, 1, 1), QTime(12, 0, 0)));
  std::mutex m;
  QSet<QString> vistos;
  int total = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        const QString id = U::IdentificadorGuia(11222333000181LL);
        std::lock_guard<std::mutex> trava(m);
        vistos.insert(id);
        ++total;
      }
    });
  for (auto& t : threads) t.join();
  QCOMPARE(total, 200);
  QCOMPARE(vistos.size(), 200);
}

// ====================================================================== dates

void TesteUtilitarios::textoParaData_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("anoPrimeiro");
  QTest::addColumn<double>("esperado");
  QTest::newRow("31/02/2005") << "31/02/2005" << false << DataInvalida;
  QTest::newRow("00/00/0000") << "00/00/0000" << false << DataNula;
  QTest::newRow("vazio") << "" << false << DataNula;
  QTest::newRow("20050131 ano primeiro") << "20050131" << true << Datas::Codificar(2005, 1, 31);
  QTest::newRow("31/01/2005") << "31/01/2005" << false << Datas::Codificar(2005, 1, 31);
  QTest::newRow("29/02/2004") << "29/02/2004" << false << Datas::Codificar(2004, 2, 29);
  QTest::newRow("1/1/2005 sem zeros") << "1/1/2005" << false << DataInvalida;
  QTest::newRow("ano zero") << "01/01/0000" << false << DataInvalida;
  QTest::newRow("ano primeiro inexistente") << "20050231" << true << DataInvalida;
}

void TesteUtilitarios::textoParaData() {
  QFETCH(QString, texto);
  QFETCH(bool, anoPrimeiro);
  QFETCH(double, esperado);
  QCOMPARE(U::TextoParaData(texto, anoPrimeiro), esperado);
}

void TesteUtilitarios::dataTexto_data() {
  QTest::addColumn<double>("data");
  QTest::addColumn<int>("situacao");
  QTest::addColumn<QString>("texto");
  QTest::newRow("nula") << DataNula << 0 << "00/00/0000";
  QTest::newRow("inválida") << DataInvalida << 1 << "";
  QTest::newRow("15/06/1900") << Datas::Codificar(1900, 6, 15) << 0 << "15/06/1900";
  QTest::newRow("01/01/1900") << Datas::Codificar(1900, 1, 1) << 2 << "";
  QTest::newRow("31/12/1899") << Datas::Codificar(1899, 12, 31) << 2 << "";
  QTest::newRow("31/01/2005") << Datas::Codificar(2005, 1, 31) << 0 << "31/01/2005";
  QTest::newRow("com hora") << Datas::Codificar(2005, 1, 31, 10, 20, 30) << 0 << "31/01/2005";
}

void TesteUtilitarios::dataTexto() {
  QFETCH(double, data);
  QFETCH(int, situacao);
  QFETCH(QString, texto);
  QCOMPARE(U::SituacaoData(data), situacao);
  QCOMPARE(U::DataTexto(data), texto);
}

void TesteUtilitarios::digitosParaDataTexto_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("anoPrimeiro");
  QTest::addColumn<QString>("esperado");
  QTest::newRow("ano primeiro") << "20050131" << true << "31/01/2005";
  QTest::newRow("ano primeiro com separadores") << "2005-01-31" << true << "31/01/2005";
  QTest::newRow("dia primeiro") << "31.01.2005" << false << "31/01/2005";
  QTest::newRow("poucos dígitos") << "3112" << false << "00/00/3112";
  QTest::newRow("sem dígitos") << "abc" << false << "00/00/0000";
}

void TesteUtilitarios::digitosParaDataTexto() {
  QFETCH(QString, texto);
  QFETCH(bool, anoPrimeiro);
  QFETCH(QString, esperado);
  QCOMPARE(U::DigitosParaDataTexto(texto, anoPrimeiro), esperado);
}

void TesteUtilitarios::formatarDataArquivo_data() {
  QTest::addColumn<QString>("formato");
  QTest::addColumn<bool>("vazioSemData");
  QTest::addColumn<double>("data");
  QTest::addColumn<QString>("esperado");
  const double d = Datas::Codificar(2005, 1, 31, 10, 20, 30);
  QTest::newRow("ddmmyyyy") << "ddmmyyyy" << false << d << "31012005";
  QTest::newRow("YYYY-MM-DD") << "YYYY-MM-DD" << true << d << "2005-01-31";
  QTest::newRow("hora") << "hh:nn:ss" << false << d << "10:20:30";
  QTest::newRow("texto entre aspas") << "'D'yyyymmdd" << false << d << "D20050131";
  QTest::newRow("nula, vazio") << "yyyy-mm-dd" << true << DataNula << "";
  QTest::newRow("nula, zeros") << "ddmmyyyy" << false << DataNula << "00000000";
  QTest::newRow("dia zero") << "ddmmyyyy" << false << 0.0 << "00000000";
}

void TesteUtilitarios::formatarDataArquivo() {
  QFETCH(QString, formato);
  QFETCH(bool, vazioSemData);
  QFETCH(double, data);
  QFETCH(QString, esperado);
  QCOMPARE(U::FormatarDataArquivo(formato, vazioSemData, data), esperado);
}

void TesteUtilitarios::diferencaMeses_data() {
  QTest::addColumn<double>("a");
  QTest::addColumn<double>("b");
  QTest::addColumn<int>("meses");
  QTest::newRow("mesmo mês") << Datas::Codificar(2005, 3, 1) << Datas::Codificar(2005, 3, 31) << 0;
  QTest::newRow("virada de ano") << Datas::Codificar(2005, 3, 15) << Datas::Codificar(2004, 11, 30) << 4;
  QTest::newRow("negativa") << Datas::Codificar(2004, 11, 30) << Datas::Codificar(2005, 3, 15) << -4;
}

void TesteUtilitarios::diferencaMeses() {
  QFETCH(double, a);
  QFETCH(double, b);
  QFETCH(int, meses);
  QCOMPARE(U::DiferencaMeses(a, b), meses);
}

void TesteUtilitarios::textoVigenciaIndices_data() {
  QTest::addColumn<double>("edital");
  QTest::addColumn<QString>("curta");
  QTest::addColumn<QString>("longa");
  QTest::newRow("março de 2010") << Datas::Codificar(2010, 3, 22) << "10/03/2010 à 09/04/2010"
                                 << "(entre 10/03/2010 e 09/04/2010)";
  QTest::newRow("dezembro") << Datas::Codificar(2010, 12, 1) << "10/12/2010 à 09/01/2011"
                            << "(entre 10/12/2010 e 09/01/2011)";
}

void TesteUtilitarios::textoVigenciaIndices() {
  QFETCH(double, edital);
  QFETCH(QString, curta);
  QFETCH(QString, longa);
  const TDateTime anterior = DataEdital;
  DataEdital = edital;
  const QString c = U::TextoVigenciaIndices(true);
  const QString l = U::TextoVigenciaIndices(false);
  DataEdital = anterior;
  QCOMPARE(c, curta);
  QCOMPARE(l, longa);
}

void TesteUtilitarios::validarCampoData_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("codigoVazio");
  QTest::addColumn<bool>("esperado");
  QTest::newRow("data válida") << "31/01/2005" << "0100" << true;
  QTest::newRow("data inexistente") << "31/02/2005" << "0100" << false;
  QTest::newRow("vazio sem código") << "  /  /    " << "" << true;
  QTest::newRow("vazio com código") << "  /  /    " << "0100" << false;
}

void TesteUtilitarios::validarCampoData() {
  QFETCH(QString, texto);
  QFETCH(QString, codigoVazio);
  QFETCH(bool, esperado);
  TApresentadorRoteiro apresentador;
  DefinirApresentador(&apresentador);
  const bool r = Utilitarios.ValidarCampoData(texto, QStringLiteral("FE"), codigoVazio, QStringLiteral("0212"));
  DefinirApresentador(nullptr);
  QCOMPARE(r, esperado);
  QCOMPARE(apresentador.Mostrados.size(), size_t(esperado ? 0 : 1));
  if (!esperado) {
    QCOMPARE(apresentador.Ultimo()->tipo, TTipoDialogo::Erro);
    QCOMPARE(apresentador.Ultimo()->botoes, TBotoes(mbOK));
  }
}

// ====================================================================== system helpers

void TesteUtilitarios::filtrarTeclaNumerica_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("esperado");
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::Key_Backspace);
  QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::Key_Tab);
  QTest::newRow("0") << int(Qt::Key_0) << int('0');
  QTest::newRow("9") << int(Qt::Key_9) << int('9');
  QTest::newRow("A") << int(Qt::Key_A) << 0;
  QTest::newRow("vírgula") << int(Qt::Key_Comma) << 0;
  QTest::newRow("enter") << int(Qt::Key_Return) << 0;
}

void TesteUtilitarios::filtrarTeclaNumerica() {
  QFETCH(int, tecla);
  QFETCH(int, esperado);
  QCOMPARE(U::FiltrarTeclaNumerica(tecla), esperado);
}

void TesteUtilitarios::apagarArquivosPasta() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QDir d(dir.path());
  QVERIFY(d.mkdir(QStringLiteral("sub")));
  for (const QString& nome : {QStringLiteral("a.txt"), QStringLiteral(".oculto"), QStringLiteral("sub/b.txt")}) {
    QFile f(d.filePath(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  U::ApagarArquivosPasta(dir.path());
  QVERIFY(d.entryList(QDir::Files | QDir::Hidden).isEmpty());
  QVERIFY(QFile::exists(d.filePath(QStringLiteral("sub/b.txt"))));
  U::ApagarArquivosPasta(d.filePath(QStringLiteral("não existe"))); // nothing to do, no failure
}

QTEST_GUILESS_MAIN(TesteUtilitarios)
#include "test_utilitarios.moc"
