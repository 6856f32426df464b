// Deleting guides from the guide query: worker guides go with them, state-3 links of their
// companies left without a processed and settled guide return to state 2, all in one unit that
// a failure leaves untouched; observers hear of the links only after the commit. Also the
// vorn-cli command.
#include "apoio.h"
#include "unExcecoes.h"
#include "unExclusaoGuias.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using U = TUtilitarios;

// Builds a 44-character code from a fixed 41-digit prefix plus n padded to three digits, so 3 ends
// in "003" and 99 in "099". The fixture's inserts and every lookup call the same function, so
// stored and requested codes always match.
QString Linha(int n) {
  return U::LinhaDigitavel(QStringLiteral("85800000001234502392004010100140000523456") + QString::number(n).rightJustified(3, QLatin1Char('0')));
}
// The guides of the fixture.
const int GP1 = 1, GP2 = 2, GV = 3, GP4 = 4;

// Full key of a link: company type and inscription, plus the worker's PIS.
struct TLink {
  int tipo;
  qint64 inscricao;
  qint64 pis;
};
// L1, L2 and L3 share one company. L4 belongs to a type-2 company but reuses L1's PIS, so any
// query that matches a link by PIS alone would mix L1 and L4.
const TLink L1{1, 12345678000195, 1000000008}, L2{1, 12345678000195, 10000000016}, L3{1, 12345678000195, 10000000024},
    L4{2, 123456789012, 1000000008};

// Starting link states are L1=3, L2=3, L3=1 and L4=3. GP1 is processed for L1's company, with
// worker rows for L1 and L2. GP2 is processed, with a worker row for L2. GV has no dates, with a
// worker row for L1. GP4 is processed for L4's company, with a worker row for L4.
void Fixture(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, 12345678000195, 507, 'ALFA', 'E')"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (2, 123456789012, 507, 'OBRA', 'E')"));
  for (qint64 pis : {L1.pis, L2.pis, L3.pis})
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO, IC_SEXO, NU_GRAU_INSTRUCAO) "
                              "VALUES (%1, 'NOME %1', '1980-01-01', 1, 5)").arg(pis));
  auto vinculo = [&](const TLink& l, int estado) {
    p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, IC_ESTADO_MOVIMENTO, "
                              "IC_VALIDACAO_VINCULO) VALUES (%1, %2, %3, 1, '2020-01-01', 'I1', %4, 'S')")
                   .arg(l.tipo).arg(l.inscricao).arg(l.pis).arg(estado));
  };
  vinculo(L1, 3);
  vinculo(L2, 3);
  vinculo(L3, 1);
  vinculo(L4, 3);
  // When processada is set, %4 puts the same date in both DT_QUITACAO and DT_PROCESSAMENTO;
  // otherwise both are NULL. That NULL pair is what makes GV the one unprocessed guide.
  auto guia = [&](int n, const TLink& empresa, bool processada) {
    p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                              "NO_RAZAO_SOCIAL, DT_QUITACAO, DT_PROCESSAMENTO) VALUES ('%1', %2, %3, 'X', %4, %4)")
                   .arg(Linha(n)).arg(empresa.tipo).arg(empresa.inscricao)
                   .arg(processada ? QStringLiteral("'2026-12-01'") : QStringLiteral("NULL")));
  };
  auto trabalhador = [&](int n, const TLink& l) {
    p.Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                              "NU_CATEGORIA_GUIA, NO_EMPREGADO) VALUES ('%1', %2, '2020-01-01', 1, 'NOME')")
                   .arg(Linha(n)).arg(l.pis));
  };
  guia(GP1, L1, true);
  trabalhador(GP1, L1);
  trabalhador(GP1, L2);
  guia(GP2, L1, true);
  trabalhador(GP2, L2);
  guia(GV, L1, false);
  trabalhador(GV, L1);
  guia(GP4, L4, true);
  trabalhador(GP4, L4);
}

// Concatenates the states of L1, L2, L3 and L4 in that order, one character each, so the fixture
// alone yields "3313".
QString Estados(TPastaTeste& p) {
  QString r;
  for (const TLink& l : {L1, L2, L3, L4})
    r += p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = %1 "
                                "AND NU_INSCRICAO = %2 AND NU_PIS = %3").arg(l.tipo).arg(l.inscricao).arg(l.pis));
  return r;
}

// Counts the guide's totalizing row plus its worker rows. After Fixture, GP1 gives 1+2=3 and GP2,
// GV and GP4 give 2 each; a deleted guide gives 0.
int Guias(TPastaTeste& p, int n) {
  return p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(Linha(n))) +
         p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(Linha(n)));
}

// Records every notice it receives, so tests can count them and check the state and image each one
// carries.
struct TObservador : IObservadorVinculos {
  std::vector<std::tuple<TChaveVinculo, int, int>> Avisos;
  void EstadoMovimentoAlterado(const TChaveVinculo& v, int estado, int imagem) override { Avisos.emplace_back(v, estado, imagem); }
};

// After this, every UPDATE of a link raises E_FALHA_TESTE, which makes returning a link to state 2
// fail.
void FalharAtualizacaoVinculo(TPastaTeste& p) {
  p.Executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha injetada'"));
  p.Executar(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR SFGTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS "
                            "BEGIN EXCEPTION E_FALHA_TESTE; END"));
}

} // namespace

class TesteExclusaoGuias : public QObject {
  Q_OBJECT
private slots:
  // estados is the Estados string expected after deletion; devolvidos is the number of links that
  // return to state 2.
  void excluir_data() {
    QTest::addColumn<QList<int>>("guias");
    QTest::addColumn<QString>("estados"); // L1 L2 L3 L4 afterwards
    QTest::addColumn<int>("devolvidos");
    // GV is unprocessed, so removing it takes no processed guide away from any link, and no state
    // changes.
    QTest::newRow("validada: nenhum estado muda") << QList<int>{GV} << "3313" << 0;
    // L1 keeps only GV, which is unprocessed, so L1 goes to 2. L2 still has the processed GP2, so
    // L2 stays at 3.
    QTest::newRow("única processada de L1") << QList<int>{GP1} << "2313" << 1;
    QTest::newRow("as duas processadas") << QList<int>{GP1, GP2} << "2213" << 2;
    // Only L4 returns, even though L1 has the same PIS: L1 stays at 3 because GP1 and GP2 still
    // stand.
    QTest::newRow("outra empresa") << QList<int>{GP4} << "3312" << 1;
  }
  void excluir() {
    QFETCH(QList<int>, guias);
    QFETCH(QString, estados);
    QFETCH(int, devolvidos);
    TPastaTeste p;
    Fixture(p);
    TObservador observador;
    // The observer lives on the stack. It is removed before any check, because a failing QCOMPARE
    // returns early and would otherwise leave it registered.
    AdicionarObservadorVinculos(&observador);
    TExclusaoGuias e;
    QStringList linhas;
    for (int g : guias) linhas << Linha(g);
    const bool ok = e.Excluir(linhas);
    RemoverObservadorVinculos(&observador);
    QVERIFY2(ok, qPrintable(e.CodigoMensagem));
    QCOMPARE(e.GuiasExcluidas, linhas);
    QCOMPARE(Estados(p), estados);
    for (int g : guias) QCOMPARE(Guias(p, g), 0);
    QCOMPARE(int(e.VinculosDevolvidos.size()), devolvidos);
    QCOMPARE(int(observador.Avisos.size()), devolvidos);
    // Every notice must carry state 2 and image 23.
    for (const auto& [v, estado, imagem] : observador.Avisos) {
      QCOMPARE(estado, 2);
      QCOMPARE(imagem, 23);
    }
    // When no transaction is open, Excluir opens and ends its own, leaving the session outside a
    // transaction.
    QVERIFY(!Sessao->EmTransacao());
  }

  void chaveDevolvida() {
    TPastaTeste p;
    Fixture(p);
    TExclusaoGuias e;
    QVERIFY(e.Excluir({Linha(GP1)}));
    QCOMPARE(e.VinculosDevolvidos.size(), size_t(1));
    // The returned key is L1 with category 1 and admission 01/01/2020, exactly as the fixture
    // inserted it.
    const TChaveVinculo& c = e.VinculosDevolvidos[0];
    QCOMPARE(int(c.TipoInscricao), 1);
    QCOMPARE(c.Inscricao, L1.inscricao);
    QCOMPARE(c.PIS, L1.pis);
    QCOMPARE(c.Categoria, 1);
    QCOMPARE(Datas::Formatar(QStringLiteral("dd/mm/yyyy"), c.DataAdmissao), QStringLiteral("01/01/2020"));
    QCOMPARE(Guias(p, GV), 2); // the other guides stay
    QCOMPARE(Guias(p, GP2), 2);
  }

  // Nothing changes: a line that is not stored, a failure in the middle of the unit.
  void nadaMuda() {
    TPastaTeste p;
    Fixture(p);
    TObservador observador;
    AdicionarObservadorVinculos(&observador);
    TExclusaoGuias e;
    // Linha(99) is not stored, so the call fails with "0092" and names that line. GP1, listed
    // before it, is still whole afterwards.
    QVERIFY(!e.Excluir({Linha(GP1), Linha(99)}));
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0092"));
    QCOMPARE(e.LinhaAusente, Linha(99));
    QCOMPARE(Guias(p, GP1), 3);
    QCOMPARE(Estados(p), QStringLiteral("3313"));

    // This second failure happens on the link update. It reports "0144" and leaves GuiasExcluidas
    // empty, even though guide rows had already been deleted inside the unit.
    FalharAtualizacaoVinculo(p);
    QVERIFY(!e.Excluir({Linha(GP1)}));
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(Guias(p, GP1), 3);
    QCOMPARE(Estados(p), QStringLiteral("3313"));
    QVERIFY(e.GuiasExcluidas.isEmpty());
    QVERIFY(!Sessao->EmTransacao());

    // Inside the caller's transaction the failure reaches the caller.
    {
      // The scope ends without Confirmar. The count that follows shows GP1 still has all three
      // rows.
      TEscopoTransacao escopo(*Sessao);
      QVERIFY_THROWS_EXCEPTION(EBancoDados, e.Excluir({Linha(GP1)}));
    }
    QCOMPARE(Guias(p, GP1), 3);
    RemoverObservadorVinculos(&observador);
    // None of the three failures produced a notice.
    QVERIFY(observador.Avisos.empty());
  }

  // A guide that vanishes while it is being deleted (here a trigger takes it away with its worker
  // guides) fails the whole deletion: the guides deleted before it come back.
  void guiaQueSome() {
    TPastaTeste p;
    Fixture(p);
    // The trigger acts only on GP1's code, so GV, listed first, is deleted normally. For the
    // expected "0092" to name GP1, GP1's worker rows must be deleted before its totalizing row,
    // which the trigger has by then removed.
    p.Executar(QStringLiteral("CREATE TRIGGER T_SOME_TESTE FOR SFGTBG09_GUIA_INDIVIDUAL AFTER DELETE AS BEGIN "
                              "DELETE FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = OLD.CO_BARRAS AND "
                              "CO_BARRAS = '%1'; END")
                   .arg(Linha(GP1)));
    TExclusaoGuias e;
    QVERIFY(!e.Excluir({Linha(GV), Linha(GP1)}));
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0092"));
    QCOMPARE(e.LinhaAusente, Linha(GP1));
    QVERIFY(e.GuiasExcluidas.isEmpty());
    // GV, deleted before the failure, is back with both its rows.
    QCOMPARE(Guias(p, GV), 2);
    QCOMPARE(Guias(p, GP1), 3);
    QCOMPARE(Estados(p), QStringLiteral("3313"));
    QVERIFY(!Sessao->EmTransacao());
  }

  // Inside the caller's transaction the observers wait for the caller's commit.
  void transacaoDoChamador() {
    TPastaTeste p;
    Fixture(p);
    TObservador observador;
    AdicionarObservadorVinculos(&observador);
    TExclusaoGuias e;
    {
      TEscopoTransacao escopo(*Sessao);
      QVERIFY(e.Excluir({Linha(GP1)}));
      // Inside the caller's transaction nothing is announced. After Confirmar, the caller itself
      // delivers the notices with NotificarDevolvidos.
      QVERIFY(observador.Avisos.empty());
      escopo.Confirmar();
    }
    e.NotificarDevolvidos();
    RemoverObservadorVinculos(&observador);
    QCOMPARE(observador.Avisos.size(), size_t(1));
    QCOMPARE(Estados(p), QStringLiteral("2313"));
  }

  void cli() {
    TPastaTeste p;
    Fixture(p);
    // The failing trigger is installed before the first run, so that run exits with code 1 and
    // nothing deleted.
    FalharAtualizacaoVinculo(p);
    // The fixture's connection is closed around every CLI run and reopened only to inspect or
    // change the database.
    p.Fechar();
    // Builds the arguments as "--pasta", folder, then the command and its arguments.
    auto rodar = [&](QStringList a) {
      a.prepend(p.Pasta());
      a.prepend(QStringLiteral("--pasta"));
      return RodarCli(a);
    };
    TSaidaCli r = rodar({QStringLiteral("excluir-guias"), Linha(GP1)});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("Nenhuma guia excluída.")), qPrintable(r.erros));
    p.Abrir();
    QCOMPARE(Guias(p, GP1), 3);
    p.Executar(QStringLiteral("DROP TRIGGER T_FALHA_TESTE"));
    p.Fechar();
    // With the trigger dropped, GP1 and GV go. Only L1 returns, because L2 still has GP2. The PIS
    // is written padded to 11 digits, which gives "01000000008".
    r = rodar({QStringLiteral("excluir-guias"), Linha(GP1), Linha(GV), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("excluidas")).toArray().size(), 2);
    const QJsonArray v = o.value(QStringLiteral("vinculos_estado_2")).toArray();
    QCOMPARE(v.size(), 1);
    QCOMPARE(v[0].toObject().value(QStringLiteral("pis")).toString(), QStringLiteral("01000000008"));
    QCOMPARE(v[0].toObject().value(QStringLiteral("inscricao")).toString(), QStringLiteral("12345678000195"));
    QCOMPARE(v[0].toObject().value(QStringLiteral("admissao")).toString(), QStringLiteral("01/01/2020"));
    r = rodar({QStringLiteral("excluir-guias"), Linha(GP1)});
    QCOMPARE(r.codigo, 1); // already gone
    QVERIFY2(r.erros.contains(QStringLiteral("Registro não encontrado.")), qPrintable(r.erros));
    // A command with no guide lines exits with code 2.
    QCOMPARE(rodar({QStringLiteral("excluir-guias")}).codigo, 2);
  }
};

QTEST_GUILESS_MAIN(TesteExclusaoGuias)
#include "test_exclusao_guias.moc"
