// vorn-cli deposito-complemento: the figures of one month's deposit as text and JSON, a missing
// index (0372, non-zero exit) and bad arguments.
#include "apoio.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Parses stdout as one JSON object. Text that is not an object yields an empty QJsonObject, whose
// values read as 0 or null, so the comparisons then fail.
QJsonObject Objeto(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()).object(); }

} // namespace

// Each slot runs deposito-complemento with a leading 1, an option date, a month and an amount.
class TesteCliComplemento : public QObject {
  Q_OBJECT
private slots:
  void Json_data() {
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("convertido");
    QTest::addColumn<double>("fator");
    QTest::addColumn<double>("deposito");
    // 1000 at 8 %, option after 09/1971, edital 01/12/2026.
    QTest::newRow("due in the edital month") << "11/2026" << 80.0 << 80.0 << 0.0025 << 80.20;
    // With fator 0 the deposit equals the converted 80.
    QTest::newRow("due after the edital month") << "12/2026" << 80.0 << 80.0 << 0.0 << 80.00;
  }
  void Json() {
    QFETCH(QString, competencia);
    QFETCH(double, base);
    QFETCH(double, convertido);
    QFETCH(double, fator);
    QFETCH(double, deposito);
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("deposito-complemento"),
                                 QStringLiteral("1"), QStringLiteral("10/01/2000"), competencia,
                                 QStringLiteral("1000,00"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = Objeto(r);
    QCOMPARE(o.value(QStringLiteral("deposito_base")).toDouble(), base);
    QCOMPARE(o.value(QStringLiteral("deposito_convertido")).toDouble(), convertido);
    QCOMPARE(o.value(QStringLiteral("fator")).toDouble(), fator);
    QCOMPARE(o.value(QStringLiteral("deposito")).toDouble(), deposito);
    // Both rows share the same edital date, whatever the month.
    QCOMPARE(o.value(QStringLiteral("edital")).toString(), QStringLiteral("01/12/2026"));
  }

  void Texto() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("deposito-complemento"),
                                 QStringLiteral("1"), QStringLiteral("10/01/2000"), QStringLiteral("06/1994"),
                                 QStringLiteral("1000,00")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // For 06/1994 the figure before conversion is still 80,00 but the converted one is 0,02,
    // unlike the 2026 rows where the two match; the text output uses a decimal comma.
    QVERIFY2(r.saida.contains(QStringLiteral("depósito antes da conversão 80,00")), qPrintable(r.saida));
    QVERIFY2(r.saida.contains(QStringLiteral("depósito convertido 0,02")), qPrintable(r.saida));
    QVERIFY2(r.saida.contains(QStringLiteral("edital 01/12/2026")), qPrintable(r.saida));
  }

  // A missing JAM row: the figures reached, no deposit, 0372 and exit 1.
  void IndiceAusente() {
    TPastaTeste p;
    // Removing the 2005-04-01 row leaves no index for the 04/2005 month asked for below.
    p.Executar(QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2005-04-01'"));
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"),
                                 QStringLiteral("deposito-complemento"), QStringLiteral("1"),
                                 QStringLiteral("10/01/2000"), QStringLiteral("04/2005"), QStringLiteral("1500")});
    QCOMPARE(r.codigo, 1);
    const QJsonObject o = Objeto(r);
    // 1500 × 8 % = 120 is still reported before and after conversion, even though the deposit
    // cannot be completed.
    QCOMPARE(o.value(QStringLiteral("deposito_base")).toDouble(), 120.0);
    QCOMPARE(o.value(QStringLiteral("deposito_convertido")).toDouble(), 120.0);
    QVERIFY(o.value(QStringLiteral("deposito")).isNull());
    QCOMPARE(o.value(QStringLiteral("codigo")).toString(), QStringLiteral("0372"));
    // stderr names both the code and the month whose index is missing.
    QVERIFY2(r.erros.contains(QStringLiteral("0372 - ")) && r.erros.contains(QStringLiteral("04/2005")), qPrintable(r.erros));
  }

  void ArgumentosInvalidos_data() {
    QTest::addColumn<QStringList>("argumentos");
    // Each row is bad in one argument: a missing amount, 31/02, month 13, or a point instead of a
    // decimal comma. All must give exit 2 and the usage line.
    QTest::newRow("missing amount") << QStringList{"1", "10/01/2000", "11/2026"};
    QTest::newRow("bad option date") << QStringList{"1", "31/02/2000", "11/2026", "10,00"};
    QTest::newRow("month 13") << QStringList{"1", "10/01/2000", "13/2026", "10,00"};
    QTest::newRow("amount with a point") << QStringList{"1", "10/01/2000", "11/2026", "10.00"};
  }
  void ArgumentosInvalidos() {
    QFETCH(QStringList, argumentos);
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    const TSaidaCli r =
        RodarCli(QStringList{QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("deposito-complemento")} + argumentos);
    QCOMPARE(r.codigo, 2);
    QVERIFY(r.erros.contains(QStringLiteral("uso: vorn-cli deposito-complemento")));
  }
};

// Runs the slots on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TesteCliComplemento)
#include "test_cli_complemento.moc"
