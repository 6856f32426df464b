// One process at a time on a programme folder: a second vorn brings the first one's window to
// the front and exits 0; vorn-cli says who holds the folder and exits 1, or waits with
// --esperar; a lock left by a killed process does not block; a server database takes no lock.
#include "apoio.h"
#include "uAplicacao.h"
#include "unTravaPasta.h"
#include <QLocalSocket>
#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

namespace {

const QString Vorn = QStringLiteral(VORN_PROGRAMA_BUILD "/vorn");
const QString VornCli = QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli");

// Starts vorn on the folder and waits until its window answers on the local socket.
bool AbrirVorn(QProcess& vorn, const QString& pasta) {
  vorn.start(Vorn, {QStringLiteral("--pasta"), pasta});
  QDeadlineTimer prazo(60000);
  while (!prazo.hasExpired() && vorn.state() != QProcess::NotRunning) {
    if (TTravaPasta::PedirJanela(pasta, 1000)) return true;
    QTest::qWait(100);
  }
  return false;
}

void Encerrar(QProcess& vorn) {
  ::kill(static_cast<pid_t>(vorn.processId()), SIGTERM);
  vorn.waitForFinished(10000);
}

} // namespace

class TesteGuiTravaPasta : public QObject {
  Q_OBJECT
private slots:
  // In the process: a second lock on the folder fails with our process id; a folder without
  // QELM.ini and a server database take none.
  void Trava() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TTravaPasta primeira(p.Pasta()), segunda(p.Pasta());
    QCOMPARE(primeira.Obter(), TTravaPasta::Obtida);
    QVERIFY(QFile::exists(p.Caminho(TTravaPasta::NomeArquivo())));
    QCOMPARE(segunda.Obter(), TTravaPasta::Ocupada);
    QCOMPARE(segunda.PidDono(), QCoreApplication::applicationPid());

    QTemporaryDir vazia;
    QCOMPARE(TTravaPasta(vazia.path()).Obter(), TTravaPasta::Dispensada);
    QVERIFY(QDir(vazia.path()).isEmpty());

    TPastaTeste servidor(QStringLiteral("LOGSQL=N\nBD_CAMINHO=localhost:/srv/vorn/VORN.FDB\n"), false);
    TTravaPasta a(servidor.Pasta()), b(servidor.Pasta());
    QCOMPARE(a.Obter(), TTravaPasta::Dispensada);
    QCOMPARE(b.Obter(), TTravaPasta::Dispensada);
    QVERIFY(!QFile::exists(servidor.Caminho(TTravaPasta::NomeArquivo())));
  }

  // The holder's window comes to the front when a second start asks.
  void PedidoTrazJanela() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TTravaPasta trava(p.Pasta());
    QCOMPARE(trava.Obter(), TTravaPasta::Obtida);
    QMainWindow janela;
    janela.showMinimized();
    int pedidos = 0;
    QVERIFY(trava.Escutar([&] {
      ++pedidos;
      TrazerJanelaParaFrente();
    }));
    // A real second vorn on the folder: it asks, gets the answer and exits 0.
    QProcess segundo;
    segundo.start(Vorn, {QStringLiteral("--pasta"), p.Pasta()});
    QTRY_VERIFY_WITH_TIMEOUT(segundo.state() == QProcess::NotRunning, 30000);
    QCOMPARE(segundo.exitCode(), 0);
    QCOMPARE(pedidos, 1);
    QVERIFY(!janela.isMinimized());
    QVERIFY(janela.isVisible());
  }

  // The folder as a user types it, "vorn DIR", is that folder: the start asks its holder (here
  // this process) for the window. Anything else is refused with the usage text and exit 2.
  void PastaPosicional_data() {
    QTest::addColumn<QStringList>("argumentos"); // "DIR" stands for the test folder
    QTest::addColumn<int>("codigo");
    QTest::newRow("DIR") << QStringList{QStringLiteral("DIR")} << 0;
    QTest::newRow("--pasta DIR") << QStringList{QStringLiteral("--pasta"), QStringLiteral("DIR")} << 0;
    QTest::newRow("duas pastas") << QStringList{QStringLiteral("DIR"), QStringLiteral("DIR")} << 2;
    QTest::newRow("--pasta sem pasta") << QStringList{QStringLiteral("--pasta")} << 2;
    QTest::newRow("opção desconhecida") << QStringList{QStringLiteral("--pastas"), QStringLiteral("DIR")} << 2;
  }
  void PastaPosicional() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, codigo);
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TTravaPasta trava(p.Pasta());
    QCOMPARE(trava.Obter(), TTravaPasta::Obtida);
    int pedidos = 0;
    QVERIFY(trava.Escutar([&] { ++pedidos; }));
    argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^DIR$")), p.Pasta());
    QProcess vorn;
    vorn.start(Vorn, argumentos);
    QTRY_VERIFY_WITH_TIMEOUT(vorn.state() == QProcess::NotRunning, 30000);
    QCOMPARE(vorn.exitCode(), codigo);
    QCOMPARE(pedidos, codigo == 0 ? 1 : 0);
    if (codigo == 2) QVERIFY(vorn.readAllStandardError().contains("uso: vorn"));
  }

  // Two real vorn on one folder, and vorn-cli beside them.
  void SegundoInicio() {
    TPastaTeste p;
    p.Fechar();
    QProcess primeiro;
    QVERIFY(AbrirVorn(primeiro, p.Pasta()));
    // The second start hands over to the first (it answered) and exits 0.
    QProcess segundo;
    segundo.start(Vorn, {QStringLiteral("--pasta"), p.Pasta()});
    QVERIFY(segundo.waitForFinished(30000));
    QCOMPARE(segundo.exitCode(), 0);
    QCOMPARE(primeiro.state(), QProcess::Running);
    // vorn-cli: plain words, the holder's process id, exit 1.
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QCOMPARE(r.saida, QString());
    QVERIFY2(r.erros.contains(QStringLiteral("está aberta em outro processo do VORN (processo %1)").arg(primeiro.processId())),
             qPrintable(r.erros));
    QVERIFY(!r.erros.contains(QStringLiteral("banco de dados")));
    // --esperar 5: succeeds once the window is closed within that time.
    QProcess cli;
    cli.start(VornCli, {QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--esperar"), QStringLiteral("5"), QStringLiteral("versao")});
    QByteArray erros;
    QTRY_VERIFY2_WITH_TIMEOUT((erros += cli.readAllStandardError()).contains("aguardando"), erros.constData(), 10000);
    Encerrar(primeiro);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    QVERIFY(cli.readAllStandardOutput().startsWith("3.3.9"));
    // With the folder held for longer than the wait, it gives up with exit 1.
    TTravaPasta trava(p.Pasta());
    QCOMPARE(trava.Obter(), TTravaPasta::Obtida);
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao"), QStringLiteral("--esperar"), QStringLiteral("1")});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("(processo %1)").arg(QCoreApplication::applicationPid())));
  }

  // A lock (and a socket) left by a killed vorn do not block the next start.
  void TravaAbandonada() {
    TPastaTeste p;
    p.Fechar();
    QProcess morto;
    QVERIFY(AbrirVorn(morto, p.Pasta()));
    const qint64 pid = morto.processId();
    morto.kill();
    QVERIFY(morto.waitForFinished(10000));
    QLockFile resto(p.Caminho(TTravaPasta::NomeArquivo()));
    qint64 dono = 0;
    QString maquina, aplicacao;
    QVERIFY(resto.getLockInfo(&dono, &maquina, &aplicacao));
    QCOMPARE(dono, pid);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QProcess proximo;
    QVERIFY(AbrirVorn(proximo, p.Pasta()));
    Encerrar(proximo);
    QCOMPARE(proximo.exitCode(), 128 + SIGTERM);
  }

  // A folder configured for a server database: vorn-cli takes no lock there (it fails only at
  // the server, which does not exist here).
  void BancoEmServidor() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\nBD_CAMINHO=127.0.0.1/1:/srv/vorn/VORN.FDB\n"), false);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY(!r.erros.contains(QStringLiteral("outro processo")));
    QVERIFY(!QFile::exists(p.Caminho(TTravaPasta::NomeArquivo())));
  }
};

QTEST_MAIN(TesteGuiTravaPasta)
#include "test_gui_trava_pasta.moc"
