// scripts/instalar-dependencias.sh on a machine with or without sudo, run as root or as a user,
// with the Debian tools replaced by small stand-ins that record what they were asked to do.
#include "apoio.h"
#include <QProcess>
#include <QtTest>

namespace {

// Writes a script and makes it executable by its owner only. A failed QVERIFY here returns from
// this helper alone, marking the test failed while the caller carries on.
void Gravar(const QString& caminho, const QByteArray& texto) {
  QFile f(caminho);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(texto);
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TesteInstalacao : public QObject {
  Q_OBJECT
private slots:
  // In each row, uid is what any call to id prints, and comSudo puts a sudo script on the PATH.
  // instalados makes dpkg-query report every package installed or missing. chamadas is the exact
  // apt-get call log (empty when apt-get must not run), and an empty mensagem means stderr is not
  // checked.
  void Dependencias_data() {
    QTest::addColumn<int>("uid");
    QTest::addColumn<bool>("comSudo");
    QTest::addColumn<bool>("instalados");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("chamadas");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("usuario sem sudo") << 1000 << false << false << 1 << QString()
                                      << QStringLiteral("Rode este script como root");
    QTest::newRow("usuario com sudo") << 1000 << true << false << 0
                                      << QStringLiteral("sudo apt-get update\nsudo apt-get install\n") << QString();
    QTest::newRow("root sem sudo") << 0 << false << false << 0 << QStringLiteral("apt-get update\napt-get install\n")
                                   << QString();
    QTest::newRow("nada faltando, sem sudo") << 1000 << false << true << 0 << QString() << QString();
  }
  void Dependencias() {
    QFETCH(int, uid);
    QFETCH(bool, comSudo);
    QFETCH(bool, instalados);
    QFETCH(int, codigo);
    QFETCH(QString, chamadas);
    QFETCH(QString, mensagem);
    // The directory is the whole PATH and also holds the call log, so the script under test can
    // only find grep, dirname and cat, plus the scripts written below.
    QTemporaryDir bin;
    const QString registro = bin.filePath(QStringLiteral("chamadas"));
    // Only these commands are on the PATH: no sudo unless the row has one.
    for (const char* ferramenta : {"grep", "dirname", "cat"})
      QVERIFY(QFile::link(QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)), bin.filePath(QString::fromLatin1(ferramenta))));
    // The row's uid is echoed as the only output of id, so root is just uid 0 here.
    Gravar(bin.filePath(QStringLiteral("id")), "#!/bin/sh\necho " + QByteArray::number(uid) + "\n");
    // Either prints the installed status text or exits 1, so every package the script asks about
    // looks present, or every one looks absent.
    Gravar(bin.filePath(QStringLiteral("dpkg-query")),
           instalados ? QByteArray("#!/bin/sh\nprintf 'install ok installed'\n") : QByteArray("#!/bin/sh\nexit 1\n"));
    // Each apt-get call appends its first argument, prefixed by PREFIXO, to the log. PREFIXO is
    // empty unless the call went through the sudo script, giving lines such as "sudo apt-get
    // install".
    Gravar(bin.filePath(QStringLiteral("apt-get")), "#!/bin/sh\necho \"${PREFIXO}apt-get $1\" >> '" + registro.toUtf8() + "'\n");
    if (comSudo) Gravar(bin.filePath(QStringLiteral("sudo")), "#!/bin/sh\nPREFIXO='sudo ' exec \"$@\"\n");
    QProcess p;
    // A new QProcessEnvironment starts empty, so PATH is the only variable the script sees.
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), bin.path());
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral("/bin/bash"), {QStringLiteral(VORN_FONTES "/scripts/instalar-dependencias.sh")});
    // 30 s bound: if the script hangs, the test fails instead of blocking.
    QVERIFY(p.waitForFinished(30000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), codigo);
    QFile f(registro);
    QString feitas;
    // When apt-get never ran the log file does not exist, open fails and feitas stays empty, which
    // matches rows whose chamadas is empty.
    if (f.open(QIODevice::ReadOnly)) feitas = QString::fromUtf8(f.readAll());
    QCOMPARE(feitas, chamadas);
    // A refusal must also print the su -c alternative and say that nothing was changed.
    if (!mensagem.isEmpty()) {
      QVERIFY2(erros.contains(mensagem), qPrintable(erros));
      QVERIFY(erros.contains(QStringLiteral("su -c")));
      QVERIFY(erros.contains(QStringLiteral("Nada foi alterado.")));
    }
  }
};

QTEST_GUILESS_MAIN(TesteInstalacao)
#include "test_instalacao.moc"
