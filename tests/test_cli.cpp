// vorn-cli as a user runs it: versao, criar-pasta, a folder without "QELM.ini".
#include "apoio.h"
#include <QProcess>
#include <QtTest>

namespace {
struct TSaida {
  int codigo;
  QString saida, erros;
};
TSaida Rodar(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), args);
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

class TesteCli : public QObject {
  Q_OBJECT
private slots:
  void Versao() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TSaida r = Rodar({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^3\\.3\\.9  - \\d\\d/\\d\\d/\\d{4}\\n$")).match(r.saida).hasMatch(), qPrintable(r.saida));
    r = Rodar({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("versao")});
    QVERIFY(r.saida.startsWith(QStringLiteral("{\"versao\": \"3.3.9  - ")));
  }

  void SemQelmIniNaoTocaNada() {
    QTemporaryDir dir;
    TSaida r = Rodar({QStringLiteral("--pasta"), dir.path(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("Arquivo QELM.ini não existente.")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void CriarPasta() {
    QTemporaryDir dir;
    const QString nova = dir.filePath(QStringLiteral("escritorio"));
    TSaida r = Rodar({QStringLiteral("criar-pasta"), nova});
    QCOMPARE(r.codigo, 0);
    QVERIFY(QFile::exists(nova + QStringLiteral("/BD/VORN.FDB")));
    QVERIFY(QFile::exists(nova + QStringLiteral("/QELM.ini")));
    r = Rodar({QStringLiteral("--pasta"), nova, QStringLiteral("versao")});
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.saida.startsWith(QStringLiteral("3.3.9")));
    // An existing folder is never overwritten.
    r = Rodar({QStringLiteral("criar-pasta"), nova});
    QCOMPARE(r.codigo, 1);
  }

  void Uso() {
    QCOMPARE(Rodar({}).codigo, 2);
    QCOMPARE(Rodar({QStringLiteral("nada")}).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteCli)
#include "test_cli.moc"
