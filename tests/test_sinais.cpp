// SIGTERM, SIGINT and SIGHUP end vorn cleanly, on the first-use screen and on the main window:
// within 3 s, exit code 128 + the signal, the database detached and usable by the next process.
// A signal makes the CLI's next statement raise, so its open work is rolled back (the CLI run
// itself is in test_cli_simular).
#include "apoio.h"
#include "unFBUtils.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include "unTravaPasta.h"
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

// Waits until the vorn on the folder answers on its local socket (its window is up).
bool EsperarJanela(QProcess& p, const QString& pasta) {
  QDeadlineTimer prazo(60000);
  while (!prazo.hasExpired() && p.state() != QProcess::NotRunning) {
    if (TTravaPasta::PedirJanela(pasta, 1000)) return true;
    QTest::qWait(100);
  }
  return false;
}

} // namespace

class TesteSinais : public QObject {
  Q_OBJECT
private slots:
  // In the process: after a signal the next statement raises, and the work of the open
  // transaction is gone after the database is closed and opened again.
  void TrabalhoAbertoDesfeito() {
    TPastaTeste p;
    Sinais::Instalar();
    Sinais::InterromperBanco(true);
    Sessao->IniciarTransacao();
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000008, 'NOME')"));
    ::kill(::getpid(), SIGTERM);
    QTRY_COMPARE(Sinais::Recebido(), int(SIGTERM));
    QVERIFY_THROWS_EXCEPTION(EInterrompido,
                             p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000016, 'NOME')")));
    QVERIFY_THROWS_EXCEPTION(EInterrompido, p.Valor(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    p.Fechar();
    Sinais::Desinstalar();
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 0);
  }

  // The handlers are ours after the engine attached (it installs its own for SIGINT and SIGTERM).
  void TratadoresDepoisDoMotor() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    Sinais::Instalar();
    QVERIFY(p.Abrir());
    struct sigaction atual {};
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
      QVERIFY(::sigaction(s, nullptr, &atual) == 0);
      QVERIFY2(atual.sa_handler != SIG_DFL && atual.sa_handler != SIG_IGN, qPrintable(QString::number(s)));
    }
    struct sigaction nosso {};
    ::sigaction(SIGHUP, nullptr, &nosso); // the engine leaves SIGHUP alone
    ::sigaction(SIGTERM, nullptr, &atual);
    QVERIFY(atual.sa_handler == nosso.sa_handler);
    Sinais::Desinstalar();
  }

  // A process started from the programme does not inherit the blocked signals.
  void FilhoSemSinaisBloqueados() {
    Sinais::Instalar();
    auto bloqueados = [](bool modificador) {
      QProcess filho;
      if (modificador) filho.setChildProcessModifier(Sinais::DesbloquearNoFilho);
      filho.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("grep SigBlk /proc/self/status")});
      filho.waitForFinished(30000);
      const QByteArray linha = filho.readAllStandardOutput().trimmed();
      return linha.mid(linha.lastIndexOf('\t') + 1).toULongLong(nullptr, 16);
    };
    const quint64 nossos = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    QCOMPARE(bloqueados(true) & nossos, 0ull);
    QCOMPARE(bloqueados(false) & nossos, 0ull);
    Sinais::Desinstalar();
  }

  // vorn with its window open: on the first-use screen (empty database) and on the main window.
  void Vorn_data() {
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("empresa");
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
      QTest::addRow("primeiro uso %d", s) << s << false;
      QTest::addRow("janela principal %d", s) << s << true;
    }
  }
  void Vorn() {
    QFETCH(int, sinal);
    QFETCH(bool, empresa);
    TPastaTeste p;
    if (empresa)
      p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) "
                                "VALUES (1, 11222333000181, 'R')"));
    p.Fechar();
    QProcess vorn;
    vorn.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn"), {QStringLiteral("--pasta"), p.Pasta()});
    QVERIFY(EsperarJanela(vorn, p.Pasta()));
    ::kill(static_cast<pid_t>(vorn.processId()), sinal);
    QVERIFY(vorn.waitForFinished(3000));
    QCOMPARE(vorn.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vorn.exitCode(), 128 + sinal);
    // The database is intact and free for the next process.
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), empresa ? 1 : 0);
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
  }
};

QTEST_GUILESS_MAIN(TesteSinais)
#include "test_sinais.moc"
