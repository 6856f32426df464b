// vorn-cli movimento: a movement run headless on a small registration (opening, marking,
// simulation, unmarking and withdrawal at each level, the state after each step), the closing
// check of a participant whose movement code is unknown, and the opening's refusals.
#include "apoio.h"
#include "fixturamovimento.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace FixturaMovimento;

namespace {

// Puts "--pasta <folder> movimento" ahead of the movement subcommand and its arguments.
QStringList Args(TPastaTeste& p, const QStringList& resto) {
  return QStringList{QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("movimento")} + resto;
}

// Parses stdout as an object. On failure it logs the parse error with both streams before
// returning an empty object, so the checks that follow fail.
QJsonObject Json(const TSaidaCli& r) {
  QJsonParseError erro;
  const QJsonDocument d = QJsonDocument::fromJson(r.saida.toUtf8(), &erro);
  if (!d.isObject()) qWarning() << erro.errorString() << r.saida << r.erros;
  return d.object();
}

// "pis:estado" of every link, in tree order.
QStringList Estados(TPastaTeste& p) {
  // Runs "movimento estado --json" on each call, so every comparison reads the states as the CLI
  // sees them after the previous command.
  const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("estado"), QStringLiteral("--json")}));
  QStringList l;
  for (const QJsonValue& v : Json(r).value(QStringLiteral("vinculos")).toArray())
    l << QStringLiteral("%1:%2").arg(v[QStringLiteral("pis")].toString()).arg(v[QStringLiteral("estado")].toInt());
  return l;
}

QStringList Vinculo(qint64 empresa, qint64 pis) {
  // Selects a link by inscription type 1, the company and PIS, category 1 and admission
  // 10/01/2020. It matches only fixture links with that category and date.
  return {QStringLiteral("--vinculo"), QStringLiteral("1"), QString::number(empresa), QString::number(pis),
          QStringLiteral("1"), QStringLiteral("10/01/2020")};
}
// Selects a company by inscription type 1 and number.
QStringList Empresa(qint64 empresa) { return {QStringLiteral("--empresa"), QStringLiteral("1"), QString::number(empresa)}; }

// Opens the folder, runs the statement and closes it again, so the next CLI run sees the change. A
// failed QVERIFY here leaves only this helper, not the calling test.
void Sql(TPastaTeste& p, const QString& sql) {
  QVERIFY(p.Abrir());
  p.Executar(sql);
  p.Fechar();
}

} // namespace

class TesteCliMovimento : public QObject {
  Q_OBJECT
private slots:
  void Roteiro() {
    TPastaTeste p;
    Montar(p);
    p.Fechar();
    const QString a = QString::number(Ana), b = QString::number(Bruno), c = QString::number(Carla),
                  d = QString::number(Davi);

    TSaidaCli r = RodarCli(Args(p, {QStringLiteral("estado"), QStringLiteral("--json")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // Before abrir there is no opening, so data_pagamento is null.
    QVERIFY(Json(r).value(QStringLiteral("data_pagamento")).isNull());

    r = RodarCli(Args(p, {QStringLiteral("abrir"), QStringLiteral("10/12/2026")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    r = RodarCli(Args(p, {QStringLiteral("estado"), QStringLiteral("--json")}));
    QCOMPARE(Json(r).value(QStringLiteral("data_pagamento")).toString(), QStringLiteral("10/12/2026"));

    r = RodarCli(Args(p, {QStringLiteral("participar")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    r = RodarCli(Args(p, {QStringLiteral("estado"), QStringLiteral("--json")}));
    const QJsonObject estado = Json(r);
    // After participar, three links are in state 1 and one (Davi) is in state 2. Three empresas
    // are listed.
    QCOMPARE(estado.value(QStringLiteral("participantes")).toInt(), 3); // links, not their companies
    const QJsonObject porEstado = estado.value(QStringLiteral("estados")).toObject();
    QCOMPARE(porEstado.value(QStringLiteral("1")).toInt(), 3);
    QCOMPARE(porEstado.value(QStringLiteral("2")).toInt(), 1);
    QCOMPARE(estado.value(QStringLiteral("empresas")).toArray().size(), 3);

    // The simulation's totals are the calculation's for the same links.
    r = RodarCli(Args(p, {QStringLiteral("simular"), QStringLiteral("--json")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject sim = Json(r);
    double somaEmpresas = 0, somaTrabalhadores = 0;
    for (const QJsonValue& e : sim.value(QStringLiteral("empresas")).toArray()) {
      somaEmpresas += e[QStringLiteral("valor")].toDouble();
      QCOMPARE(e[QStringLiteral("data_prevista")].toString(), QStringLiteral("10/12/2026"));
    }
    QMap<QString, double> porPis;
    for (const QJsonValue& t : sim.value(QStringLiteral("trabalhadores")).toArray()) {
      somaTrabalhadores += t[QStringLiteral("valor")].toDouble();
      porPis.insert(t[QStringLiteral("pis")].toString(), t[QStringLiteral("valor")].toDouble());
      // Each worker's base_406 must be 1000.0, and the company values must add up to the same
      // total as the worker values.
      QCOMPARE(t[QStringLiteral("base_406")].toDouble(), 1000.0);
    }
    QCOMPARE(porPis.size(), 3);
    QVERIFY(somaTrabalhadores > 0);
    QCOMPARE(somaEmpresas, somaTrabalhadores);
    // Top-level simular is a different command from movimento simular. Its per-PIS totals must
    // match the movement simulation, and its PIS comes as a number, hence toInteger.
    const TSaidaCli calc = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("simular")});
    QVERIFY2(calc.codigo == 0, qPrintable(calc.erros));
    const QJsonArray calculados = QJsonDocument::fromJson(calc.saida.toUtf8()).array();
    QCOMPARE(calculados.size(), 3);
    for (const QJsonValue& v : calculados)
      QCOMPARE(v[QStringLiteral("total")].toDouble(), porPis.value(QString::number(v[QStringLiteral("pis")].toInteger())));

    // Unmarking by level.
    r = RodarCli(Args(p, QStringList{QStringLiteral("desmarcar")} + Vinculo(Beta, Bruno)));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // Unmarking one link affects only Bruno.
    QCOMPARE(Estados(p), (QStringList{a + ":1", b + ":0", c + ":1", d + ":2"}));
    r = RodarCli(Args(p, QStringList{QStringLiteral("desmarcar")} + Empresa(Beta)));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // Unmarking company Beta also clears Carla, which shows Carla's link is under Beta.
    QCOMPARE(Estados(p), (QStringList{a + ":1", b + ":0", c + ":0", d + ":2"}));
    r = RodarCli(Args(p, {QStringLiteral("desmarcar")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // Unmarking with no selector clears every state-1 link, while Davi's state 2 stays.
    QCOMPARE(Estados(p), (QStringList{a + ":0", b + ":0", c + ":0", d + ":2"}));

    // A closed node cannot be unmarked.
    r = RodarCli(Args(p, QStringList{QStringLiteral("desmarcar")} + Vinculo(Gama, Davi)));
    // Davi is in state 2, so unmarking his link is refused with exit 1.
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("O item selecionado não pode ser modificado.")));

    // Withdrawal by level.
    r = RodarCli(Args(p, QStringList{QStringLiteral("retirar")} + Vinculo(Gama, Davi)));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // Withdrawing Davi's link takes it from 2 to 0.
    QCOMPARE(Estados(p), (QStringList{a + ":0", b + ":0", c + ":0", d + ":0"}));
    Sql(p, QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE NU_PIS = %1").arg(Bruno));
    Sql(p, QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS IN (%1, %2)").arg(Ana).arg(Carla));
    // With Bruno set to 3 and Ana and Carla set to 2, withdrawing Beta sets Bruno and Carla to 0.
    // Ana, under another company, keeps 2.
    r = RodarCli(Args(p, QStringList{QStringLiteral("retirar")} + Empresa(Beta)));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(Estados(p), (QStringList{a + ":2", b + ":0", c + ":0", d + ":0"}));
    // Withdrawing with no selector brings Ana to 0 too.
    r = RodarCli(Args(p, {QStringLiteral("retirar")}));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(Estados(p), (QStringList{a + ":0", b + ":0", c + ":0", d + ":0"}));
  }

  // A participant whose movement code is unknown fails the closing check with 0338 and leaves.
  void VerificarCodigoDesconhecido() {
    TPastaTeste p;
    Montar(p);
    AbrirMovimento(p);
    // Bruno is made a participant with the unknown code X9, while Ana is made a participant with
    // her code unchanged. Onde builds the WHERE clause for that link.
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, CO_MOVIMENTACAO = 'X9'") +
               Onde(Beta, Bruno));
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1") + Onde(Alfa, Ana));
    p.Fechar();
    const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("verificar"), QStringLiteral("--json")}));
    QCOMPARE(r.codigo, 1);
    const QJsonArray achados = Json(r).value(QStringLiteral("inconsistencias")).toArray();
    QCOMPARE(achados.size(), 1);
    // Only Bruno's link is reported, with code 0338, and stderr carries FE0368.
    QCOMPARE(achados[0][QStringLiteral("codigo")].toString(), QStringLiteral("0338"));
    QCOMPARE(achados[0][QStringLiteral("pis")].toString(), QString::number(Bruno));
    QVERIFY(r.erros.contains(QStringLiteral("FE0368")));
    // The failed check takes Bruno out to state 0. Ana stays in state 1 and Davi keeps the state 2
    // he had from the fixture.
    QCOMPARE(Estados(p), (QStringList{QString::number(Ana) + ":1", QString::number(Bruno) + ":0",
                                      QString::number(Carla) + ":0", QString::number(Davi) + ":2"}));
    // With every participant valid the check passes.
    const TSaidaCli ok = RodarCli(Args(p, {QStringLiteral("verificar")}));
    // With Bruno out, the remaining participants pass and the check exits 0.
    QVERIFY2(ok.codigo == 0, qPrintable(ok.erros));
  }

  void AberturaRecusada_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("texto");
    // The four rows are: an impossible calendar date, a date outside the validity period, a
    // Sunday, and a weekday whose pro rata index is deleted in the test itself.
    QTest::newRow("inválida") << QStringLiteral("31/02/2026") << QStringLiteral("FE0063");
    QTest::newRow("fora da vigência") << QStringLiteral("10/03/2027") << QStringLiteral("FE0201");
    QTest::newRow("domingo") << QStringLiteral("13/12/2026") << QStringLiteral("FE0397");
    QTest::newRow("dia útil sem índice") << QStringLiteral("15/12/2026") << QStringLiteral("não há índice pro rata");
  }
  void AberturaRecusada() {
    QFETCH(QString, data);
    QFETCH(QString, texto);
    TPastaTeste p;
    Montar(p);
    // Only 15/12/2026 loses its index, so the other rows fail for their own reasons.
    p.Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = '2026-12-15'"));
    p.Fechar();
    const TSaidaCli r = RodarCli(Args(p, {QStringLiteral("abrir"), data}));
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(texto), qPrintable(r.erros));
    QVERIFY(p.Abrir());
    // A refused opening writes no row to SFGTBG01.
    QCOMPARE(p.Contar(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
  }

  // What the windows hide or disable is refused at the command line too, and changes nothing.
  void ComandoRecusado_data() {
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("empresa");
    QTest::addColumn<int>("estado");
    // Each row sets Bruno's link to a state and picks either the link or company Beta as the
    // target of a command the test expects to be refused.
    QTest::newRow("desmarcar processado") << QStringLiteral("desmarcar") << false << 3;
    QTest::newRow("desmarcar fora") << QStringLiteral("desmarcar") << false << 0;
    QTest::newRow("desmarcar empresa fora") << QStringLiteral("desmarcar") << true << 0;
    QTest::newRow("retirar fora") << QStringLiteral("retirar") << false << 0;
    QTest::newRow("retirar participante") << QStringLiteral("retirar") << false << 1;
    QTest::newRow("retirar empresa fora") << QStringLiteral("retirar") << true << 0;
  }
  void ComandoRecusado() {
    QFETCH(QString, comando);
    QFETCH(bool, empresa);
    QFETCH(int, estado);
    TPastaTeste p;
    Montar(p);
    AbrirMovimento(p);
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1").arg(estado) +
               Onde(Beta, Bruno));
    // Adds one alteration row for Bruno's link; Chave supplies its key columns. After the refusal
    // the row must still be there, so the refused command leaves it untouched.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                              "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (%1, 406, 'N', 7)")
                   .arg(Chave(Beta, Bruno)));
    p.Fechar();
    const QStringList antes = Estados(p);
    // The empresa column chooses between selecting company Beta and selecting Bruno's link.
    const TSaidaCli r = RodarCli(Args(p, QStringList{comando} + (empresa ? Empresa(Beta) : Vinculo(Beta, Bruno))));
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("O item selecionado não pode ser modificado.")), qPrintable(r.erros));
    // The refusal leaves every link's state as it was.
    QCOMPARE(Estados(p), antes);
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG05_ALTERACAO_CADASTRAL")), 1);
  }

  void Uso() {
    TPastaTeste p;
    p.Fechar();
    // No subcommand, an unknown subcommand, abrir without a date, and --empresa with only the
    // inscription type are all usage errors, exit 2.
    for (const QStringList& a : {QStringList{}, QStringList{QStringLiteral("fechar-tudo")},
                                 QStringList{QStringLiteral("abrir")},
                                 QStringList{QStringLiteral("desmarcar"), QStringLiteral("--empresa"), QStringLiteral("1")}})
      QCOMPARE(RodarCli(Args(p, a)).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteCliMovimento)
#include "test_cli_movimento.moc"
