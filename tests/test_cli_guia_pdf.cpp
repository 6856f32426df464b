// vorn-cli guia/guias with --pdf, --tipo and --pis on a small fixture, with the PDFs checked as
// a user would: their text (pdftotext), their images (pdfimages) and their bar codes read back
// from a 300 dpi rendering (pdftoppm, zbarimg).
#include "apoio.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

using U = TUtilitarios;

// Fixture gives this file the protocol 'P-1' and gives NaoEnviado an empty one; the --tipo rows
// treat only this one as a sent file.
const QString Enviado = QStringLiteral("202612101430150000000000001234");
const QString NaoEnviado = QStringLiteral("202612121000000000000000009999");

// A bar code of the amount in cents, paid 01/01/2004, with the free number's last digits.
QString Codigo(qint64 centavos, int final) {
  // The 40-digit tail is the amount padded to 11 digits, two fixed blocks and the last four
  // digits. For Codigo(5000, 6792) it is 00000005000 023920040101 0014000052345 6792.
  const QString resto = QString::number(centavos).rightJustified(11, QLatin1Char('0')) + QStringLiteral("023920040101") +
                        QStringLiteral("0014000052345") + QString::number(final).rightJustified(4, QLatin1Char('0'));
  // The modulo-11 digit of "858" plus the tail is placed right after "858".
  return QStringLiteral("858") + QString::number(U::DigitoModulo11(QStringLiteral("858") + resto)) + resto;
}

const QString CodigoExemplo = QStringLiteral("85800000001234502392004010100140000523456782");
// A different final for each code keeps the codes unique; the amounts in cents stand for 0,
// 1.234.567,89 and 50,00.
const QString CodigoNulo = Codigo(0, 6790);
const QString CodigoMilhoes = Codigo(123456789, 6791);
const QString CodigoProcessada = Codigo(5000, 6792);

// Guides are stored under their typeable line, and guia is given that line, not the bar code.
QString Linha(const QString& codigo) { return U::LinhaDigitavel(codigo); }

// Its last block check digit changed: not a valid typeable line.
QString LinhaInvalida() {
  QString l = Linha(Codigo(700, 6793));
  // Index 47 is the last of the 48 characters. Swapping between 0 and 1 makes sure it changes,
  // whatever it was.
  l[47] = l[47] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  return l;
}

void Guia(TPastaTeste& p, const QString& linha, const QString& arquivo, const QString& nome, const QString& total,
          const QString& processamento = QStringLiteral("NULL")) {
  // The five arguments fill %1 to %5 by number. %5 fills both DT_QUITACAO and DT_PROCESSAMENTO,
  // and it and the total go in unquoted, so callers pass NULL or an already quoted date.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NU_CEP, "
                            "NO_LOCALIDADE, SG_UF_GUIA_TOTALIZADORA, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, "
                            "VR_TOTAL_RECOLHIDO) VALUES ('%1', '%2', 1, 12345678000195, '%3', 'RUA A, 1', 70000100, "
                            "'BRASÍLIA', 'DF', '2004-01-01', %5, %5, %4)")
                 .arg(linha, arquivo, nome, total, processamento));
}

void Trabalhador(TPastaTeste& p, const QString& linha, const QString& pis, const QString& nome) {
  // NU_PIS_GUIA is filled unquoted as a number, so a leading zero in the PIS makes no difference
  // to the stored value; the --pis rows rely on this.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                            "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_DEPOSITO_RESCISAO) VALUES ('%1', %2, '2020-01-01', 1, "
                            "'%3', 10)").arg(linha, pis, nome));
}

// Two files with rows in SFGTBG13 and five guides: EXEMPLO and NULA in Enviado, MILHOES and
// INVALIDA in NaoEnviado, and PROCESSADA in a file with no row but with both dates set. ANA is on
// two guides, BIA only on EXEMPLO.
void Fixture(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO) "
                            "VALUES ('%1', 'P-1', 3)").arg(Enviado));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO) "
                            "VALUES ('%1', '', 3)").arg(NaoEnviado));
  Guia(p, Linha(CodigoExemplo), Enviado, QStringLiteral("EXEMPLO"), QStringLiteral("123.45"));
  Guia(p, Linha(CodigoNulo), Enviado, QStringLiteral("NULA"), QStringLiteral("NULL"));
  Guia(p, Linha(CodigoMilhoes), NaoEnviado, QStringLiteral("MILHOES"), QStringLiteral("1234567.89"));
  Guia(p, Linha(CodigoProcessada), QStringLiteral("OUTRO"), QStringLiteral("PROCESSADA"), QStringLiteral("50"),
       QStringLiteral("'2004-01-05'"));
  Guia(p, LinhaInvalida(), NaoEnviado, QStringLiteral("INVALIDA"), QStringLiteral("7"));
  Trabalhador(p, Linha(CodigoExemplo), QStringLiteral("1000000008"), QStringLiteral("ANA")); // PIS 01000000008
  Trabalhador(p, Linha(CodigoExemplo), QStringLiteral("10000000016"), QStringLiteral("BIA"));
  Trabalhador(p, Linha(CodigoProcessada), QStringLiteral("1000000008"), QStringLiteral("ANA"));
}

// Runs a program and answers its standard output; fails the test when it does not run.
QString Rodar(const QString& programa, const QStringList& argumentos) {
  QProcess pr;
  pr.start(programa, argumentos);
  // A timeout after 120 s or a crash gives a marker text that no later check matches. A non-zero
  // exit still counts as normal, and its output is returned.
  if (!pr.waitForFinished(120000) || pr.exitStatus() != QProcess::NormalExit) return QStringLiteral("<falhou>");
  return QString::fromUtf8(pr.readAllStandardOutput());
}

// The bar codes zbarimg reads on the PDF's pages rendered at 300 dpi.
QStringList CodigosLidos(const QString& pdf, const QString& pasta) {
  const QString prefixo = QDir(pasta).filePath(QStringLiteral("pagina"));
  // pdftoppm writes one PNG per page, named from the prefix, so the name sort below follows page
  // order for the two pages at most rendered here.
  Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefixo});
  QStringList lidos;
  const QStringList pngs = QDir(pasta).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name);
  for (const QString& png : pngs) {
    // -Sdisable followed by -Si25.enable limits decoding to interleaved 2 of 5, and --raw prints
    // only each code's data, one per line.
    const QString saida = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                            QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"),
                                                            QDir(pasta).filePath(png)});
    lidos << saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each page image is removed once read, so a later call in the same folder cannot read old
    // pages.
    QFile::remove(QDir(pasta).filePath(png));
  }
  return lidos;
}

QJsonArray Json(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()).array(); }

QStringList Nomes(const QJsonArray& a) {
  QStringList r;
  for (const QJsonValue& v : a) r << v.toObject().value(QStringLiteral("razao_social")).toString();
  return r;
}

} // namespace

// All slots share one folder, filled once in initTestCase and reached through Cli.
class TesteCliGuiaPdf : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // Every external tool must be on PATH before the fixture is built; otherwise the whole case
    // fails and names the missing tool.
    for (const char* ferramenta : {"pdftotext", "pdftoppm", "pdfimages", "pdfinfo", "zbarimg"})
      QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(ferramenta)).isEmpty(),
               qPrintable(QStringLiteral("%1 ausente (scripts/instalar-dependencias.sh)").arg(QLatin1String(ferramenta))));
    p = std::make_unique<TPastaTeste>();
    Fixture(*p);
    // The folder is closed once the fixture is written, before any vorn-cli run.
    p->Fechar();
  }
  void cleanupTestCase() { p.reset(); }

  // The guide of the example as a user checks it.
  void guiaExemplo() {
    const QString pdf = p->Caminho(QStringLiteral("g.pdf"));
    const TSaidaCli r = Cli({QStringLiteral("guia"), Linha(CodigoExemplo), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // VORN_GUIA_PDF=/path/g.pdf keeps a copy to look at.
    if (qEnvironmentVariableIsSet("VORN_GUIA_PDF")) {
      // QFile::copy does not overwrite an existing file, so any old copy is removed first.
      QFile::remove(qEnvironmentVariable("VORN_GUIA_PDF"));
      QFile::copy(pdf, qEnvironmentVariable("VORN_GUIA_PDF"));
    }
    const QString info = Rodar(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // One page of 595 by 907 points; either size may carry decimals.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 907(\\.\\d+)? pts"))), qPrintable(info));
    const QString texto = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The single page holds a company copy and a bank copy, so the header and the grouped 48-digit
    // line each appear twice and each copy label once.
    QCOMPARE(texto.count(QStringLiteral("VORN - Guia de Recolhimento Rescisório do FGTS")), 2);
    QCOMPARE(texto.count(QStringLiteral("Via Empresa")), 1);
    QCOMPARE(texto.count(QStringLiteral("Via Banco")), 1);
    QCOMPARE(texto.count(QStringLiteral("858000000011 234502392000 401010014008 005234567822")), 2);
    // Each value must show up at least once per copy.
    for (const char* t : {"123,45", "01/01/2004", "00140000523456782", "12.345.678/0001-95", "70.000-100", "11- Identificador"})
      QVERIFY2(texto.count(QLatin1String(t)) >= 2, t);
    // Exactly one bar code is read from the page, and it equals the example's.
    QCOMPARE(CodigosLidos(pdf, p->Pasta()), QStringList{CodigoExemplo});
    // Only the two logos are pictures: the bars are drawn.
    const QStringList imagens =
        Rodar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(imagens.size(), 2);
  }

  void totais_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("total");
    // A null total must print as 0,00; 123456789 cents prints with dots between the thousands.
    QTest::newRow("nulo") << CodigoNulo << "0,00";
    QTest::newRow("milhões") << CodigoMilhoes << "1.234.567,89";
  }
  void totais() {
    QFETCH(QString, codigo);
    QFETCH(QString, total);
    const QString pdf = p->Caminho(QStringLiteral("t.pdf"));
    const TSaidaCli r = Cli({QStringLiteral("guia"), Linha(codigo), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QString texto = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(texto.count(total), 2);
    QCOMPARE(CodigosLidos(pdf, p->Pasta()), QStringList{codigo});
  }

  void guiaRecusada() {
    const QString pdf = p->Caminho(QStringLiteral("nada.pdf"));
    // A line with no guide in the fixture gives exit 1, and no PDF is written.
    TSaidaCli r = Cli({QStringLiteral("guia"), Linha(Codigo(1, 1)), QStringLiteral("--pdf"), pdf});
    QCOMPARE(r.codigo, 1);
    QVERIFY(!QFile::exists(pdf));
    // A stored key that is not a typeable line: its page without bars, exit 1 naming it.
    r = Cli({QStringLiteral("guia"), LinhaInvalida(), QStringLiteral("--pdf"), pdf});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(LinhaInvalida()), qPrintable(r.erros));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(Rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QLatin1String("INVALIDA")));
    // --pdf without its path is a usage error.
    QCOMPARE(Cli({QStringLiteral("guia"), Linha(CodigoExemplo), QStringLiteral("--pdf")}).codigo, 2);
  }

  // One page per guide, in the asked order, each with its own bar code.
  void guiasArquivo() {
    const QString pdf = p->Caminho(QStringLiteral("a.pdf"));
    // Only Enviado's two guides, sorted by name in descending order, so NULA's page comes before
    // EXEMPLO's.
    const TSaidaCli r = Cli({QStringLiteral("guias"), QStringLiteral("--arquivo"), Enviado, QStringLiteral("--ordem"),
                             QStringLiteral("nome"), QStringLiteral("--desc"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(Rodar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QCOMPARE(CodigosLidos(pdf, p->Pasta()), (QStringList{CodigoNulo, CodigoExemplo}));
    // -f 2 starts the text at the second page, which is the last one here.
    const QString pagina2 = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    QVERIFY(pagina2.contains(QLatin1String("EXEMPLO")));
    QCOMPARE(pagina2.count(QLatin1String("123,45")), 2);

    const QString nada = p->Caminho(QStringLiteral("vazio.pdf"));
    const TSaidaCli vazio = Cli({QStringLiteral("guias"), QStringLiteral("--arquivo"), QStringLiteral("NENHUM"),
                                 QStringLiteral("--pdf"), nada});
    // An identifier with no guides exits 1 and writes no PDF.
    QCOMPARE(vazio.codigo, 1);
    QVERIFY2(vazio.erros.contains(QStringLiteral("Não há informações para consulta.")), qPrintable(vazio.erros));
    QVERIFY(!QFile::exists(nada));
  }

  void tipos_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QStringList>("nomes");
    // With no filter all five guides come back, in name order.
    QTest::newRow("todas as guias") << QStringList{} << QStringList{"EXEMPLO", "INVALIDA", "MILHOES", "NULA", "PROCESSADA"};
    QTest::newRow("processadas") << QStringList{"--tipo", "processadas"} << QStringList{"PROCESSADA"};
    // informativas on its own keeps the unprocessed guides of the file with a protocol, leaving
    // out NaoEnviado's guides and PROCESSADA.
    QTest::newRow("informativas de arquivos enviados") << QStringList{"--tipo", "informativas"} << QStringList{"EXEMPLO", "NULA"};
    QTest::newRow("todas: enviadas e processadas") << QStringList{"--tipo", "todas"} << QStringList{"EXEMPLO", "NULA", "PROCESSADA"};
    // Naming a file with --arquivo brings its guides in, even though that file has an empty
    // protocol.
    QTest::newRow("informativas de um arquivo") << QStringList{"--tipo", "informativas", "--arquivo", NaoEnviado}
                                                << QStringList{"INVALIDA", "MILHOES"};
    // The same PIS matches with or without its leading zero and finds ANA on both EXEMPLO and
    // PROCESSADA.
    QTest::newRow("PIS com zero à esquerda") << QStringList{"--pis", "01000000008"} << QStringList{"EXEMPLO", "PROCESSADA"};
    QTest::newRow("PIS sem o zero, processadas") << QStringList{"--pis", "1000000008", "--tipo", "processadas"}
                                                 << QStringList{"PROCESSADA"};
  }
  void tipos() {
    QFETCH(QStringList, argumentos);
    QFETCH(QStringList, nomes);
    const TSaidaCli r = Cli(QStringList{QStringLiteral("guias"), QStringLiteral("--json")} + argumentos);
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(Nomes(Json(r)), nomes);
  }

  void pisAusente() {
    // BIA's only guide, EXEMPLO, has no processing date, so the processed filter finds nothing and
    // the run exits 1.
    const TSaidaCli r = Cli({QStringLiteral("guias"), QStringLiteral("--pis"), QStringLiteral("10000000016"),
                             QStringLiteral("--tipo"), QStringLiteral("processadas")});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("Registro não encontrado.")), qPrintable(r.erros));
    // An unknown --tipo, an unknown --ordem and a non-numeric --pis are all usage errors with exit
    // 2.
    QCOMPARE(Cli({QStringLiteral("guias"), QStringLiteral("--tipo"), QStringLiteral("outras")}).codigo, 2);
    QCOMPARE(Cli({QStringLiteral("guias"), QStringLiteral("--ordem"), QStringLiteral("valor")}).codigo, 2);
    QCOMPARE(Cli({QStringLiteral("guias"), QStringLiteral("--pis"), QStringLiteral("12a")}).codigo, 2);
  }

private:
  TSaidaCli Cli(QStringList argumentos) {
    // The two values are prepended in reverse so that the list starts with --pasta and then the
    // folder.
    argumentos.prepend(p->Pasta());
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }
  // Built in initTestCase and destroyed in cleanupTestCase, so one folder lasts through all slots.
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteCliGuiaPdf)
#include "test_cli_guia_pdf.moc"
