// The consignment-institution list: its lines, the merge into the table, and the update over
// HTTP against a server on 127.0.0.1 started by the test (a 200 answer, a 404, a list too
// large, a server that never answers, a path that tries to leave the programme folder), the
// connection question, and vorn-cli atualizar-instituicoes.
#include "apoio.h"
#include "unInstituicoes.h"
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pads the code with blanks to 5 columns without cutting it, e.g. ("123", "BANCO UM") gives "123
// BANCO UM" and ("00123", ...) keeps all five digits.
QString Linha(const QString& codigo, const QString& nome) { return codigo.leftJustified(5, QLatin1Char(' ')) + nome; }

// Reads the table through the global Sessao, ordered by code, one "code|name" string per row, with
// a NULL name shown as "<null>". The TPastaTeste argument is not used; it only ties the call to a
// live test folder.
QStringList Tabela(TPastaTeste& p) {
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT CO_INSTITUICAO_CNSGTRA, COALESCE(DE_INSTITUICAO_CNSGTRA, '<null>') FROM SFGTBT24_INSTITUICAO_CNSGTRA ORDER BY 1"));
  Q_UNUSED(p);
  QStringList r;
  for (int i = 0; i < ds->RecordCount(); ++i) r << ds->Valor(i, 0).texto + QLatin1Char('|') + ds->Valor(i, 1).texto;
  return r;
}

} // namespace

// FSite is the folder the local HTTP server serves, FServidor runs python3 http.server, and FPorta
// is the port it reported. All three are set once in initTestCase and shared by every test.
class TesteInstituicoes : public QObject {
  Q_OBJECT
  QTemporaryDir FSite;
  QProcess FServidor;
  int FPorta = 0;

  QString Url(const QString& caminho) const { return QStringLiteral("http://127.0.0.1:%1").arg(FPorta) + caminho; }
  // Truncates and rewrites the file in the served folder, so the next request for "/" plus the
  // name gets these bytes.
  void Publicar(const QString& nome, const QByteArray& conteudo) {
    QFile f(QDir(FSite.path()).filePath(nome));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
  }
  // The update from confServer.txt (address, then the path on the last line).
  bool Atualizar(TPastaTeste& p, const QString& caminho, TAtualizacaoInstituicoes& a) {
    // confServer.txt is written as the server address, a blank line, then the path, each line
    // ending in CR LF. When Configurar fails, Executar is not called.
    p.GravarArquivo(QStringLiteral("confServer.txt"), (Url(QString()) + "\r\n\r\n" + caminho + "\r\n").toUtf8());
    if (!a.Configurar()) return false;
    return a.Executar();
  }

private slots:
  void initTestCase() {
    QVERIFY(FSite.isValid());
    FServidor.setWorkingDirectory(FSite.path());
    // Port 0 lets the system pick a free port. -u keeps stdout unbuffered, so the line carrying
    // the port arrives without waiting for the server to exit.
    FServidor.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                 QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    QVERIFY(FServidor.waitForStarted());
    QByteArray saida;
    QDeadlineTimer prazo(20000);
    const QRegularExpression porta(QStringLiteral("port (\\d+)"));
    // Polls stdout in 200 ms steps for at most 20 s until "port <digits>" appears. If it never
    // does, FPorta stays 0 and the check below shows everything collected.
    while (!porta.match(QString::fromUtf8(saida)).hasMatch() && !prazo.hasExpired()) {
      FServidor.waitForReadyRead(200);
      saida += FServidor.readAllStandardOutput();
    }
    FPorta = porta.match(QString::fromUtf8(saida)).captured(1).toInt();
    QVERIFY2(FPorta > 0, saida.constData());
  }
  void cleanupTestCase() {
    // The server never stops by itself, so it is killed and reaped once all tests have run.
    FServidor.kill();
    FServidor.waitForFinished();
  }

  void Lista_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("esperado"); // code|name
    // Codes are zero-padded to 5 digits and names trimmed: "123  BANCO UM" gives "00123|BANCO UM".
    QTest::newRow("code left-padded") << QByteArray("123  BANCO UM\n") << QStringList{"00123|BANCO UM"};
    // A blank line and a line with an all-blank code give no entry. "7" gives code 00007 with an
    // empty name, and "  45 X  " gives 00045 and X.
    QTest::newRow("blank and short lines") << QByteArray("\r\n     NINGUEM\r\n7\r\n  45 X  \r\n")
                                           << QStringList{"00007|", "00045|X"};
    // The line is 5 + 70 + 7 = 82 characters; only the first 75 are read, so the name is the 70
    // A's.
    QTest::newRow("name cut at 75") << (QByteArray("00001") + QByteArray(70, 'A') + "EXCESSO")
                                    << QStringList{"00001|" + QString(70, QLatin1Char('A'))};
    // Bytes are read as Windows-1252, where 0xC9 is É.
    QTest::newRow("Windows-1252") << QByteArray("00002CR\xC9" "DITO\n") << QStringList{"00002|CRÉDITO"};
  }
  void Lista() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, esperado);
    QStringList r;
    for (const TInstituicao& i : LerListaInstituicoes(bytes)) r << i.Codigo + QLatin1Char('|') + i.Nome;
    QCOMPARE(r, esperado);
  }

  // First list: added; a second list renames 00123, keeps 00124, never deletes.
  void IncluirERenomear() {
    TPastaTeste p;
    // Two entries, CR LF endings and a trailing blank line, which adds nothing.
    Publicar(QStringLiteral("lista.txt"), (Linha("123", "BANCO UM") + "\r\n" + Linha("124", "BANCO DOIS") + "\r\n\r\n").toUtf8());
    TAtualizacaoInstituicoes a;
    QList<int> progresso;
    // Progress must be reported as 25, 50, 80, 95 and 100, in that order and with no other steps.
    connect(&a, &TAtualizacaoInstituicoes::Avancou, this, [&](int n, const QString&) { progresso << n; });
    QVERIFY2(Atualizar(p, QStringLiteral("/lista.txt"), a), qPrintable(a.CodigoMensagem + a.Detalhe));
    QCOMPARE(progresso, (QList<int>{25, 50, 80, 95, 100}));
    QCOMPARE(a.Incluidas, 2);
    QCOMPARE(Tabela(p), (QStringList{"00123|BANCO UM", "00124|BANCO DOIS"}));
    // The downloaded list is kept in the programme folder under the URL's file name.
    QVERIFY(QFileInfo::exists(p.Caminho(QStringLiteral("lista.txt"))));

    // Second list: LF endings, 00123 written with all five digits and a new name, 124 unchanged.
    // The counters are expected to reflect only this run.
    Publicar(QStringLiteral("lista.txt"), (Linha("00123", "BANCO NOVO") + "\n" + Linha("124", "BANCO DOIS") + "\n").toUtf8());
    QVERIFY(Atualizar(p, QStringLiteral("/lista.txt"), a));
    QCOMPARE(a.Incluidas, 0);
    QCOMPARE(a.Renomeadas, 1);
    QCOMPARE(a.Inalteradas, 1);
    QCOMPARE(Tabela(p), (QStringList{"00123|BANCO NOVO", "00124|BANCO DOIS"}));
    // The saved copy is replaced by exactly the bytes of the second download.
    QCOMPARE(p.LerArquivo(QStringLiteral("lista.txt")), Linha("00123", "BANCO NOVO") + "\n" + Linha("124", "BANCO DOIS") + "\n");
  }

  // A path that climbs out writes only its last component, in the programme folder.
  void CaminhoParaFora() {
    TPastaTeste p;
    Publicar(QStringLiteral("x.txt"), Linha("9", "BANCO X").toUtf8());
    TAtualizacaoInstituicoes a;
    // "/../x.txt" must still succeed; only the file name x.txt is used for the local copy.
    QVERIFY2(Atualizar(p, QStringLiteral("/../x.txt"), a), qPrintable(a.CodigoMensagem + a.Detalhe));
    QCOMPARE(a.ArquivoLocal, p.Caminho(QStringLiteral("x.txt")));
    QVERIFY(QFileInfo::exists(p.Caminho(QStringLiteral("x.txt"))));
    QVERIFY(!QFileInfo::exists(QDir(p.Pasta()).filePath(QStringLiteral("../x.txt"))));
    QCOMPARE(Tabela(p), QStringList{"00009|BANCO X"});
  }

  // No list: 0507, no file written, the table as it was.
  void SemLista_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("404") << "404";
    QTest::newRow("larger than 1 MiB") << "grande";
    QTest::newRow("server that never answers") << "parado";
    QTest::newRow("no file name") << "sem nome";
    QTest::newRow("closed port") << "fechada";
  }
  void SemLista() {
    QFETCH(QString, caso);
    TPastaTeste p;
    // The row that each failure case must leave untouched.
    p.Executar(QStringLiteral("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA VALUES ('00001', 'BANCO UM')"));
    TAtualizacaoInstituicoes a;
    a.ArquivoLocal = p.Caminho(QStringLiteral("lista.txt"));
    // parado listens but nothing reads from it or answers, so a request sent there gets no reply.
    // In the last case it is closed before the request, so the connection is refused.
    QTcpServer parado;
    if (caso == QLatin1String("404")) {
      a.Endereco = QUrl(Url(QStringLiteral("/nao-existe.txt")));
    } else if (caso == QLatin1String("grande")) {
      // One byte over 1 MiB: 1048577 bytes.
      Publicar(QStringLiteral("grande.txt"), QByteArray(1024 * 1024 + 1, 'A'));
      a.Endereco = QUrl(Url(QStringLiteral("/grande.txt")));
    } else if (caso == QLatin1String("parado")) {
      QVERIFY(parado.listen(QHostAddress::LocalHost));
      a.Endereco = QUrl(QStringLiteral("http://127.0.0.1:%1/lista.txt").arg(parado.serverPort()));
    } else if (caso == QLatin1String("sem nome")) {
      a.Endereco = QUrl(Url(QStringLiteral("/")));
      // The URL path "/" has no file name and no local file is set either.
      a.ArquivoLocal.clear();
    } else {
      QVERIFY(parado.listen(QHostAddress::LocalHost));
      a.Endereco = QUrl(QStringLiteral("http://127.0.0.1:%1/lista.txt").arg(parado.serverPort()));
      parado.close();
    }
    // Executar is called without Configurar, so the Endereco and ArquivoLocal set above are the
    // ones used.
    QVERIFY(!a.Executar());
    QCOMPARE(a.CodigoMensagem, QStringLiteral("0507"));
    QVERIFY(!QFileInfo::exists(p.Caminho(QStringLiteral("lista.txt"))));
    QCOMPARE(Tabela(p), QStringList{"00001|BANCO UM"});
  }

  // A row the database refuses: 0506, nothing of the list stays.
  void InclusaoRecusada() {
    TPastaTeste p;
    // The constraint goes in through the connection directly, so only code 99999 is refused by the
    // database.
    Sessao->Conexao().ExecutarIsolado(QStringLiteral(
        "ALTER TABLE SFGTBT24_INSTITUICAO_CNSGTRA ADD CONSTRAINT CK_TESTE CHECK (CO_INSTITUICAO_CNSGTRA <> '99999')"));
    p.Executar(QStringLiteral("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA VALUES ('00001', 'BANCO UM')"));
    TAtualizacaoInstituicoes a;
    // Renames 00001, adds 00002, then fails on 99999. Nothing of the three may remain and no
    // transaction may be left open.
    QVERIFY(!a.Gravar({{QStringLiteral("00001"), QStringLiteral("NOVO NOME")}, {QStringLiteral("00002"), QStringLiteral("B")},
                       {QStringLiteral("99999"), QStringLiteral("C")}}));
    QCOMPARE(a.CodigoMensagem, QStringLiteral("0506"));
    QCOMPARE(Tabela(p), QStringList{"00001|BANCO UM"});
    QVERIFY(!Sessao->EmTransacao());
  }

  // The refill of the worker frame's list failing: 0504 after the table was merged.
  void ListaDaTela() {
    TPastaTeste p;
    Publicar(QStringLiteral("lista.txt"), Linha("5", "BANCO CINCO").toUtf8());
    // A global hook standing for the worker frame's list refill, made to fail here. It is reset
    // before any check, so a failing QVERIFY cannot leave it set for later tests.
    RecarregarListaInstituicoes = [] { return false; };
    TAtualizacaoInstituicoes a;
    const bool ok = Atualizar(p, QStringLiteral("/lista.txt"), a);
    RecarregarListaInstituicoes = nullptr;
    QVERIFY(!ok);
    QCOMPARE(a.CodigoMensagem, QStringLiteral("0504"));
    // The table keeps the merged row even though the update as a whole reports failure.
    QCOMPARE(Tabela(p), QStringList{"00005|BANCO CINCO"});
  }

  void Conexao_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<bool>("semConexao");
    // With the state Nao the check reports no connection; Desconhecida and Sim let the request be
    // tried.
    QTest::newRow("offline") << int(TConexaoInternet::Nao) << "http://lista.exemplo.invalid/l.txt" << true;
    QTest::newRow("unknown: tried") << int(TConexaoInternet::Desconhecida) << "http://lista.exemplo.invalid/l.txt" << false;
    QTest::newRow("online") << int(TConexaoInternet::Sim) << "http://lista.exemplo.invalid/l.txt" << false;
    QTest::newRow("this machine needs none") << int(TConexaoInternet::Nao) << "http://127.0.0.1:8/l.txt" << false;
  }
  void Conexao() {
    QFETCH(int, estado);
    QFETCH(QString, endereco);
    QFETCH(bool, semConexao);
    // Replaces how the connection state is looked up; nullptr afterwards restores the normal
    // lookup.
    DefinirConsultaConexao([estado] { return TConexaoInternet(estado); });
    QCOMPARE(SemConexaoPara(QUrl(endereco)), semConexao);
    DefinirConsultaConexao(nullptr);
  }

  void Cli() {
    TPastaTeste p;
    // The CLI runs as a separate process on this folder, after p has been closed.
    p.Fechar();
    Publicar(QStringLiteral("cli.txt"), (Linha("1", "BANCO A") + "\n" + Linha("2", "BANCO B") + "\n").toUtf8());
    // With --json the CLI prints an object whose incluidas and renomeadas counts are checked
    // below.
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("atualizar-instituicoes"), QStringLiteral("--url"),
                            Url(QStringLiteral("/cli.txt")), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("incluidas")).toInt(), 2);
    QCOMPARE(o.value(QStringLiteral("renomeadas")).toInt(), 0);
    QVERIFY(QFileInfo::exists(p.Caminho(QStringLiteral("cli.txt"))));

    // Without --json a failure exits with 1 and prints the message code followed by " - " on
    // stdout.
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("atualizar-instituicoes"), QStringLiteral("--url"),
                  Url(QStringLiteral("/nada.txt"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.saida.startsWith(QStringLiteral("0507 - ")), qPrintable(r.saida));
  }
};

QTEST_GUILESS_MAIN(TesteInstituicoes)
#include "test_instituicoes.moc"
