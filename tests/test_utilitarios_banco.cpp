// Utilities that read the database: system version, business days, validity of the index
// tables, server date and time, file identifier, and the catalog text of a date field error.
#include "apoio.h"
#include "unExcecoes.h"
#include "unInicializacao.h"
#include "unUtilitarios.h"
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <memory>

class TesteUtilitariosBanco : public QObject {
  Q_OBJECT

private slots:
  // One test folder serves every slot: it is built before the first and dropped after the last, so
  // a slot that adds rows either deletes them or checks before inserting, as versaoSistema and
  // ehDiaUtil do.
  void initTestCase() { FPasta = std::make_unique<TPastaTeste>(); }
  void cleanupTestCase() { FPasta.reset(); }
  // The presenter keeps the dialogs shown; clearing it before each slot lets
  // validarCampoDataMostraCatalogo take its own dialog as the last one.
  void init() { FPasta->Apresentador.Limpar(); }

  void versaoSistema();
  void ehDiaUtil_data();
  void ehDiaUtil();
  void dataNaVigenciaIndices_data();
  void dataNaVigenciaIndices();
  void dataServidor();
  void identificadorArquivo();
  void validarCampoDataMostraCatalogo();
  void identificadorGuiaNaTransacaoDoChamador();
  void identificadorGuiaEntreProcessos();
  void sqlDataRecusaDataInvalida_data();
  void sqlDataRecusaDataInvalida();

private:
  std::unique_ptr<TPastaTeste> FPasta;
};

void TesteUtilitariosBanco::versaoSistema() {
  // Without the date the version text ends in a space; with it, two spaces and a dash come before
  // the date in day/month/year.
  QCOMPARE(Utilitarios.VersaoSistema(false), QStringLiteral("3.3.9 "));
  QCOMPARE(Utilitarios.VersaoSistema(true), QStringLiteral("3.3.9  - 19/02/2018"));
  // Once this row is in the table the function reports 3.4.0 and 02/01/2020, so the text is read
  // from the table; the row is deleted afterwards because later slots share the folder.
  FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                                  "VALUES ('3.4.0', DATE '2020-01-02')"));
  QCOMPARE(Utilitarios.VersaoSistema(true), QStringLiteral("3.4.0  - 02/01/2020"));
  FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '3.4.0'"));
}

void TesteUtilitariosBanco::ehDiaUtil_data() {
  QTest::addColumn<double>("data");
  QTest::addColumn<bool>("util");
  // Only 2010-03-10 is in the business-day table. The same day at 15:30 must still count, so the
  // time part is ignored; the Saturday and the null date are not found.
  QTest::newRow("dia útil") << Datas::Codificar(2010, 3, 10) << true;
  QTest::newRow("dia útil com hora") << Datas::Codificar(2010, 3, 10, 15, 30, 0) << true;
  QTest::newRow("sábado") << Datas::Codificar(2010, 3, 13) << false;
  QTest::newRow("data nula") << DataNula << false;
}

void TesteUtilitariosBanco::ehDiaUtil() {
  QFETCH(double, data);
  QFETCH(bool, util);
  // The row is inserted only when absent, since the shared folder keeps it from one data row to
  // the next.
  if (FPasta->Contar(QStringLiteral("SELECT DT_UTIL FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = DATE '2010-03-10'")) == 0)
    FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (DATE '2010-03-10')"));
  QCOMPARE(Utilitarios.EhDiaUtil(data), util);
}

void TesteUtilitariosBanco::dataNaVigenciaIndices_data() {
  QTest::addColumn<bool>("comTabela");
  QTest::addColumn<double>("pagamento");
  QTest::addColumn<bool>("vigente");
  // With edital 01/03 and collection 22/03 in the table, payments from 10/03 through 09/04 are in
  // force, while 09/03 and 10/04 fall just outside.
  QTest::newRow("tabela vazia") << false << Datas::Codificar(2010, 3, 15) << false;
  QTest::newRow("dia 9 do mês") << true << Datas::Codificar(2010, 3, 9) << false;
  QTest::newRow("dia 10 do mês") << true << Datas::Codificar(2010, 3, 10) << true;
  QTest::newRow("dia 9 do mês seguinte") << true << Datas::Codificar(2010, 4, 9) << true;
  QTest::newRow("dia 10 do mês seguinte") << true << Datas::Codificar(2010, 4, 10) << false;
}

void TesteUtilitariosBanco::dataNaVigenciaIndices() {
  QFETCH(bool, comTabela);
  QFETCH(double, pagamento);
  QFETCH(bool, vigente);
  // The table is emptied on every row, so the empty-table row finds no period whatever an earlier
  // row inserted.
  FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
  if (comTabela)
    FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                                    "VALUES (DATE '2010-03-01', DATE '2010-03-22')"));
  QCOMPARE(Utilitarios.DataNaVigenciaIndices(pagamento), vigente);
}

void TesteUtilitariosBanco::dataServidor() {
  const TDateTime antes = Datas::Agora();
  const TDateTime comHora = Utilitarios.DataServidor(true);
  const TDateTime semHora = Utilitarios.DataServidor(false);
  const TDateTime depois = Datas::Agora();
  // A minute is 1/1440 of a day in the day-count TDateTime; it is the slack allowed between the
  // server clock and the local one.
  const double minuto = 1.0 / 1440;
  QVERIFY2(comHora >= antes - minuto && comHora <= depois + minuto, qPrintable(QString::number(comHora, 'f', 8)));
  // Without the hour the value has no fraction. It may be the day of antes or the one after, in
  // case midnight passes during the calls.
  QCOMPARE(semHora, std::trunc(semHora));
  QVERIFY(semHora >= std::trunc(antes) && semHora <= std::trunc(depois) + 1);
}

void TesteUtilitariosBanco::identificadorArquivo() {
  const QString id = Utilitarios.IdentificadorArquivo(QStringLiteral("ABC"));
  // The identifier for "ABC" has 30 characters, all digits.
  QCOMPARE(id.size(), 30);
  QVERIFY(TUtilitarios::SomenteNumeros(id));
  QCOMPARE(id.right(13), QStringLiteral("0000000000198"));
  // The first 17 digits are a local timestamp from year to millisecond, read back and required
  // within two minutes of now; the last 13 are fixed for this input.
  const QDateTime lido = QDateTime::fromString(id.left(17), QStringLiteral("yyyyMMddHHmmsszzz"));
  QVERIFY2(lido.isValid(), qPrintable(id));
  QVERIFY(std::abs(lido.secsTo(QDateTime::currentDateTime())) < 120);
}

void TesteUtilitariosBanco::validarCampoDataMostraCatalogo() {
  // 31/02/2005 is not a real date, so the check fails. The error shown joins FE and 0212 before
  // the catalog text, and 0100 does not appear in it.
  QVERIFY(!Utilitarios.ValidarCampoData(QStringLiteral("31/02/2005"), QStringLiteral("FE"), QStringLiteral("0100"),
                                        QStringLiteral("0212")));
  const TDialogoRegistrado* d = FPasta->Apresentador.Ultimo();
  QVERIFY(d);
  QCOMPARE(d->texto, QStringLiteral("FE0212 - Data inválida ou não informada."));
  QCOMPARE(d->tipo, TTipoDialogo::Erro);
  QCOMPARE(d->botoes, TBotoes(mbOK));
}

namespace {
// The guide clock the child processes read: the same second for both, as two closings started
// within one second of each other would.
const QDateTime InstanteFixo(QDate(2031, 7, 1), QTime(9, 30, 0));
const qint64 Empresas[] = {Q_INT64_C(11222333000181), Q_INT64_C(11444777000161), Q_INT64_C(60394348000132),
                           Q_INT64_C(44555666000102), Q_INT64_C(123456789010)};

// Child mode: opens the folder named in VORN_EMITIR_GUIAS and, for each of five companies,
// issues a guide identifier in a transaction of its own, printing each.
int EmitirGuias() {
  // The folder comes from the environment the parent set; exit code 3 tells the parent the
  // database did not open.
  DefinirPastaPrograma(qEnvironmentVariable("VORN_EMITIR_GUIAS"));
  if (!AbrirBanco()) return 3;
  // With the clock pinned, all five guides ask for the same second, so any difference between them
  // comes from the stored control and not from time passing.
  TUtilitarios::Relogio = [] { return InstanteFixo; };
  QTextStream saida(stdout);
  for (qint64 empresa : Empresas) {
    // Each identifier is committed in its own transaction, so the second process sees the control
    // the first one left.
    TEscopoTransacao t(*Sessao);
    saida << TUtilitarios::IdentificadorGuia(empresa) << "\n";
    t.Confirmar();
  }
  FecharBanco();
  return 0;
}
} // namespace

// The identifier is read and advanced in the caller's transaction: a rollback gives the control
// back with it; a commit keeps it; the next one is one second later, never the same.
void TesteUtilitariosBanco::identificadorGuiaNaTransacaoDoChamador() {
  // The clock reads 700 ms past 08:00:00, and the expected identifiers use 08:00:00, so the
  // milliseconds are dropped.
  TUtilitarios::Relogio = [] { return QDateTime(QDate(2032, 1, 5), QTime(8, 0, 0, 700)); };
  const QString controle = QStringLiteral("SELECT NU_ULTIMO_INSTANTE_GUIA FROM SFGTBG23_CONTROLE_GUIA");
  // The control is read before the run so the check after the rollback can compare against it.
  const QString antes = FPasta->Valor(controle);
  Sessao->IniciarTransacao();
  const QString a = TUtilitarios::IdentificadorGuia(Empresas[0]);
  // The call works inside the caller's transaction and leaves it open instead of committing.
  QVERIFY(Sessao->EmTransacao());
  Sessao->DesfazerTransacao();
  QCOMPARE(FPasta->Valor(controle), antes);
  const QString b = TUtilitarios::IdentificadorGuia(Empresas[0]);
  // With no transaction open, the call commits its own and leaves none behind.
  QVERIFY(!Sessao->EmTransacao());
  const QString c = TUtilitarios::IdentificadorGuia(Empresas[0]);
  const QDateTime t(QDate(2032, 1, 5), QTime(8, 0, 0));
  QCOMPARE(a, TUtilitarios::IdentificadorGuiaDoInstante(t, Empresas[0]));
  // Although the control was rolled back, b is one second after a and c one after b, and the
  // control ends at the seconds of t plus two.
  QCOMPARE(b, TUtilitarios::IdentificadorGuiaDoInstante(t.addSecs(1), Empresas[0]));
  QCOMPARE(c, TUtilitarios::IdentificadorGuiaDoInstante(t.addSecs(2), Empresas[0]));
  QCOMPARE(FPasta->Valor(controle), QString::number(t.addSecs(2).toSecsSinceEpoch()));
  // The real clock is put back so later slots do not inherit the fixed instant.
  TUtilitarios::Relogio = [] { return QDateTime::currentDateTime(); };
}

// Two processes one after the other on the same database, each issuing identifiers for five
// companies while the clock reads the same second: all ten differ and keep increasing.
void TesteUtilitariosBanco::identificadorGuiaEntreProcessos() {
  // The two children use this folder of its own in turn, with SQL logging off.
  TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
  QStringList todos;
  for (int processo = 0; processo < 2; ++processo) {
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VORN_EMITIR_GUIAS"), pasta.Pasta());
    filho.setProcessEnvironment(ambiente);
    // The child is this same program: the environment variable sends main to EmitirGuias instead
    // of the tests.
    filho.start(QCoreApplication::applicationFilePath(), {});
    // Each child has at most a minute, must exit with 0 and must print exactly five lines.
    QVERIFY(filho.waitForFinished(60000));
    QCOMPARE(filho.exitCode(), 0);
    const QStringList linhas = QString::fromUtf8(filho.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 5);
    todos += linhas;
  }
  for (int i = 0; i < todos.size(); ++i) {
    // Every identifier has 17 characters.
    QCOMPARE(todos[i].size(), 17);
    // Day, year digit and seconds of the day: strictly increasing from one to the next.
    if (i > 0) QVERIFY2(todos[i].left(9) > todos[i - 1].left(9), qPrintable(todos.join(QLatin1Char(' '))));
  }
  // The first of the ten uses the fixed second and the tenth that second plus nine, so each guide
  // took the second after the last one stored, across both processes.
  QCOMPARE(todos.first(), TUtilitarios::IdentificadorGuiaDoInstante(InstanteFixo, Empresas[0]));
  QCOMPARE(todos.last(), TUtilitarios::IdentificadorGuiaDoInstante(InstanteFixo.addSecs(9), Empresas[4]));
}

// A date that is not real never reaches the database: SQLData raises a conversion error.
void TesteUtilitariosBanco::sqlDataRecusaDataInvalida_data() {
  QTest::addColumn<double>("data");
  QTest::addColumn<bool>("aceita");
  QTest::addColumn<QString>("literal");
  // Only the null date becomes NULL. Dates from year 1 to 9999 are quoted as yyyy-mm-dd, leap day
  // included.
  QTest::newRow("nula") << DataNula << true << "NULL";
  QTest::newRow("valida") << Datas::Codificar(2024, 2, 29) << true << "'2024-02-29'";
  QTest::newRow("ano 1") << Datas::Codificar(1, 1, 1) << true << "'0001-01-01'";
  QTest::newRow("ano 9999") << Datas::Codificar(9999, 12, 31) << true << "'9999-12-31'";
  QTest::newRow("invalida") << DataInvalida << false << "";
  // One day past 9999-12-31, a far number, NaN and the invalid-date value must all throw
  // EConversao.
  QTest::newRow("depois de 9999") << Datas::Codificar(9999, 12, 31) + 1 << false << "";
  QTest::newRow("muito longe") << 1e7 << false << "";
  QTest::newRow("nao numero") << std::nan("") << false << "";
}

void TesteUtilitariosBanco::sqlDataRecusaDataInvalida() {
  QFETCH(double, data);
  QFETCH(bool, aceita);
  QFETCH(QString, literal);
  if (aceita) {
    QCOMPARE(TUtilitarios::SQLData(data, true), literal);
    return;
  }
  // A rejected date must throw whichever value the second argument takes.
  QVERIFY_THROWS_EXCEPTION(EConversao, TUtilitarios::SQLData(data, true));
  QVERIFY_THROWS_EXCEPTION(EConversao, TUtilitarios::SQLData(data, false));
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // When started by identificadorGuiaEntreProcessos, the program only issues guides and exits with
  // their code; otherwise it runs the tests.
  if (qEnvironmentVariableIsSet("VORN_EMITIR_GUIAS")) return EmitirGuias();
  TesteUtilitariosBanco teste;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&teste, argc, argv);
}
#include "test_utilitarios_banco.moc"
