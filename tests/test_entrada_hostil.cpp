// Hostile input and exhausted resources: archives and envelopes that inflate far beyond what they
// weigh, a guide file of line breaks, control characters on their way to SQL, a log that cannot
// be written, leftovers of a killed run and lock files nobody holds. Every case ends with a true
// message, never a crash. The memory cases run vorn-cli under an address-space cap (ulimit -v):
// a reader that holds what it reads dies there, one that streams answers.
#include "apoio.h"
#include "geradorGuia.h"
#include "unArqGuia.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unTravaPasta.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <zip.h>

namespace {

// Address space allowed to vorn-cli in the memory cases: the programme with the embedded engine
// fits well inside it; a gigabyte read into memory does not.
constexpr int LimiteMemoriaKB = 1024 * 1024;

TSaidaCli RodarComLimite(const TPastaTeste& p, const QStringList& argumentos) {
  QStringList citados;
  for (const QString& a : QStringList{QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), QStringLiteral("--pasta"), p.Pasta()} + argumentos)
    citados << QLatin1Char('\'') + a + QLatin1Char('\'');
  // AddressSanitizer reserves terabytes of address space for its shadow at start, so under it no
  // cap can be set: there the cases check only the answer, and the ordinary build the bound.
#ifdef __SANITIZE_ADDRESS__
  const QString limite;
#else
  const QString limite = QStringLiteral("ulimit -v %1; ").arg(LimiteMemoriaKB);
#endif
  QProcess proc;
  proc.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), limite + QStringLiteral("exec ") + citados.join(QLatin1Char(' '))});
  proc.waitForFinished(300000);
  const int codigo = proc.exitStatus() == QProcess::CrashExit ? -1 : proc.exitCode();
  return {codigo, QString::fromUtf8(proc.readAllStandardOutput()), QString::fromUtf8(proc.readAllStandardError())};
}

TSaidaCli Rodar(const TPastaTeste& p, const QStringList& argumentos) {
  return RodarCli(QStringList{QStringLiteral("--pasta"), p.Pasta()} + argumentos);
}

// A ZIP archive whose entries are zeros of the given sizes, deflated (about 1 KiB per MiB), read
// from a sparse file, so nothing that size is ever held or written here.
bool ArquivoDeZeros(const QString& destino, const QList<QPair<QString, qint64>>& entradas, const QString& pasta) {
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) return false;
  int n = 0;
  for (const auto& [nome, tamanho] : entradas) {
    const QString esparso = QDir(pasta).filePath(QStringLiteral("zeros%1").arg(n++));
    QFile f(esparso);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(tamanho)) return false;
    f.close();
    zip_source_t* fonte = zip_source_file(z, QFile::encodeName(esparso).constData(), 0, -1);
    const zip_int64_t i = fonte ? zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0 || zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) != 0) return false;
  }
  const bool ok = zip_close(z) == 0;
  for (int k = 0; k < n; ++k) QFile::remove(QDir(pasta).filePath(QStringLiteral("zeros%1").arg(k)));
  return ok;
}

void Envelhecer(const QString& caminho) {
  struct utimbuf t{1000000000, 1000000000};
  ::utime(QFile::encodeName(caminho).constData(), &t);
}

} // namespace

class TesteEntradaHostil : public QObject {
  Q_OBJECT
private slots:
  // A file the disk refuses is reported with the system's reason. Runs first, in a child
  // process, before the embedded engine starts any thread.
  void GravacaoRecusadaDizMotivo() {
    const pid_t filho = ::fork();
    QVERIFY(filho >= 0);
    if (filho == 0) {
      struct rlimit limite{1000, 1000};
      ::setrlimit(RLIMIT_FSIZE, &limite);
      ::signal(SIGXFSZ, SIG_IGN);
      TArquivoCalculo a;
      for (int i = 0; i < 10; ++i) a.Linhas << QString(500, QLatin1Char('X'));
      const bool ok = a.SalvarLinhas(QDir::tempPath() + QStringLiteral("/vorn-teste-efbig-%1").arg(::getpid()));
      ::_exit(ok ? 2 : a.ErroGravacao == QString::fromLocal8Bit(std::strerror(EFBIG)) ? 0 : 1);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    QVERIFY(WIFEXITED(estado));
    QCOMPARE(WEXITSTATUS(estado), 0);
  }

  // An archive of a few megabytes whose entries inflate to gigabytes is refused with its reason
  // before anything is read into memory; nothing is left extracted.
  void RestauracaoDeArquivoBomba() {
    TPastaTeste p;
    p.Fechar();
    const QString zip = p.Caminho(QStringLiteral("bomba.zip"));
    QVERIFY(ArquivoDeZeros(zip, {{QStringLiteral("VERSAO.txt"), 1024}, {QStringLiteral("SFGTBG02_EMPRESA.txt"), 1200ll * 1024 * 1024}},
                           p.Pasta()));
    QVERIFY(QFileInfo(zip).size() < 1200ll * 1024 * 1024 / 500);
    const TSaidaCli r = RodarComLimite(p, {QStringLiteral("restaurar"), zip});
    QVERIFY2(r.codigo == 1, qPrintable(QString::number(r.codigo) + r.erros));
    QVERIFY2(r.erros.contains(QStringLiteral("razão de compressão")), qPrintable(r.erros));
    QVERIFY(QDir(p.Caminho(QStringLiteral("TEMP"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
  }

  // An envelope whose manifest lists a gigabyte entry is refused (FE0488) without holding it.
  void EnvelopeBomba() {
    TPastaTeste p;
    p.Fechar();
    const QString envelope = p.Caminho(QStringLiteral("bomba.QEL"));
    const qint64 tamanho = 1100ll * 1024 * 1024;
    QVERIFY(ArquivoDeZeros(envelope, {{QStringLiteral("dados.txt"), tamanho}}, p.Pasta()));
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(envelope).constData(), 0, &erro);
    QVERIFY(z);
    const QByteArray manifesto = "PTXSELO 1\nF\tdados.txt\t" + QByteArray(64, '0') + "\t" + QByteArray::number(tamanho) + "\n";
    zip_source_t* fonte = zip_source_buffer(z, manifesto.constData(), static_cast<zip_uint64_t>(manifesto.size()), 0);
    QVERIFY(zip_file_add(z, "PTXSELO.MF", fonte, 0) >= 0);
    QVERIFY(zip_close(z) == 0);
    const TSaidaCli r = RodarComLimite(p, {QStringLiteral("envelope"), envelope});
    QVERIFY2(r.codigo == 1, qPrintable(QString::number(r.codigo) + r.erros));
    QVERIFY2(r.erros.contains(QStringLiteral("FE0488")), qPrintable(r.erros));
  }

  // A guide file of nothing but line breaks is refused at its first line (0385), in bounded memory.
  void GuiasSoQuebrasDeLinha() {
    TPastaTeste p;
    p.Fechar();
    p.GravarArquivo(QStringLiteral("guia.QEL"), QByteArray(50 * 1024 * 1024, '\n'));
    const TSaidaCli r = RodarComLimite(p, {QStringLiteral("importar-guias"), p.Caminho(QStringLiteral("guia.QEL"))});
    QVERIFY2(r.codigo == 1, qPrintable(QString::number(r.codigo) + r.erros));
    QVERIFY2(r.saida.contains(QStringLiteral("0385 - ")), qPrintable(r.saida + r.erros));
  }

  // A NUL in a processed guide's name field is a finding at its line, stored and listed; the
  // run never ends in a raw database error.
  void GuiaComNulNoNome() {
    TPastaTeste p;
    const TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao(1, 2);
    a.GravarBanco(*Sessao);
    QStringList linhas = a.Linhas();
    AlterarCampo(linhas, 2, QStringLiteral("NomeTrabalhador"), QStringLiteral("JOSE") + QChar(0) + QStringLiteral("SILVA"));
    p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(linhas));
    p.Fechar();
    const TSaidaCli r = Rodar(p, {QStringLiteral("importar-guias"), p.Caminho(QStringLiteral("guia.QEL"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.saida.contains(QStringLiteral("linha 3  registro 40  0385 - ")), qPrintable(r.saida + r.erros));
    QVERIFY2(r.saida.contains(QStringLiteral("JOSE\\x00SILVA")), qPrintable(r.saida));
    QVERIFY(!r.erros.contains(QStringLiteral("erro:")));
  }

  // The SQL literals refuse a control character by name instead of building a broken statement;
  // a finding carrying one is stored with "?" in its place.
  void LiteraisRecusamControles() {
    TPastaTeste p;
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    QVERIFY_THROWS_EXCEPTION(EConversao, TUtilitarios::SQLTexto(nul));
    QVERIFY_THROWS_EXCEPTION(EConversao, TUtilitarios::SQLTextoVazio(QStringLiteral("x") + QChar(0x1b)));
    QCOMPARE(TUtilitarios::SQLTexto(QStringLiteral("linha\r\nseguinte\tfim")), QStringLiteral("'linha\r\nseguinte\tfim'"));
    TInconsistencia i;
    i.NumeroMensagem = 385;
    i.NumeroArquivo = TInconsistencia::ArquivoGuiasProcessadas;
    i.NomeEmpregado = nul;
    i.ConteudoCampo = nul;
    QCOMPARE(i.Registrar(), TInconsistencia::RegistroGravado);
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), QStringLiteral("A?B"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT TRIM(DE_CONTEUDO_CAMPO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")),
             QStringLiteral("A\\x00B"));
  }

  // When the error log cannot be written the cause still reaches the user (stderr here).
  void LogIndisponivel() {
    TPastaTeste p;
    p.Fechar();
    QVERIFY(QDir(p.Pasta()).mkdir(QStringLiteral("LogErro.log")));
    p.GravarArquivo(QStringLiteral("BD/VORN.FDB"), QByteArray(8192, 'x'));
    const TSaidaCli r = Rodar(p, {QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("LogErro.log não pôde ser gravado")), qPrintable(r.erros));
    QVERIFY2(r.erros.contains(QStringLiteral("Erro Técnico: ")), qPrintable(r.erros));
  }

  // An envelope path that is no readable file is said as such (0151), not as a corrupt envelope.
  void EnvelopeInexistente_data() {
    QTest::addColumn<QString>("relativo");
    QTest::newRow("arquivo ausente") << "nao-existe.QEL";
    QTest::newRow("pasta") << "BD";
  }
  void EnvelopeInexistente() {
    QFETCH(QString, relativo);
    TPastaTeste p;
    p.Fechar();
    const TSaidaCli r = Rodar(p, {QStringLiteral("envelope"), p.Caminho(relativo)});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("FE0151")), qPrintable(r.erros));
    QVERIFY(!r.erros.contains(QStringLiteral("FE0488")));
  }

  // What a killed backup or restore left in the working folder goes at the next start; the
  // folder is private and a backup leaves nothing but the archive beside its target.
  void PastaDeTrabalhoPrivada() {
    TPastaTeste p;
    p.Fechar();
    QVERIFY(QDir(p.Pasta()).mkdir(QStringLiteral("TEMP")));
    p.GravarArquivo(QStringLiteral("TEMP/SFGTBG03_TRABALHADOR.txt"), "INSERT INTO SFGTBG03_TRABALHADOR VALUES ('nome');\n");
    p.GravarArquivo(QStringLiteral("TEMP/.backup.zip.Ab12Cd"), "meio arquivo");
    QVERIFY(Rodar(p, {QStringLiteral("versao")}).codigo == 0);
    QVERIFY(QDir(p.Caminho(QStringLiteral("TEMP"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    QVERIFY(QDir(p.Pasta()).mkdir(QStringLiteral("destino")));
    const TSaidaCli r = Rodar(p, {QStringLiteral("backup"), p.Caminho(QStringLiteral("destino/b.zip"))});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(QDir(p.Caminho(QStringLiteral("destino"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("b.zip")});
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(p.Caminho(QStringLiteral("TEMP"))).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    QVERIFY(QDir(p.Caminho(QStringLiteral("TEMP"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
  }

  // A lock file no living process holds is taken over; a held one is named in the refusal.
  void TravaAbandonada_data() {
    QTest::addColumn<QString>("tipo");
    QTest::newRow("vazia") << "vazia";
    QTest::newRow("ilegível") << "lixo";
    QTest::newRow("pasta") << "pasta";
    QTest::newRow("processo extinto") << "morto";
  }
  void TravaAbandonada() {
    QFETCH(QString, tipo);
    TPastaTeste p;
    p.Fechar();
    const QString trava = p.Caminho(TTravaPasta::NomeArquivo());
    if (tipo == QLatin1String("vazia")) p.GravarArquivo(TTravaPasta::NomeArquivo(), QByteArray());
    else if (tipo == QLatin1String("lixo")) p.GravarArquivo(TTravaPasta::NomeArquivo(), QByteArray("\x01\xff garbage"));
    else if (tipo == QLatin1String("pasta")) QVERIFY(QDir(p.Pasta()).mkdir(TTravaPasta::NomeArquivo()));
    else {
      // A process that has just ended: its id is free.
      QProcess fim;
      fim.start(QStringLiteral("/bin/true"));
      QVERIFY(fim.waitForFinished());
      p.GravarArquivo(TTravaPasta::NomeArquivo(), QByteArray::number(fim.processId()) + "\nvorn-cli\n" +
                                                     QSysInfo::machineHostName().toUtf8() + "\n");
    }
    Envelhecer(trava);
    const TSaidaCli r = Rodar(p, {QStringLiteral("versao")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
  }
  void TravaOcupadaNomeiaArquivo() {
    TPastaTeste p;
    p.Fechar();
    QLockFile trava(p.Caminho(TTravaPasta::NomeArquivo()));
    QVERIFY(trava.tryLock(0));
    const TSaidaCli r = Rodar(p, {QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(p.Caminho(TTravaPasta::NomeArquivo())), qPrintable(r.erros));
  }
};

QTEST_GUILESS_MAIN(TesteEntradaHostil)
#include "test_entrada_hostil.moc"
