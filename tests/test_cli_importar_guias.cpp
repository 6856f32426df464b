// vorn-cli importar-guias on real files: a clean file (identifier, sent file answered, guides,
// links moved), a failed one (its findings and exit 1) and a finding missing from the catalog
// (0396, exit 2).
#include "apoio.h"
#include "geradorGuia.h"
#include "unGlobais.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TesteCliImportarGuias : public QObject {
  Q_OBJECT

  static TSaidaCli Rodar(TPastaTeste& p, QStringList argumentos) {
    // Each prepend goes to the front, so the final arguments start with "--pasta <folder>".
    argumentos.prepend(p.Pasta());
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }

private slots:
  void Limpo() {
    TPastaTeste p;
    // Builds a standard guide file with one company and two workers. GravarBanco writes the
    // matching data through the open session, and the import must report that sent file as
    // answered.
    const TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao(1, 2);
    a.GravarBanco(*Sessao);
    p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(a.Linhas()));
    p.Fechar();
    const TSaidaCli r = Rodar(p, {QStringLiteral("importar-guias"), p.Caminho(QStringLiteral("guia.QEL")), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros + r.saida));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("arquivo")).toString(), a.Identificador);
    QCOMPARE(o.value(QStringLiteral("arquivo_enviado_respondido")).toBool(), true);
    QCOMPARE(o.value(QStringLiteral("guias_empresa")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("guias_trabalhador")).toInt(), 2);
    // Both workers' links are reported as processed, one per worker guide.
    QCOMPARE(o.value(QStringLiteral("vinculos_processados")).toInt(), 2);
    QVERIFY(r.erros.contains(QStringLiteral("Validando arquivo")));
    QVERIFY(r.erros.contains(QStringLiteral("Incluindo informações na base")));
  }

  void ComFalha() {
    TPastaTeste p;
    const TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao(1, 2);
    a.GravarBanco(*Sessao);
    QStringList linhas = a.Linhas();
    AlterarCampo(linhas, 0, QStringLiteral("Servico"), QStringLiteral("FGTX"));
    p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(linhas));
    p.Fechar();
    const TSaidaCli r = Rodar(p, {QStringLiteral("importar-guias"), p.Caminho(QStringLiteral("guia.QEL"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.saida.contains(QStringLiteral("linha 1  registro 00  0247 - ")), qPrintable(r.saida));
    QVERIFY(r.saida.contains(QStringLiteral("[FGTX]")));
    // A refused file writes no company guides.
    QVERIFY(r.saida.contains(QStringLiteral("guias de empresa gravadas: 0")));
  }

  void MensagemNaoCadastrada() {
    TPastaTeste p;
    // Removes message 385 from the catalog, then writes only the first three lines of a standard
    // file. The run must end with exit 2 and 0396 on stderr rather than the ordinary finding exit
    // 1.
    p.Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385"));
    p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(TArquivoGuiaTeste::Padrao(1, 1).Linhas().mid(0, 3)));
    p.Fechar();
    const TSaidaCli r = Rodar(p, {QStringLiteral("importar-guias"), p.Caminho(QStringLiteral("guia.QEL"))});
    QCOMPARE(r.codigo, 2);
    QVERIFY2(r.erros.contains(QStringLiteral("0396 - ")), qPrintable(r.erros));
  }

  void Uso() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    // Without a file argument, importar-guias is a usage error, exit 2.
    QCOMPARE(Rodar(p, {QStringLiteral("importar-guias")}).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteCliImportarGuias)
#include "test_cli_importar_guias.moc"
