// vorn-cli as a user runs it: versao, criar-pasta, a folder without "QELM.ini".
#include "apoio.h"
#include <QtTest>

// Each slot runs vorn-cli as its own process through RodarCli and checks the exit code (codigo),
// stdout (saida) and stderr (erros).
class TesteCli : public QObject {
  Q_OBJECT
private slots:
  void Versao() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 0);
    // The plain output must be the version, two spaces, a hyphen, a space, a date shaped
    // dd/dd/dddd and exactly one newline; ^ and $ make any extra text fail.
    QVERIFY2(QRegularExpression(QStringLiteral("^3\\.3\\.9  - \\d\\d/\\d\\d/\\d{4}\\n$")).match(r.saida).hasMatch(), qPrintable(r.saida));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("versao")});
    QVERIFY(r.saida.startsWith(QStringLiteral("{\"versao\": \"3.3.9  - ")));
  }

  // A fresh temporary folder has no QELM.ini, so the run must end with 1 and leave the folder as
  // empty as it was.
  void SemQelmIniNaoTocaNada() {
    QTemporaryDir dir;
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), dir.path(), QStringLiteral("versao")});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("Arquivo QELM.ini não existente.")));
    // NoDotAndDotDot with AllEntries lists files and subfolders alike, so anything the failed run
    // created would make this list non-empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void CriarPasta() {
    QTemporaryDir dir;
    const QString nova = dir.filePath(QStringLiteral("escritorio"));
    // criar-pasta takes the target path as a plain argument, without --pasta.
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

  // Arguments the commands refuse: the exit code, nothing on stdout, the reason on stderr.
  void Recusas_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("motivo");
    // Adds one data row. The message goes through fromUtf8 because several hold accented letters,
    // and Recusas only looks for it as a substring of stderr.
    auto linha = [](const char* nome, const QStringList& a, int codigo, const char* motivo) {
      QTest::newRow(nome) << a << codigo << QString::fromUtf8(motivo);
    };
    // An empty folder argument, a blank one (with --demonstracao before it) and a missing one are
    // all usage errors with exit 2, not failures with exit 1.
    linha("criar-pasta vazio", {QStringLiteral("criar-pasta"), QString()}, 2, "uso: vorn-cli criar-pasta");
    linha("criar-pasta em branco", {QStringLiteral("criar-pasta"), QStringLiteral("--demonstracao"), QStringLiteral(" ")}, 2,
          "uso: vorn-cli criar-pasta");
    linha("criar-pasta sem pasta", {QStringLiteral("criar-pasta")}, 2, "uso: vorn-cli criar-pasta");
    linha("cnpj longo", {QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("99999999999999999999999999999")}, 1,
          "CNPJ inválido: 29 dígitos, o número tem no máximo 14.");
    // Only the start of the message is pinned here, so the text after the digit count is free,
    // unlike the 29-digit row.
    linha("cnpj 15", {QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("011222333000181")}, 1,
          "CNPJ inválido: 15 dígitos");
    linha("cei 13", {QStringLiteral("validar"), QStringLiteral("cei"), QStringLiteral("1234567890123")}, 1,
          "CEI inválido: 13 dígitos, o número tem no máximo 12.");
    linha("pis 12", {QStringLiteral("validar"), QStringLiteral("pis"), QStringLiteral("120000000000")}, 1, "PIS inválido: 12 dígitos");
    linha("cpf 12", {QStringLiteral("validar"), QStringLiteral("cpf"), QStringLiteral("111444777350")}, 1, "CPF inválido: 12 dígitos");
    const QString cb = QStringLiteral("codigo-barras");
    linha("data do ano 1", {cb, QStringLiteral("11222333000181"), QStringLiteral("01/01/0001"), QStringLiteral("100,00")}, 1,
          "Data inválida: 01/01/0001");
    // 01/01/1900 is refused while Aceitos passes 02/01/1900, so the two tests fix the first
    // accepted date to the day.
    linha("data 01/01/1900", {cb, QStringLiteral("11222333000181"), QStringLiteral("01/01/1900"), QStringLiteral("100,00")}, 1,
          "Data inválida");
    linha("30 de fevereiro", {cb, QStringLiteral("11222333000181"), QStringLiteral("30/02/2026"), QStringLiteral("100,00")}, 1,
          "Data inválida");
    // The trailing space keeps this row from matching a message about "0,00"; both spellings of
    // zero must be refused.
    linha("valor zero", {cb, QStringLiteral("11222333000181"), QStringLiteral("10/12/2026"), QStringLiteral("0")}, 1,
          "Valor inválido: 0 ");
    linha("valor 0,00", {cb, QStringLiteral("11222333000181"), QStringLiteral("10/12/2026"), QStringLiteral("0,00")}, 1,
          "Valor inválido: 0,00");
    // Only the last digit differs from the CNPJ accepted in Aceitos (…-81), so the check digit
    // alone refuses it; the next row does the same to the accepted CEI.
    linha("digito do cnpj", {cb, QStringLiteral("11222333000182"), QStringLiteral("10/12/2026"), QStringLiteral("100,00")}, 1,
          "Inscrição inválida: 11222333000182");
    linha("digito do cei", {cb, QStringLiteral("123456789011"), QStringLiteral("10/12/2026"), QStringLiteral("100,00")}, 1,
          "Inscrição inválida: 123456789011");
    linha("inscricao zero", {cb, QStringLiteral("0"), QStringLiteral("10/12/2026"), QStringLiteral("100,00")}, 1,
          "Inscrição inválida");
  }
  void Recusas() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, codigo);
    QFETCH(QString, motivo);
    const TSaidaCli r = RodarCli(argumentos);
    QCOMPARE(r.codigo, codigo);
    QCOMPARE(r.saida, QString());
    QVERIFY2(r.erros.contains(motivo), qPrintable(r.erros));
  }

  // The numbers and the guide that pass: a short CNPJ is a CNPJ with its leading zero left out;
  // the guide takes a CNPJ or a CEI.
  void Aceitos() {
    TSaidaCli r = RodarCli({QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("191")});
    QCOMPARE(r.codigo, 0);
    // "191" is left-padded to 14 digits, 00000000000191, then formatted with dots, slash and
    // hyphen.
    QCOMPARE(r.saida, QStringLiteral("00.000.000/0001-91\n"));
    // A 15-digit CNPJ still exits 1 with --json, but stdout now carries the verdict, where the
    // Recusas row without --json leaves it empty.
    r = RodarCli({QStringLiteral("--json"), QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("999999999999999")});
    QCOMPARE(r.codigo, 1);
    QCOMPARE(r.saida, QStringLiteral("{\"tipo\":\"cnpj\",\"valido\":false}\n"));
    // The punctuated CNPJ and the 12-digit CEI are both taken; 02/01/1900 and 0,01 sit just past
    // the refused 01/01/1900 and 0,00.
    for (const char* inscricao : {"11.222.333/0001-81", "123456789010"}) {
      r = RodarCli({QStringLiteral("codigo-barras"), QString::fromLatin1(inscricao), QStringLiteral("02/01/1900"),
                    QStringLiteral("0,01")});
      QVERIFY2(r.codigo == 0, qPrintable(r.erros));
      // Two lines: a 44-digit bar code starting with 858, then a 48-digit line.
      QVERIFY(QRegularExpression(QStringLiteral("^858\\d{41}\n\\d{48}\n$")).match(r.saida).hasMatch());
    }
  }

  void Uso() {
    // No arguments and an unknown command are both usage errors with exit 2.
    QCOMPARE(RodarCli({}).codigo, 2);
    QCOMPARE(RodarCli({QStringLiteral("nada")}).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteCli)
#include "test_cli.moc"
