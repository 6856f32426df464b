// vorn-cli importar-folha: a clean file into a fresh folder (the tree and the movement show
// it), a re-import that reopens a closed link, a refused file with its findings, usage errors,
// and the import killed in its store pass: after the next start the database is as before.
#include "apoio.h"
#include "geradorFolha.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// Parses stdout as a JSON object. Non-JSON output yields an empty object, so the field checks
// fail.
QJsonObject Json(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()).object(); }

// Puts the global options --pasta and --json ahead of the subcommand and its arguments.
QStringList Args(TPastaTeste& p, const QStringList& resto) {
  return QStringList{QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json")} + resto;
}

// Builds the standard file the test expects to import as two companies and four links. It then
// adds one complement with code 44 to the second worker of the first company. The import reports
// two complements for it, and SFGTBG07 then holds two rows.
TArquivoFolhaTeste Arquivo() {
  TArquivoFolhaTeste a = TArquivoFolhaTeste::Padrao(2, 2);
  a.Empresas[0].Trabalhadores[1].Complementos.push_back(TArquivoFolhaTeste::Complemento(44, {5, 6}));
  return a;
}

} // namespace

class TesteCliImportarFolha : public QObject {
  Q_OBJECT
private slots:
  void LimpoEReimportacao() {
    TPastaTeste p;
    const TArquivoFolhaTeste a = Arquivo();
    // The file is written into the folder, and the folder is closed before the CLI runs on it.
    p.GravarArquivo(QStringLiteral("VORN.RE"), BytesFolha(a.Linhas()));
    p.Fechar();
    TSaidaCli r = RodarCli(Args(p, {QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))}));
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    // Progress text goes to stderr and the JSON result to stdout, so each is checked on its own
    // stream.
    QVERIFY(r.erros.contains(QStringLiteral("Incluindo informações na base")));
    QVERIFY(r.erros.contains(QStringLiteral("9/45")));
    QJsonObject o = Json(r);
    QCOMPARE(o[QStringLiteral("responsavel")].toString(), QStringLiteral("EMPRESA RESPONSAVEL"));
    QCOMPARE(o[QStringLiteral("data_pagamento")].toString(), QStringLiteral("10/12/2026"));
    QCOMPARE(o[QStringLiteral("empresas")].toObject()[QStringLiteral("incluidos")].toInt(), 2);
    QCOMPARE(o[QStringLiteral("vinculos")].toObject()[QStringLiteral("incluidos")].toInt(), 4);
    QCOMPARE(o[QStringLiteral("complementos")].toInt(), 2);
    QVERIFY(o[QStringLiteral("vinculos_reabertos")].toArray().isEmpty());
    // A clean import has no inconsistencias key at all, not an empty array.
    QVERIFY(!o.contains(QStringLiteral("inconsistencias")));

    r = RodarCli(Args(p, {QStringLiteral("arvore")}));
    QCOMPARE(r.codigo, 0);
    const QJsonArray arvore = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QList<int> niveis;
    for (const QJsonValue& v : arvore) niveis << v.toObject()[QStringLiteral("nivel")].toInt();
    // One level-0 root is followed by each company at level 1 and its two links at level 2, in
    // depth-first order.
    QCOMPARE(niveis, (QList<int>{0, 1, 2, 2, 1, 2, 2}));
    r = RodarCli(Args(p, {QStringLiteral("movimento"), QStringLiteral("estado")}));
    QCOMPARE(Json(r)[QStringLiteral("data_pagamento")].toString(), QStringLiteral("10/12/2026"));

    // A closed link is reopened by the re-import and named.
    QVERIFY(p.Abrir());
    // Puts the first link of the second company into movement state 2. The re-import must bring
    // that link back and name it in vinculos_reabertos with its previous state.
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = ") +
               QString::number(a.Empresas[1].Trabalhadores[0].PIS));
    p.Fechar();
    r = RodarCli(Args(p, {QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))}));
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    o = Json(r);
    // On the second import everything already exists, so both companies and all four links count
    // as altered and none as included.
    QCOMPARE(o[QStringLiteral("empresas")].toObject()[QStringLiteral("alterados")].toInt(), 2);
    QCOMPARE(o[QStringLiteral("vinculos")].toObject()[QStringLiteral("alterados")].toInt(), 4);
    QCOMPARE(o[QStringLiteral("vinculos")].toObject()[QStringLiteral("incluidos")].toInt(), 0);
    const QJsonArray reabertos = o[QStringLiteral("vinculos_reabertos")].toArray();
    QCOMPARE(reabertos.size(), 1);
    QCOMPARE(reabertos[0].toObject()[QStringLiteral("pis")].toString(), QString::number(a.Empresas[1].Trabalhadores[0].PIS));
    QCOMPARE(reabertos[0].toObject()[QStringLiteral("estado_anterior")].toInt(), 2);
    QVERIFY(p.Abrir());
    // The re-import adds no rows: still four links and two complements.
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO")), 4);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG07_COMPLEMENTO_SALDO")), 2);
  }

  // A demonstration folder comes with a clean payroll file that matches its sample
  // registration: importing it updates the two companies and the three links.
  void Demonstracao() {
    QTemporaryDir temp;
    const QString pasta = temp.filePath(QStringLiteral("demo"));
    // criar-pasta --demonstracao must create the folder with a VORN.RE that matches its sample
    // registration. The import therefore only alters rows: two companies and three links.
    TSaidaCli r = RodarCli({QStringLiteral("criar-pasta"), QStringLiteral("--demonstracao"), pasta});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("VORN.RE"))));
    r = RodarCli({QStringLiteral("--pasta"), pasta, QStringLiteral("--json"), QStringLiteral("importar-folha"),
                  QDir(pasta).filePath(QStringLiteral("VORN.RE"))});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const QJsonObject o = Json(r);
    QCOMPARE(o[QStringLiteral("empresas")].toObject()[QStringLiteral("alterados")].toInt(), 2);
    QCOMPARE(o[QStringLiteral("vinculos")].toObject()[QStringLiteral("alterados")].toInt(), 3);
    QCOMPARE(o[QStringLiteral("vinculos")].toObject()[QStringLiteral("incluidos")].toInt(), 0);
    QCOMPARE(o[QStringLiteral("complementos")].toInt(), 2);
  }

  void Recusado() {
    TPastaTeste p;
    TArquivoFolhaTeste a = Arquivo();
    // Moves the payment date in the header to 13/12/2026. The movement tests use that date as
    // their Sunday case, and the import must refuse the file.
    a.Pagamento = Datas::Codificar(2026, 12, 13);
    p.GravarArquivo(QStringLiteral("VORN.RE"), BytesFolha(a.Linhas()));
    p.Fechar();
    const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))}));
    QCOMPARE(r.codigo, 1);
    const QJsonArray achados = Json(r)[QStringLiteral("inconsistencias")].toArray();
    QCOMPARE(achados.size(), 1);
    const QJsonObject f = achados[0].toObject();
    QCOMPARE(f[QStringLiteral("codigo")].toString(), QStringLiteral("0397"));
    QCOMPARE(f[QStringLiteral("linha")].toInt(), 1);
    QCOMPARE(f[QStringLiteral("registro")].toString(), QStringLiteral("00"));
    QCOMPARE(f[QStringLiteral("conteudo")].toString(), QStringLiteral("13122026"));
    QVERIFY(!f[QStringLiteral("texto")].toString().isEmpty());
  }

  void Uso() {
    TPastaTeste p;
    p.Fechar();
    // No file argument, or two of them, is a usage error, exit 2.
    QCOMPARE(RodarCli(Args(p, {QStringLiteral("importar-folha")})).codigo, 2);
    QCOMPARE(RodarCli(Args(p, {QStringLiteral("importar-folha"), QStringLiteral("a"), QStringLiteral("b")})).codigo, 2);
    // A file that is not there is a finding (151), not a usage error.
    const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))}));
    // A missing file is reported as finding 0151 with exit 1, in the same JSON shape as any other
    // finding.
    QCOMPARE(r.codigo, 1);
    QCOMPARE(Json(r)[QStringLiteral("inconsistencias")].toArray()[0].toObject()[QStringLiteral("codigo")].toString(),
             QStringLiteral("0151"));
  }

  // Killed in the store pass, with the first worker written: after the next start the database
  // equals the one before, the findings aside; the same file then imports.
  void Morto() {
    TPastaTeste p;
    // Snapshots the data while the folder is still open and before the payroll file exists. This
    // is the state the killed import must leave unchanged.
    const QStringList antes = DumpDados();
    p.GravarArquivo(QStringLiteral("VORN.RE"), BytesFolha(Arquivo().Linhas()));
    p.Fechar();
    QProcess proc;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // VORN_TESTE_PAUSA names the point where the child prints "pausa: folha-gravacao" on stderr.
    // The loop below waits for that marker.
    amb.insert(QStringLiteral("VORN_TESTE_PAUSA"), QStringLiteral("folha-gravacao"));
    proc.setProcessEnvironment(amb);
    proc.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"),
               {QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))});
    QVERIFY(proc.waitForStarted());
    QByteArray lido;
    QDeadlineTimer prazo(60000);
    // Reads stderr in 200 ms slices until the marker shows up, 60 s pass, or the child exits. Each
    // of these ends the loop, so it cannot hang.
    while (!lido.contains("pausa: folha-gravacao") && !prazo.hasExpired() && proc.state() == QProcess::Running) {
      proc.waitForReadyRead(200);
      lido += proc.readAllStandardError();
    }
    QVERIFY2(lido.contains("pausa: folha-gravacao"), lido.constData());
    // The child is then sent SIGKILL, which it cannot catch or handle, so nothing in it runs after
    // the marker.
    QVERIFY(lido.contains("Incluindo informações na base"));
    ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
    QVERIFY(proc.waitForFinished());

    QVERIFY(p.Abrir());
    const QStringList depois = DumpDados();
    // Each line that appeared only after the kill is printed before the comparison, so a failure
    // shows what leaked into the database.
    for (const QString& l : depois)
      if (!antes.contains(l)) qWarning() << "apareceu:" << l;
    QCOMPARE(depois, antes);
    p.Fechar();
    // The same file must then import cleanly, which shows the killed run left nothing that blocks
    // it.
    const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("importar-folha"), p.Caminho(QStringLiteral("VORN.RE"))}));
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
  }
};

QTEST_GUILESS_MAIN(TesteCliImportarFolha)
#include "test_cli_importar_folha.moc"
