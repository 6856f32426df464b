// vorn-cli inconsistencias (the registry as text and JSON) and vorn-cli relatorio
// inconsistencias (the report as a PDF, checked on its text with pdftotext).
#include "apoio.h"
#include "unInconsistencia.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

void Gravar(int tipo, int mensagem, int linha, const QString& nome, const QString& admissao) {
  TInconsistencia i;
  i.NumeroArquivo = tipo;
  i.NumeroMensagem = mensagem;
  i.Registro = QStringLiteral("30");
  i.LinhaErro = linha;
  i.ConteudoCampo = QStringLiteral("CONTEÚDO D'ÁGUA");
  i.TipoInscricaoResponsavel = QStringLiteral("1");
  i.InscricaoResponsavel = QStringLiteral("44555666000199");
  i.RazaoSocialResponsavel = QStringLiteral("ESCRITÓRIO D'ÁVILA");
  i.TipoInscricaoEmpresa = QStringLiteral("1");
  i.InscricaoEmpresa = QStringLiteral("11222333000181");
  i.RazaoSocial = QStringLiteral("PADARIA SÃO JOÃO");
  i.PIS = QStringLiteral("12345678901");
  i.DataAdmissao = admissao;
  i.Categoria = QStringLiteral("01");
  i.NomeEmpregado = nome;
  QCOMPARE(i.Registrar(), 1);
}

// Runs an external tool and returns its stdout, waiting at most 60 s. If the tool is missing the
// result is empty and the text checks fail.
QString Executar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TesteCliInconsistencias : public QObject {
  Q_OBJECT
private slots:
  void Listar() {
    TPastaTeste p;
    Gravar(1, 109, 7, QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("31012005"));
    Gravar(3, 372, 0, QString(), QString());
    p.Fechar();
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("inconsistencias"), QStringLiteral("--json")});
    QCOMPARE(r.codigo, 0);
    const QJsonArray a = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QCOMPARE(a.size(), 2);
    const QJsonObject o = a[0].toObject();
    // Every finding object carries exactly 17 keys, present even when null.
    QCOMPARE(o.keys().size(), 17);
    QCOMPARE(o[QStringLiteral("tipo")].toInt(), 1);
    QCOMPARE(o[QStringLiteral("registro")].toString(), QStringLiteral("30"));
    QCOMPARE(o[QStringLiteral("linha")].toInt(), 7);
    QCOMPARE(o[QStringLiteral("mensagem")].toInt(), 109);
    // The text comes from the message catalog by number, not from the finding record.
    QCOMPARE(o[QStringLiteral("texto")].toString(), QStringLiteral("PIS/PASEP inválido."));
    QCOMPARE(o[QStringLiteral("conteudo")].toString(), QStringLiteral("CONTEÚDO D'ÁGUA"));
    QCOMPARE(o[QStringLiteral("responsavel")].toString(), QStringLiteral("ESCRITÓRIO D'ÁVILA"));
    QCOMPARE(o[QStringLiteral("inscricao_empresa")].toString(), QStringLiteral("11222333000181"));
    QCOMPARE(o[QStringLiteral("empresa")].toString(), QStringLiteral("PADARIA SÃO JOÃO"));
    QCOMPARE(o[QStringLiteral("admissao")].toString(), QStringLiteral("31/01/2005"));
    QCOMPARE(o[QStringLiteral("trabalhador")].toString(), QStringLiteral("JOSÉ D'ÁVILA"));
    const QJsonObject o2 = a[1].toObject();
    // Numbers grow in registration order, so the second finding has the larger one.
    QVERIFY(o2[QStringLiteral("numero")].toInt() > o[QStringLiteral("numero")].toInt());
    QVERIFY(o2[QStringLiteral("admissao")].isNull());
    QVERIFY(o2[QStringLiteral("linha")].isNull());

    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("inconsistencias"),
                  QStringLiteral("--tipo"), QStringLiteral("3")});
    // --tipo 3 keeps only the closing finding.
    QCOMPARE(QJsonDocument::fromJson(r.saida.toUtf8()).array().size(), 1);
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("inconsistencias"), QStringLiteral("--tipo"),
                  QStringLiteral("1")});
    QCOMPARE(r.codigo, 0);
    // The text form prints one line per finding, with the message number and its text.
    QCOMPARE(r.saida.count(QLatin1Char('\n')), 1);
    QVERIFY(r.saida.contains(QStringLiteral("109 - PIS/PASEP inválido.")));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("inconsistencias"), QStringLiteral("--tipo"),
                  QStringLiteral("6")});
    // Kind 6 is rejected as a usage error, exit 2.
    QCOMPARE(r.codigo, 2);
  }

  void RelatorioPdf() {
    TPastaTeste p;
    // Registers a company with IC_ESTADO_EMPRESA 'R'. The closing report must name this company as
    // responsible, not the responsible inscription stored in the findings.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                              "IC_ESTADO_EMPRESA) VALUES (1, 99888777000166, 'CONTADORA SÃO PAULO', 'R')"));
    // Seventy kind-1 findings are enough to push the report past one page.
    for (int i = 1; i <= 70; ++i) Gravar(1, 109, i, QStringLiteral("TRABALHADOR %1").arg(i), QStringLiteral("31012005"));
    Gravar(3, 109, 5, QStringLiteral("JOÃO"), QString());
    p.Fechar();
    const QString pdf = p.Caminho(QStringLiteral("folha.pdf"));
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("relatorio"),
                            QStringLiteral("inconsistencias"), QStringLiteral("--tipo"), QStringLiteral("1"),
                            QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QString info = Executar(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo must report letter size in landscape, 792 by 612 points.
    QVERIFY(info.contains(QStringLiteral("792 x 612 pts (letter)")));
    // The page count is parsed from pdfinfo, and each page must carry its own zero-padded "PAG:
    // nnn/mmm" footer.
    const int paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    QVERIFY(paginas >= 2);
    const QString texto = Executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(texto.contains(QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA")));
    QVERIFY(texto.contains(QStringLiteral("FOLHA DE PAGAMENTO")));
    for (int i = 1; i <= paginas; ++i)
      QVERIFY(texto.contains(QStringLiteral("PAG: %1/%2").arg(i, 3, 10, QLatin1Char('0')).arg(paginas, 3, 10, QLatin1Char('0'))));
    QVERIFY(texto.contains(QStringLiteral("PADARIA SÃO JOÃO")));
    QVERIFY(texto.contains(QStringLiteral("LINHA DO ERRO")));

    // The closing report names the responsible party and has no record columns.
    const QString fechamento = p.Caminho(QStringLiteral("fechamento.pdf"));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("relatorio"), QStringLiteral("inconsistencias"),
                  QStringLiteral("--tipo"), QStringLiteral("3"), QStringLiteral("--pdf"), fechamento});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QString t3 = Executar(QStringLiteral("pdftotext"), {fechamento, QStringLiteral("-")});
    QVERIFY(t3.contains(QStringLiteral("RESPONSÁVEL: 99.888.777/0001-66 - CONTADORA SÃO PAULO")));
    QVERIFY(t3.contains(QStringLiteral("PAG: 001/001")));
    // The kind-3 report shows the responsible party and omits the record and error-line columns.
    QVERIFY(!t3.contains(QStringLiteral("REGISTRO")));
    QVERIFY(!t3.contains(QStringLiteral("LINHA DO ERRO")));

    // Nothing of the kind: the message on stderr, no file, failure.
    const QString vazio = p.Caminho(QStringLiteral("saldo.pdf"));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("relatorio"), QStringLiteral("inconsistencias"),
                  QStringLiteral("--tipo"), QStringLiteral("2"), QStringLiteral("--pdf"), vazio});
    // Kind 2 has no findings, so the report fails with exit 1, its message goes to stderr, and no
    // file is created.
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("Não há dados para a emissão do relatório.")));
    QVERIFY(!QFile::exists(vazio));
  }
};

QTEST_GUILESS_MAIN(TesteCliInconsistencias)
#include "test_cli_inconsistencias.moc"
