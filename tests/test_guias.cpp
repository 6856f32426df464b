// The guide store: company guides stored as validated and as processed, their renaming from
// the placeholder line with their worker guides, worker guides stored and found by key list,
// ordered queries, deletions, and how a database failure reaches the caller.
#include "apoio.h"
#include "unDatas.h"
#include "unEmpresa.h"
#include "unEndereco.h"
#include "unExcecoes.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {

using U = TUtilitarios;

// Identifier given to every company guide that PreencherEmpresa fills. ExcluirPorArquivo and
// LinhasArquivo select by it, and Fixture-like updates move a guide away from it by overwriting
// NU_IDENTIFICADOR_ARQUIVO.
const QString Arquivo = QStringLiteral("202612101430150000000000001234");

// A typeable line (48 digits) of a made-up bar code ending in n.
QString Linha(int n) {
  // The number n is zero-padded to three digits and appended to the fixed digits, so Linha(1),
  // Linha(2) and Linha(20) differ only at the end of the bar code before LinhaDigitavel turns it
  // into a line; an n above 999 is not cut and would make the bar code longer.
  return U::LinhaDigitavel(QStringLiteral("85800000001234502392004010100140000523456") +
                           QString::number(n).rightJustified(3, QLatin1Char('0')));
}

// Fills every company field that ValidadaIdaEVolta reads back, so a column that is not stored or
// not read shows up as a mismatch. The caller sets Total, DataQuitacao, DataProcessamento, Banco
// and Agencia afterwards when a test needs them.
void PreencherEmpresa(TGuiaEmpresa& g, const QString& linha, const QString& inscricao, const QString& nome) {
  g.LinhaDigitavel = linha;
  g.IdentificadorArquivo = Arquivo;
  TEmpresa& e = g.Empresa();
  e.TipoInscricao = 1;
  e.Inscricao = inscricao;
  e.RazaoSocial = nome;
  // Stored with leading zeros; ValidadaIdaEVolta expects the column to hold 61, because the value
  // goes into a numeric column.
  e.DDD = QStringLiteral("0061");
  e.Telefone = QStringLiteral("33334444");
  e.FPAS = QStringLiteral("507");
  e.Simples = 2;
  e.CNAE = QStringLiteral("4711302");
  TEndereco* end = e.Endereco();
  // The apostrophe checks that quoting survives the store and the reload.
  end->Logradouro = QStringLiteral("RUA D'AJUDA 10");
  end->Bairro = QStringLiteral("CENTRO");
  end->Cidade = QStringLiteral("BRASILIA");
  end->CEP = QStringLiteral("01001000");
  end->UF = QStringLiteral("DF");
  g.DataRecolhimento = Datas::Codificar(2026, 12, 15);
  // Reset here so that each caller that wants a total sets it after this call.
  g.Total = 0;
}

// Returns what GravarValidada returns, so a test can wrap the whole store in QVERIFY.
bool GravarEmpresa(const QString& linha, const QString& inscricao, const QString& nome) {
  TGuiaEmpresa g;
  PreencherEmpresa(g, linha, inscricao, nome);
  return g.GravarValidada();
}

// A worker guide under the line, with its amounts: parcel p, amount a is 1 + p * 5 + a cents
// times the factor, so that every column differs.
bool GravarTrabalhador(const QString& linha, const QString& pis, TDateTime admissao, int categoria,
                       const QString& nome, double fator = 1) {
  TGuiaTrabalhador t;
  t.LinhaDigitavel = linha;
  t.Trabalhador().PIS = pis;
  t.Trabalhador().Nome = nome;
  t.Trabalhador().DataNascimento = Datas::Codificar(1980, 5, 6);
  t.Trabalhador().CTPS = QStringLiteral("12345");
  t.Trabalhador().SerieCTPS = QStringLiteral("001");
  TVinculo& v = t.Vinculo();
  v.DataAdmissao = admissao;
  v.Categoria = static_cast<qint8>(categoria);
  v.DataOpcao = admissao;
  v.DataMovimentacao = Datas::Codificar(2026, 11, 30);
  v.Movimentacao = QStringLiteral("I1");
  v.TipoAviso = 2;
  TRescisao& r = t.Rescisao();
  r.DataDissidio = DataNula;
  r.RemuneracaoAnterior = 1000;
  r.RemuneracaoRescisao = 500;
  r.ValorAvisoPrevio = 1000;
  r.SaldoRescisorio = 10000;
  int n = 1;
  // With this loop order, CalculoAnterior.Deposito gets n = 1 and CalculoMulta.MultaContribuicao
  // gets n = 20. With fator 2 these read back as 0.02 and 0.40. The fixed remunerations and
  // balance above are not scaled.
  for (TRescisao::TValoresCalculados* item : {&r.CalculoAnterior, &r.CalculoRescisao, &r.CalculoAviso, &r.CalculoMulta})
    for (double* valor : {&item->Deposito, &item->JAM, &item->Multa, &item->Contribuicao, &item->MultaContribuicao})
      *valor = (n++) / 100.0 * fator;
  // The line, PIS, admission date and category chosen by the caller decide whether this store adds
  // a row or updates one, as TrabalhadorDuasVezes shows.
  return t.Gravar();
}

// The lines under which a company's worker guides are stored, one entry per worker guide.
QStringList LinhasTrabalhadores(TPastaTeste& p, const QString& pis) {
  QStringList r;
  // Reads the table directly instead of going through TGuiaTrabalhador, so the check does not
  // depend on the query code under test. The rows come back sorted by bar code, which fixes the
  // order that tests compare against.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT CO_BARRAS FROM SFGTBG09_GUIA_INDIVIDUAL WHERE NU_PIS_GUIA = %1 "
                                                    "ORDER BY CO_BARRAS").arg(pis));
  // IsEmpty is checked before Eof, so a result with no rows yields an empty list.
  for (ds->First(); !ds->IsEmpty() && !ds->Eof(); ds->Next()) r << ds->Fields(0).AsString();
  // The folder object is taken only to tie the call to a live test folder; the query runs on the
  // global Sessao.
  Q_UNUSED(p);
  return r;
}

} // namespace

class TesteGuias : public QObject {
  Q_OBJECT
private slots:
  // Each test function gets a new TPastaTeste, and cleanup drops it. The counts that expect 0 or 1
  // rows rely on this, so no rows are left over from another test.
  void init() { p = std::make_unique<TPastaTeste>(); }
  void cleanup() { p.reset(); }

  void LinhaProvisoria() {
    // The placeholder has the 48-character form of a real line, and its bar code is all nines, so
    // it can go wherever a line is expected.
    QCOMPARE(TGuiaEmpresa::LinhaProvisoria().size(), 48);
    QCOMPARE(U::CodigoBarrasDaLinha(TGuiaEmpresa::LinhaProvisoria()), QString(44, QLatin1Char('9')));
  }

  // Every field comes back as stored; quotes round-trip; numbers go in as integers.
  void ValidadaIdaEVolta() {
    TGuiaEmpresa g;
    // The name holds an apostrophe, an accented letter and an ampersand, which checks that quoting
    // and the text encoding both round-trip.
    PreencherEmpresa(g, Linha(1), QStringLiteral("11222333000181"), QStringLiteral("D'ÁGUA & FILHOS"));
    g.Total = 1234.5;
    QVERIFY(g.GravarValidada());
    // The cast shows the stored total keeps two decimals, so 1234.5 is written as 1234.50.
    QCOMPARE(p->Valor(QStringLiteral("SELECT CAST(VR_TOTAL_RECOLHIDO AS VARCHAR(20)) FROM SFGTBG08_GUIA_TOTALIZADORA")),
             QStringLiteral("1234.50"));
    QCOMPARE(p->Valor(QStringLiteral("SELECT NU_DDD FROM SFGTBG08_GUIA_TOTALIZADORA")), QStringLiteral("61"));

    TGuiaEmpresa l;
    l.LinhaDigitavel = Linha(1);
    // Only LinhaDigitavel is set before ConsultarGuia, so every other field compared below must
    // come from the stored row.
    QVERIFY(l.ConsultarGuia());
    QCOMPARE(l.LinhaDigitavel, Linha(1));
    QCOMPARE(l.IdentificadorArquivo, Arquivo);
    QCOMPARE(static_cast<int>(l.Empresa().TipoInscricao), 1);
    QCOMPARE(l.Empresa().Inscricao, QStringLiteral("11222333000181"));
    QCOMPARE(l.Empresa().RazaoSocial, QStringLiteral("D'ÁGUA & FILHOS"));
    QCOMPARE(l.Empresa().Endereco()->Logradouro, QStringLiteral("RUA D'AJUDA 10"));
    QCOMPARE(l.Empresa().Endereco()->CEP, QStringLiteral("01001000"));
    QCOMPARE(l.Empresa().Endereco()->UF, QStringLiteral("DF"));
    QCOMPARE(l.Empresa().FPAS, QStringLiteral("507"));
    QCOMPARE(l.Empresa().CNAE, QStringLiteral("4711302"));
    QCOMPARE(static_cast<int>(l.Empresa().Simples), 2);
    QCOMPARE(l.DataRecolhimento, Datas::Codificar(2026, 12, 15));
    QCOMPARE(l.DataProcessamento, DataNula);
    QVERIFY(!l.Processada());
    QCOMPARE(l.Total, 1234.5);

    // A line that was never stored makes ConsultarGuia return false and does not throw.
    TGuiaEmpresa ausente;
    ausente.LinhaDigitavel = Linha(2);
    QVERIFY(!ausente.ConsultarGuia());
  }

  // Processed over validated: bank, agency and dates only; validated again: bank and agency cleared.
  void ProcessadaSobreValidada() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("NOME VALIDADO")));
    p->Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET VR_TOTAL_RECOLHIDO = 99.99"));
    TGuiaEmpresa pr;
    PreencherEmpresa(pr, Linha(1), QStringLiteral("11222333000181"), QStringLiteral("NOME DO BANCO"));
    pr.Empresa().Endereco()->Logradouro = QStringLiteral("OUTRA RUA");
    pr.Banco = 104;
    pr.Agencia = 1234;
    pr.DataQuitacao = Datas::Codificar(2026, 12, 14);
    pr.DataProcessamento = Datas::Codificar(2026, 12, 16);
    QVERIFY(pr.GravarProcessada());

    TGuiaEmpresa l;
    l.LinhaDigitavel = Linha(1);
    QVERIFY(l.ConsultarGuia());
    QVERIFY(l.Processada());
    QCOMPARE(l.Banco, 104);
    QCOMPARE(l.Agencia, 1234);
    QCOMPARE(l.DataQuitacao, Datas::Codificar(2026, 12, 14));
    QCOMPARE(l.Empresa().RazaoSocial, QStringLiteral("NOME VALIDADO"));
    QCOMPARE(l.Empresa().Endereco()->Logradouro, QStringLiteral("RUA D'AJUDA 10"));
    QCOMPARE(l.Total, 99.99);

    // Storing the validated guide again over the processed row overwrites the name and sets bank
    // and agency to NULL. Reading the row back gives Banco 0.
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("DE NOVO")));
    QVERIFY(l.ConsultarGuia());
    QCOMPARE(l.Banco, 0);
    // COALESCE turns NULL into -1, which tells a NULL column apart from a stored zero.
    QCOMPARE(p->Valor(QStringLiteral("SELECT COALESCE(NU_BANCO, -1) || ',' || COALESCE(NU_AGENCIA, -1) "
                                     "FROM SFGTBG08_GUIA_TOTALIZADORA")),
             QStringLiteral("-1,-1"));
    QCOMPARE(l.Empresa().RazaoSocial, QStringLiteral("DE NOVO"));
    QCOMPARE(l.IdentificadorArquivo, Arquivo);
  }

  void ProcessadaNova() {
    TGuiaEmpresa pr;
    PreencherEmpresa(pr, Linha(3), QStringLiteral("11222333000181"), QStringLiteral("NOVA"));
    pr.Total = 50; // not stored by a processed guide
    pr.DataProcessamento = Datas::Codificar(2026, 12, 16);
    QVERIFY(pr.GravarProcessada());
    // A processed guide created without a validated one leaves VR_TOTAL_RECOLHIDO NULL, and
    // ConsultarGuia then reads it as 0.0.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE VR_TOTAL_RECOLHIDO IS NULL")), 1);
    TGuiaEmpresa l;
    l.LinhaDigitavel = Linha(3);
    QVERIFY(l.ConsultarGuia());
    QCOMPARE(l.Total, 0.0);
    QCOMPARE(l.Empresa().RazaoSocial, QStringLiteral("NOVA"));
  }

  void LinhaVazia() {
    TGuiaEmpresa g;
    PreencherEmpresa(g, QString(), QStringLiteral("11222333000181"), QStringLiteral("X"));
    // With an empty line the processed store reports failure, while the validated store and the
    // worker store report success and write nothing, as the two zero counts confirm.
    QVERIFY(!g.GravarProcessada());
    QVERIFY(g.GravarValidada()); // stores nothing
    QVERIFY(GravarTrabalhador(QString(), QStringLiteral("10000000008"), Datas::Codificar(2020, 1, 1), 1, QStringLiteral("A")));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA")), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL")), 0);
  }

  // One row per key: the second store updates it. Every column comes back.
  void TrabalhadorDuasVezes() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    const TDateTime adm = Datas::Codificar(2020, 1, 1);
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("10000000008"), adm, 1, QStringLiteral("ANTES")));
    // Same line, PIS, admission and category as the previous store, so this one replaces the name
    // ANTES and doubles the amounts.
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("10000000008"), adm, 1, QStringLiteral("JOANA D'ARC"), 2));
    // Only the category differs, which adds a second row, so the row key includes the category.
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("10000000008"), adm, 7, QStringLiteral("OUTRA CATEGORIA")));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL")), 2);

    TGuiaTrabalhador t;
    t.LinhaDigitavel = Linha(1);
    // An empty key list selects every worker guide under the line. Ordering by category puts the
    // category 1 row first, and the checks below read that row.
    QVERIFY(t.ConsultarTrabalhadoresGuia({}, TOrdemGuiaTrabalhador{TColunaGuiaTrabalhador::Categoria}));
    QCOMPARE(t.LinhaDigitavel, Linha(1));
    QCOMPARE(t.Trabalhador().PIS, QStringLiteral("10000000008"));
    QCOMPARE(t.Trabalhador().Nome, QStringLiteral("JOANA D'ARC"));
    QCOMPARE(t.Trabalhador().CTPS, QStringLiteral("12345"));
    QCOMPARE(t.Trabalhador().DataNascimento, Datas::Codificar(1980, 5, 6));
    QCOMPARE(t.Vinculo().DataAdmissao, adm);
    QCOMPARE(static_cast<int>(t.Vinculo().Categoria), 1);
    QCOMPARE(t.Vinculo().Movimentacao, QStringLiteral("I1"));
    QCOMPARE(static_cast<int>(t.Vinculo().TipoAviso), 2);
    QCOMPARE(t.Rescisao().DataDissidio, DataNula);
    QCOMPARE(t.Rescisao().SaldoRescisorio, 10000.0);
    QCOMPARE(t.Rescisao().CalculoAnterior.Deposito, 0.02);
    QCOMPARE(t.Rescisao().CalculoMulta.MultaContribuicao, 0.40);
    // Twenty amounts 0.01 .. 0.20, doubled: 4.20; the remunerations and the balance are not in it.
    QCOMPARE(U::ValorComPonto(t.Total()), QStringLiteral("4.20"));
  }

  // The writer's road: each company under the placeholder, its workers under the placeholder,
  // then the rename. A worker with links in both companies keeps both guides.
  void RenomearComTrabalhadores() {
    // Every company and worker below is first stored under this one placeholder line.
    const QString provisoria = TGuiaEmpresa::LinhaProvisoria();
    const TDateTime adm = Datas::Codificar(2020, 1, 1);
    const struct {
      QString inscricao;
      QString linha;
      double total;
    } empresas[] = {{QStringLiteral("11222333000181"), Linha(10), 10.5}, {QStringLiteral("11444777000161"), Linha(20), 20}};
    // The rename has to run inside the loop. Otherwise the second company would overwrite the
    // first's row under the placeholder, and the second company's workers, having the same keys,
    // would update the first company's worker rows instead of adding new ones.
    for (const auto& e : empresas) {
      QVERIFY(GravarEmpresa(provisoria, e.inscricao, QStringLiteral("EMPRESA")));
      QVERIFY(GravarTrabalhador(provisoria, QStringLiteral("10000000008"), adm, 1, e.inscricao));
      QVERIFY(GravarTrabalhador(provisoria, QStringLiteral("10000000016"), adm, 1, e.inscricao));
      TGuiaEmpresa g;
      QVERIFY(g.AtualizarCodigoBarras(provisoria, e.linha, e.total));
    }
    // Nothing is left under the placeholder in either table once both renames have run.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(provisoria)), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(provisoria)), 0);
    for (const auto& e : empresas) {
      TGuiaTrabalhador t;
      t.LinhaDigitavel = e.linha;
      QVERIFY(t.ConsultarTrabalhadoresGuia());
      QCOMPARE(t.QuantidadeRegistros(), 2);
      for (t.Primeiro(); !t.Fim(); t.Proximo()) QCOMPARE(t.Trabalhador().Nome, e.inscricao);
      TGuiaEmpresa g;
      g.LinhaDigitavel = e.linha;
      QVERIFY(g.ConsultarGuia());
      QCOMPARE(g.Empresa().Inscricao, e.inscricao);
      QCOMPARE(g.Total, e.total);
    }
    // The same PIS ends up with one guide under each company line, listed in bar code order.
    QCOMPARE(LinhasTrabalhadores(*p, QStringLiteral("10000000008")), (QStringList{Linha(10), Linha(20)}));
  }

  // Renaming onto a line in use fails whole: the worker guides stay where they were.
  void RenomearFalhaInteira() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    QVERIFY(GravarEmpresa(Linha(2), QStringLiteral("11444777000161"), QStringLiteral("B")));
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("10000000008"), Datas::Codificar(2020, 1, 1), 1, QStringLiteral("X")));
    TGuiaEmpresa g;
    QVERIFY(!g.AtualizarCodigoBarras(Linha(1), Linha(2), 1));
    QCOMPARE(g.CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(LinhasTrabalhadores(*p, QStringLiteral("10000000008")), QStringList{Linha(1)});
    {
      TEscopoTransacao transacao(*Sessao);
      QVERIFY(GravarEmpresa(Linha(3), QStringLiteral("11444777000161"), QStringLiteral("C")));
      // Inside a caller's transaction the same failure is thrown as EBancoDados instead of being
      // returned as false, and the transaction is left open.
      QVERIFY_THROWS_EXCEPTION(EBancoDados, g.AtualizarCodigoBarras(Linha(1), Linha(2), 1));
      QVERIFY(Sessao->EmTransacao());
      // Inside the unit, the failed rename left the worker guide alone as well.
      QCOMPARE(LinhasTrabalhadores(*p, QStringLiteral("10000000008")), QStringList{Linha(1)});
    } // the caller rolls back
    // The guide stored under Linha(3) inside the scope is gone after the scope ends, so only the
    // two earlier company guides remain.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA")), 2);
  }

  void ChaveLista() {
    // The key is the PIS with its hyphen dropped, then the admission date as year-month-day with
    // hyphens, then the category, all joined with no separator.
    QCOMPARE(TGuiaTrabalhador::ChaveLista(QStringLiteral("0123456789-0"), Datas::Codificar(2020, 2, 3), 1),
             QStringLiteral("012345678902020-02-031"));
  }

  // Groups of three keys per query, united; a PIS beginning with 0 is found.
  void ListaDeChaves_data() {
    QTest::addColumn<int>("quantas");
    QTest::addColumn<int>("unioes");
    // Keys are queried in groups of three joined by union. For n keys above zero that gives ceil(n
    // / 3) − 1 unions, so 4 gives 1 and 7 gives 2. No keys means a single query over the whole
    // line.
    QTest::newRow("nenhuma") << 0 << 0;
    QTest::newRow("uma") << 1 << 0;
    QTest::newRow("duas") << 2 << 0;
    QTest::newRow("três") << 3 << 0;
    QTest::newRow("quatro") << 4 << 1;
    QTest::newRow("sete") << 7 << 2;
  }
  void ListaDeChaves() {
    QFETCH(int, quantas);
    QFETCH(int, unioes);
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    QVERIFY(GravarEmpresa(Linha(2), QStringLiteral("11444777000161"), QStringLiteral("B")));
    // Eight workers, the first PIS beginning with 0; another guide holds the same keys.
    QStringList chaves;
    for (int i = 0; i < 8; ++i) {
      // For i = 0 this yields 00000001230, a PIS with leading zeros; a later i such as 7 gives
      // 00777779007.
      const QString pis = QString::number(i * 111111111 + 1230).rightJustified(11, QLatin1Char('0'));
      const TDateTime adm = Datas::Codificar(2019, 1, 1 + i);
      QVERIFY(GravarTrabalhador(Linha(1), pis, adm, 1, QStringLiteral("T%1").arg(i)));
      // The same keys are also stored under Linha(2). Results therefore show whether the query
      // keeps to the guide's own line: a leak would duplicate names.
      QVERIFY(GravarTrabalhador(Linha(2), pis, adm, 1, QStringLiteral("T%1").arg(i)));
      chaves << TGuiaTrabalhador::ChaveLista(pis, adm, 1);
    }
    // The key keeps the leading zeros of the PIS, which the lookup has to match.
    QVERIFY(chaves.first().startsWith(QLatin1String("0000000123")));
    const QStringList pedidas = chaves.mid(0, quantas);
    TGuiaTrabalhador t;
    t.LinhaDigitavel = Linha(1);
    const TOrdemGuiaTrabalhador ordem{TColunaGuiaTrabalhador::Nome, TSentidoOrdem::Decrescente};
    // Counts the unions in the generated SQL; the case "sete" must hold exactly two.
    QCOMPARE(t.SQLTrabalhadoresGuia(pedidas, ordem).count(QStringLiteral(" union ")), unioes);
    QVERIFY(t.ConsultarTrabalhadoresGuia(pedidas, ordem));
    QStringList nomes;
    for (t.Primeiro(); !t.Fim(); t.Proximo()) nomes << t.Trabalhador().Nome;
    QStringList esperados;
    // Names are expected in descending order, from the last requested worker down to T0. With no
    // keys requested, all eight are expected, from T7 down.
    for (int i = (quantas ? quantas : 8) - 1; i >= 0; --i) esperados << QStringLiteral("T%1").arg(i);
    QCOMPARE(nomes, esperados);
  }

  void ChaveInexistente() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("01000000008"), Datas::Codificar(2020, 1, 1), 1, QStringLiteral("A")));
    TGuiaTrabalhador t;
    t.LinhaDigitavel = Linha(1);
    // One key has the wrong category and the other holds a quote and SQL text, so neither matches
    // a row and the query returns false.
    QVERIFY(!t.ConsultarTrabalhadoresGuia({TGuiaTrabalhador::ChaveLista(QStringLiteral("01000000008"), Datas::Codificar(2020, 1, 1), 2),
                                           QStringLiteral("x' OR 1=1 --")}));
    QVERIFY(t.ConsultarTrabalhadoresGuia({TGuiaTrabalhador::ChaveLista(QStringLiteral("01000000008"), Datas::Codificar(2020, 1, 1), 1)}));
  }

  void ConsultarGuias_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<bool>("decrescente");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("nome crescente") << static_cast<int>(TColunaGuiaEmpresa::RazaoSocial) << false
                                    << QStringList{"ALFA", "BETA", "GAMA"};
    QTest::newRow("nome decrescente") << static_cast<int>(TColunaGuiaEmpresa::RazaoSocial) << true
                                      << QStringList{"GAMA", "BETA", "ALFA"};
    QTest::newRow("inscrição") << static_cast<int>(TColunaGuiaEmpresa::Inscricao) << false
                               << QStringList{"BETA", "GAMA", "ALFA"};
  }
  void ConsultarGuias() {
    QFETCH(int, coluna);
    QFETCH(bool, decrescente);
    QFETCH(QStringList, esperados);
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("33000167000101"), QStringLiteral("ALFA")));
    QVERIFY(GravarEmpresa(Linha(2), QStringLiteral("11222333000181"), QStringLiteral("BETA")));
    QVERIFY(GravarEmpresa(Linha(3), QStringLiteral("11444777000161"), QStringLiteral("GAMA")));
    QVERIFY(GravarEmpresa(Linha(4), QStringLiteral("11444777000161"), QStringLiteral("FORA DA SELEÇÃO")));
    // Only these three lines are selected, so the fourth guide, under the same inscription as
    // GAMA, must not appear.
    TListaDadoEmpresa selecao{{Linha(3), 0, 0}, {Linha(1), 0, 0}, {Linha(2), 0, 0}};
    TGuiaEmpresa g;
    QVERIFY(g.ConsultarGuias(selecao, TOrdemGuiaEmpresa{static_cast<TColunaGuiaEmpresa>(coluna),
                                                        decrescente ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente}));
    QStringList nomes;
    for (g.Primeiro(); !g.Fim(); g.Proximo()) nomes << g.Empresa().RazaoSocial;
    QCOMPARE(nomes, esperados);
    // An empty selection makes ConsultarGuias return false.
    QVERIFY(!g.ConsultarGuias({}));
  }

  void ExcluirGuiaLevaTrabalhadores() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    QVERIFY(GravarEmpresa(Linha(2), QStringLiteral("11444777000161"), QStringLiteral("B")));
    for (int linha : {1, 2})
      QVERIFY(GravarTrabalhador(Linha(linha), QStringLiteral("10000000008"), Datas::Codificar(2020, 1, 1), 1, QStringLiteral("X")));
    TGuiaEmpresa g;
    g.LinhaDigitavel = Linha(1);
    // Deleting the company guide also deletes its worker guides, while the worker guide under
    // Linha(2) with the same PIS stays.
    QVERIFY(g.ExcluirGuia());
    QCOMPARE(LinhasTrabalhadores(*p, QStringLiteral("10000000008")), QStringList{Linha(2)});
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA")), 1);
  }

  void ExcluirPorArquivo() {
    QVERIFY(GravarEmpresa(Linha(1), QStringLiteral("11222333000181"), QStringLiteral("A")));
    QVERIFY(GravarEmpresa(Linha(2), QStringLiteral("11444777000161"), QStringLiteral("B")));
    // Moves the second guide to another file identifier, so that deleting by Arquivo affects only
    // the first guide.
    p->Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET NU_IDENTIFICADOR_ARQUIVO = 'OUTRO' WHERE CO_BARRAS = '%1'")
                    .arg(Linha(2)));
    for (int linha : {1, 2})
      QVERIFY(GravarTrabalhador(Linha(linha), QStringLiteral("10000000008"), Datas::Codificar(2020, 1, 1), 1, QStringLiteral("X")));
    TGuiaEmpresa g;
    QVERIFY(g.ExcluirPorArquivo(Arquivo));
    QCOMPARE(LinhasTrabalhadores(*p, QStringLiteral("10000000008")), QStringList{Linha(2)});
    g.IdentificadorArquivo = Arquivo;
    // ConsultarPorArquivo looks up by the IdentificadorArquivo field, which is set on the object
    // first.
    QVERIFY(!g.ConsultarPorArquivo());
    g.IdentificadorArquivo = QStringLiteral("OUTRO");
    QVERIFY(g.ConsultarPorArquivo());
    QCOMPARE(g.LinhaDigitavel, Linha(2));
  }

  // Only a processed and settled guide of the link's company counts.
  void GuiaQuitada_data() {
    QTest::addColumn<bool>("quitada");
    QTest::addColumn<bool>("processada");
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<bool>("achada");
    QTest::newRow("processada e quitada") << true << true << QStringLiteral("11222333000181") << true;
    QTest::newRow("só processada") << false << true << QStringLiteral("11222333000181") << false;
    QTest::newRow("validada") << false << false << QStringLiteral("11222333000181") << false;
    QTest::newRow("de outra empresa") << true << true << QStringLiteral("11444777000161") << false;
  }
  void GuiaQuitada() {
    QFETCH(bool, quitada);
    QFETCH(bool, processada);
    QFETCH(QString, inscricao);
    QFETCH(bool, achada);
    TGuiaEmpresa g;
    PreencherEmpresa(g, Linha(1), inscricao, QStringLiteral("A"));
    // Each date stays unset unless its flag is on, so the "validada" row stores a processed guide
    // that carries neither date.
    if (quitada) g.DataQuitacao = Datas::Codificar(2026, 12, 14);
    if (processada) g.DataProcessamento = Datas::Codificar(2026, 12, 16);
    QVERIFY(g.GravarProcessada());
    const TDateTime adm = Datas::Codificar(2020, 1, 1);
    QVERIFY(GravarTrabalhador(Linha(1), QStringLiteral("01000000008"), adm, 1, QStringLiteral("X")));
    TGuiaTrabalhador t;
    TVinculo& v = t.Vinculo();
    v.TipoInscricao = 1;
    // The link holds the inscription and the PIS as integers, so the stored PIS 01000000008 is
    // looked up as 1000000008.
    v.Inscricao = Q_INT64_C(11222333000181);
    v.PIS = Q_INT64_C(1000000008);
    v.Categoria = 1;
    v.DataAdmissao = adm;
    // A guide is found only when it has both a settlement date and a processing date and belongs
    // to the link's inscription; on success LinhaDigitavel is set to that guide's line.
    QCOMPARE(t.ConsultarGuiaQuitada(), achada);
    if (achada) QCOMPARE(t.LinhaDigitavel, Linha(1));
  }

  void LinhasArquivo() {
    for (int n : {2, 1, 3})
      p->Executar(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA VALUES ('%1', %2, 'L%2')").arg(Arquivo).arg(n));
    TGuiaEmpresa g;
    auto linhas = g.LinhasArquivo(Arquivo);
    QStringList lidas;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) lidas << linhas->Fields(0).AsString();
    QCOMPARE(lidas, (QStringList{"L1", "L2", "L3"}));
    // A blank identifier still yields a dataset object, one with no rows, which is why IsEmpty can
    // be called on the result.
    QVERIFY(g.LinhasArquivo(QStringLiteral("  "))->IsEmpty());
  }

private:
  // Owned per test through init and cleanup, and handed to LinhasTrabalhadores by reference.
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteGuias)
#include "test_guias.moc"
