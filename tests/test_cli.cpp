// vorn-cli as a user runs it: versao, criar-pasta, a folder without "QELM.ini".
#include "apoio.h"
#include <QtTest>

class TesteCli : public QObject {
  Q_OBJECT
private slots:
  void Versao() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^3\\.3\\.9  - \\d\\d/\\d\\d/\\d{4}\\n$")).match(r.saida).hasMatch(), qPrintable(r.saida));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("versao")});
    QVERIFY(r.saida.startsWith(QStringLiteral("{\"versao\": \"3.3.9  - ")));
  }

  void SemQelmIniNaoTocaNada() {
    QTemporaryDir dir;
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), dir.path(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("Arquivo QELM.ini não existente.")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void CriarPasta() {
    QTemporaryDir dir;
    const QString nova = dir.filePath(QStringLiteral("escritorio"));
    TSaidaCli r = RodarCli({QStringLiteral("criar-pasta"), nova});
    QCOMPARE(r.codigo, 0);
    QVERIFY(QFile::exists(nova + QStringLiteral("/BD/VORN.FDB")));
    QVERIFY(QFile::exists(nova + QStringLiteral("/QELM.ini")));
    r = RodarCli({QStringLiteral("--pasta"), nova, QStringLiteral("versao")});
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.saida.startsWith(QStringLiteral("3.3.9")));
    // An existing folder is never overwritten.
    r = RodarCli({QStringLiteral("criar-pasta"), nova});
    QCOMPARE(r.codigo, 1);
  }

  void Uso() {
    QCOMPARE(RodarCli({}).codigo, 2);
    QCOMPARE(RodarCli({QStringLiteral("nada")}).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteCli)
#include "test_cli.moc"
