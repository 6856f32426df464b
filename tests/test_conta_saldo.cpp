// Worker balance accounts: reads, checks and sums, account rules, insert and delete.
#include "UnRescisao.h"
#include "apoio.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>

namespace {

// Builds a TDateTime through Datas::Codificar from year, month and day, so fixture dates and
// expected values come from the same encoding and compare exactly.
TDateTime D(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// The key of one employment link in the fixture. Chave copies these fields, with the fixed
// category 1, into an account object. Cadastro writes estado as the link's movement state, which
// ListarPorMovimento and Excluir filter on.
struct TVinculoTeste {
  int tipo;
  qint64 inscricao;
  qint64 pis;
  TDateTime admissao;
  // Compared by ListarPorMovimento's state list and by Excluir's open-only switch; the Excluir
  // rows show states 0 and 1 counting as open and 2 and 3 as not.
  int estado;
};

// Company 1 (CNPJ 11222333000181): link A (state 0) with accounts 5001 (100.00, PIS situation
// 1), 5002 (50.00, PIS situation 2) and a situation-3 row; link B (state 2) with 6001; link C
// (state 3) with 7001; link E (state 1) with a situation-3 row only. Company 2 (CNPJ
// 99888777000166): link D (state 1, same worker as A) with 8001. Company 3 (CEI 123456789012):
// link F (state 2) with 9001. Every link has category 1.
const TVinculoTeste A{1, Q_INT64_C(11222333000181), Q_INT64_C(10000000001), D(2010, 1, 4), 0};
const TVinculoTeste B{1, Q_INT64_C(11222333000181), Q_INT64_C(10000000002), D(2012, 3, 1), 2};
const TVinculoTeste C{1, Q_INT64_C(11222333000181), Q_INT64_C(10000000003), D(2015, 5, 4), 3};
// E has only a situation-3 row with number 0, so it sums to 0 and ExisteSaldo is false for it,
// even though the link exists.
const TVinculoTeste E{1, Q_INT64_C(11222333000181), Q_INT64_C(10000000005), D(2016, 1, 4), 1};
// Dd shares A's PIS but belongs to the second company, so ListarPorPIS with A's PIS returns 8001
// while ListarPorEmpresa with A's key does not.
const TVinculoTeste Dd{1, Q_INT64_C(99888777000166), Q_INT64_C(10000000001), D(2018, 1, 2), 1};
// F uses inscription type 2 with a 12-digit number, so only selections that are not limited to A's
// company reach its account 9001.
const TVinculoTeste F{2, Q_INT64_C(123456789012), Q_INT64_C(10000000006), D(2019, 1, 2), 2};

// Formats a date as SQL text through TUtilitarios::SQLData, ready to be spliced into the
// statements below with arg().
QString Data(TDateTime d) { return TUtilitarios::SQLData(d, true); }

// Inserts one account row for link v. Only the number, account situation, PIS situation and
// balance vary; the other columns are fixed literals that CamposELocalizar checks field by field,
// so both must change together. The balance is taken as text so it lands in the SQL as a decimal
// literal, e.g. "50.00".
void Conta(TPastaTeste& p, const TVinculoTeste& v, qint64 numero, int situacao, int situacaoPis, const QString& saldo) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                            "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_VELSA, "
                            "DT_CREDITO_JUROS) VALUES (%1, %2, %3, %4, 1, 'NOME NO BANCO', %5, %6, %7, 2026, 11, %8, "
                            "'2026-12-01', 0, 4455667788, '2026-10-10')")
                 .arg(v.tipo)
                 .arg(v.inscricao)
                 .arg(v.pis)
                 .arg(Data(v.admissao))
                 .arg(numero)
                 .arg(situacao)
                 .arg(situacaoPis)
                 .arg(saldo));
}

// Fills the database for one test in this order: companies, workers, links with their
// termination-info rows, then accounts, so each account follows the link it belongs to.
void Cadastro(TPastaTeste& p) {
  // Three companies; %2 appears twice in the template, so the company name is "EMPRESA " followed
  // by the inscription.
  for (const auto& [tipo, inscricao] : {std::pair{1, Q_INT64_C(11222333000181)}, std::pair{1, Q_INT64_C(99888777000166)},
                                        std::pair{2, Q_INT64_C(123456789012)}})
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                              "IC_ESTADO_EMPRESA) VALUES (%1, %2, 'EMPRESA %2', 'E')")
                   .arg(tipo)
                   .arg(inscricao));
  // Worker i gets PIS 10000000001 + i. The names therefore line up with A, B, C, the fourth PIS, E
  // and F. The fourth PIS has a worker but no link, which SaldosDoVinculo uses for its link
  // without accounts.
  const QStringList nomes{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLA"),
                          QStringLiteral("DANIEL"), QStringLiteral("ELISA"), QStringLiteral("FABIO")};
  for (int i = 0; i < nomes.size(); ++i)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                   .arg(Q_INT64_C(10000000001) + i)
                   .arg(nomes[i]));
  // Each link gets both a link row and a termination-info row, because Incluir and
  // CamposELocalizar read the termination row back by the same key.
  for (const TVinculoTeste& v : {A, B, C, E, Dd, F}) {
    p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, IC_ESTADO_MOVIMENTO) "
                              "VALUES (%1, %2, %3, 1, %4, 'I1', %5)")
                   .arg(v.tipo)
                   .arg(v.inscricao)
                   .arg(v.pis)
                   .arg(Data(v.admissao))
                   .arg(v.estado));
    // Origin 'N' and balance 0 are the starting point that Incluir(true) is expected to change to
    // "C/100.00".
    p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                              "VALUES (%1, %2, %3, 1, %4, 'N', 0)")
                   .arg(v.tipo)
                   .arg(v.inscricao)
                   .arg(v.pis)
                   .arg(Data(v.admissao)));
  }
  // The situation-3 rows carry number 0, PIS situation 0 and balance 0. A and E each have one,
  // which is why a full Restantes listing starts with "0,0".
  Conta(p, A, 0, 3, 0, QStringLiteral("0"));
  // A's two real accounts differ only in PIS situation (1 and 2). ExisteSaldoSituacaoPIS2 and the
  // termination-balance refresh in Incluir depend on that split.
  Conta(p, A, 5001, 0, 1, QStringLiteral("100.00"));
  Conta(p, A, 5002, 0, 2, QStringLiteral("50.00"));
  Conta(p, B, 6001, 0, 1, QStringLiteral("70.00"));
  Conta(p, C, 7001, 0, 1, QStringLiteral("30.00"));
  Conta(p, E, 0, 3, 0, QStringLiteral("0"));
  Conta(p, Dd, 8001, 0, 1, QStringLiteral("10.00"));
  Conta(p, F, 9001, 0, 1, QStringLiteral("20.00"));
}

// Copies a link's key into the account object. Number, situations and balances are left as they
// were, so tests set those after calling it.
void Chave(TContaSaldoTrabalhador& c, const TVinculoTeste& v) {
  // Narrowed to the field's quint8; the fixture only uses types 1 and 2.
  c.NU_TIPO_INSO_EMPRA = static_cast<quint8>(v.tipo);
  c.NU_INSCRICAO = v.inscricao;
  c.NU_PIS = v.pis;
  c.NU_CATEGORIA = 1;
  c.DT_ADMISSAO_VINCULO = v.admissao;
}

// Account numbers of the held rows, sorted.
QList<qint64> Numeros(TContaSaldoTrabalhador& c) {
  // Sorted so the comparisons ignore the query's ORDER BY. Listas checks the ordering separately
  // through the current-row field.
  QList<qint64> r;
  // DataSet() is null until a list call loads rows (SaldosDoVinculo asserts that), so this helper
  // is only used after a successful list.
  const TConjuntoDados* ds = c.DataSet();
  const int coluna = ds->IndiceColuna(QStringLiteral("NU_EMPREGADO_VELSA"));
  for (int i = 0; i < ds->RecordCount(); ++i) r << ds->Valor(i, coluna).inteiro;
  std::sort(r.begin(), r.end());
  return r;
}

// Account numbers left in the table, in order.
QString Restantes() {
  // Reads the table directly through the shared Sessao, independent of any account object.
  // Duplicates are kept, so the two situation-3 rows show as "0,0" and every removed row changes
  // the string.
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT NU_EMPREGADO_VELSA FROM SFGTBG10_CONTA_EMPREGADO_FGTS ORDER BY NU_EMPREGADO_VELSA"));
  QStringList r;
  for (int i = 0; i < ds->RecordCount(); ++i) r << QString::number(ds->Valor(i, 0).inteiro);
  return r.join(QLatin1Char(','));
}

} // namespace

// Each slot that touches the database builds its own TPastaTeste and calls Cadastro, so the slots
// never see each other's rows. Regras and ContaInexistenteValida work on object fields only.
class TesteContaSaldo : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------------------- reads
  void Listas() {
    TPastaTeste p;
    Cadastro(p);
    TContaSaldoTrabalhador c;
    Chave(c, A);
    // With no state list, only A's accounts 5001 and 5002 come back and the situation-3 row is
    // left out. {3} returns just that row, and {0, 3} returns all three. The current-row fields
    // hold the first row loaded.
    QVERIFY(c.ListarPorVinculo());
    QCOMPARE(Numeros(c), (QList<qint64>{5001, 5002}));
    QVERIFY(c.ListarPorVinculo({3}));
    QCOMPARE(c.QuantidadeRegistros(), 1);
    QCOMPARE(int(c.NU_SITUACAO_CONTA_EMPREGADO), 3);
    QVERIFY(c.ListarPorVinculo({0, 3}));
    QCOMPARE(Numeros(c), (QList<qint64>{0, 5001, 5002}));
    // SQLLista keeps the last generated SQL; the test pins the exact IN text, spacing included.
    QVERIFY(c.SQLLista.contains(QStringLiteral("IN ( 0,3)")));

    Chave(c, A);
    // Uses only type and inscription from the key and passes the order text through with the
    // CTAEPR alias. The four rows are A's 5001 and 5002, B's 6001 and C's 7001; both situation-3
    // rows and Dd's account are excluded. With DESC the current row is 7001.
    QVERIFY(c.ListarPorEmpresa(QStringLiteral("CTAEPR.NU_EMPREGADO_VELSA DESC")));
    QCOMPARE(c.QuantidadeRegistros(), 4);
    QCOMPARE(c.NU_EMPREGADO_VELSA, Q_INT64_C(7001)); // the order asked for
    QCOMPARE(Numeros(c), (QList<qint64>{5001, 5002, 6001, 7001}));

    // Selects by PIS across companies, so Dd's 8001 joins A's two accounts, and situation 3 is
    // again left out.
    QVERIFY(c.ListarPorPIS(A.pis, QStringLiteral("CTAEPR.NU_EMPREGADO_VELSA")));
    QCOMPARE(Numeros(c), (QList<qint64>{5001, 5002, 8001}));
    QCOMPARE(c.NU_EMPREGADO_VELSA, Q_INT64_C(5001));

    // A failing query leaves 0144.
    c.SQLFrom = QStringLiteral("FROM TABELA_INEXISTENTE CTAEPR ");
    // The replacement keeps the CTAEPR alias, so only the table name is wrong. The call must
    // report failure through its return value and message code.
    QVERIFY(!c.ListarPorPIS(A.pis));
    QCOMPARE(c.CodigoMensagem, QStringLiteral("0144"));
  }

  // Columns: link states to match (empty means any), whether to stay in A's company, account
  // numbers to keep (empty means any), and the expected sorted numbers.
  void ListarPorMovimento_data() {
    QTest::addColumn<QList<int>>("estados");
    QTest::addColumn<bool>("daEmpresa");
    QTest::addColumn<QList<qint64>>("numeros");
    QTest::addColumn<QList<qint64>>("esperado");
    QTest::newRow("fechados e processados da empresa") << QList<int>{2, 3} << true << QList<qint64>{}
                                                        << QList<qint64>{6001, 7001};
    // Across companies, state 2 covers B and F; C is state 3, so 7001 is left out.
    QTest::newRow("fechados de todas as empresas") << QList<int>{2} << false << QList<qint64>{}
                                                    << QList<qint64>{6001, 9001};
    // Numbers 6001, 8001 and 9001 are asked for, but 8001 and 9001 belong to other companies, so
    // only B's 6001 (state 2) remains.
    QTest::newRow("números da empresa em estado 2 ou 3") << QList<int>{2, 3} << true << QList<qint64>{6001, 8001, 9001}
                                                         << QList<qint64>{6001};
    QTest::newRow("vários números em qualquer estado") << QList<int>{} << false << QList<qint64>{5001, 6001, 8001}
                                                       << QList<qint64>{5001, 6001, 8001};
    // States 0 and 1 cover A, E and Dd. E's only row is situation 3, so the result is A's 5001 and
    // 5002 plus Dd's 8001.
    QTest::newRow("abertos sem conta de situação 3") << QList<int>{0, 1} << false << QList<qint64>{}
                                                     << QList<qint64>{5001, 5002, 8001};
    // Number 0 is requested, yet the situation-3 row carrying it is still not returned.
    QTest::newRow("número de situação 3 nunca vem") << QList<int>{} << false << QList<qint64>{0, 5002}
                                                    << QList<qint64>{5002};
  }
  // The braces turn each fetched QList into the argument's container through its iterator range.
  // A's key supplies the company when daEmpresa is true.
  void ListarPorMovimento() {
    QFETCH(QList<int>, estados);
    QFETCH(bool, daEmpresa);
    QFETCH(QList<qint64>, numeros);
    QFETCH(QList<qint64>, esperado);
    TPastaTeste p;
    Cadastro(p);
    TContaSaldoTrabalhador c;
    Chave(c, A);
    QVERIFY(c.ListarPorMovimento({estados.begin(), estados.end()}, daEmpresa, {numeros.begin(), numeros.end()}));
    QCOMPARE(Numeros(c), esperado);
  }

  // The fields of a row, LocalizarConta and the related objects loaded by its key.
  void CamposELocalizar() {
    TPastaTeste p;
    Cadastro(p);
    TContaSaldoTrabalhador c;
    c.NU_TIPO_INSO_EMPRA = 1;
    c.NU_INSCRICAO = A.inscricao;
    // The company's accounts are listed first, ordered by number, and LocalizarConta is then
    // called with the full key.
    QVERIFY(c.ListarPorEmpresa(QStringLiteral("CTAEPR.NU_EMPREGADO_VELSA")));
    // A shifted admission value with the right number fails, and so does the absent number 5003.
    // Every key part has to match.
    QVERIFY(!c.LocalizarConta(1, 1, 5002, A.pis, A.admissao + 1, A.inscricao));
    QVERIFY(!c.LocalizarConta(1, 1, 5003, A.pis, A.admissao, A.inscricao));
    QVERIFY(c.LocalizarConta(1, 1, 5002, A.pis, A.admissao, A.inscricao));
    // After a hit every field holds the row's values, with the literals written by Conta; e.g. the
    // balance 50.0 comes from the text "50.00".
    QCOMPARE(int(c.NU_TIPO_INSO_EMPRA), 1);
    QCOMPARE(c.NU_INSCRICAO, A.inscricao);
    QCOMPARE(c.NU_PIS, A.pis);
    QCOMPARE(int(c.NU_CATEGORIA), 1);
    QCOMPARE(c.DT_ADMISSAO_VINCULO, A.admissao);
    QCOMPARE(c.NU_EMPREGADO_VELSA, Q_INT64_C(5002));
    QCOMPARE(int(c.NU_SITUACAO_CONTA_EMPREGADO), 0);
    QCOMPARE(int(c.NU_SITUACAO_PIS), 2);
    QCOMPARE(c.VR_SALDO_RESCISORIO, 50.0);
    QCOMPARE(int(c.AA_MAIOR_COMPETENCIA), 2026);
    QCOMPARE(int(c.MM_MAIOR_COMPETENCIA), 11);
    QCOMPARE(c.DT_GRAVACAO_ARQUIVO, D(2026, 12, 1));
    QCOMPARE(int(c.NU_SITUACAO_CONTA_EMPRESA), 0);
    QCOMPARE(c.NU_EMPRESA_VELSA, Q_INT64_C(4455667788));
    QCOMPARE(c.DT_CREDITO_JUROS, D(2026, 10, 10));
    // The related worker, link and termination objects are looked up by the account's key: the
    // first worker's name, A's movement state 0 and origin 'N'.
    QCOMPARE(c.Trabalhador().Nome, QStringLiteral("ANA"));
    QCOMPARE(int(c.Vinculo().EstadoMovimento), 0);
    QCOMPARE(c.Vinculo().DataAdmissao, A.admissao);
    QCOMPARE(c.Rescisao().OrigemSaldo, QStringLiteral("N"));
    // Another row drops the related objects: they are loaded again for it.
    QVERIFY(c.LocalizarConta(1, 1, 6001, B.pis, B.admissao, B.inscricao));
    QCOMPARE(c.Trabalhador().Nome, QStringLiteral("BRUNO"));
    QCOMPARE(int(c.Vinculo().EstadoMovimento), 2);
    // Without loading, the related objects stay empty.
    TContaSaldoTrabalhador vazio;
    // The flag is set before any related object is requested, so Trabalhador() hands back an empty
    // object instead of reading the worker table.
    vazio.CarregaAssociados = false;
    Chave(vazio, A);
    QVERIFY(vazio.Trabalhador().Nome.isEmpty());
  }

  // ---------------------------------------------------------------- checks and sums
  void SaldosDoVinculo_data() {
    // Index into the slot's array: 0 is A, 1 is B, 3 is E and 6 is the link built in the slot with
    // no accounts.
    QTest::addColumn<int>("vinculo");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("existePis2");
    QTest::addColumn<double>("soma");
    // 100 + 50 = 150. The situation-3 row adds 0 and does not count as an existing balance.
    QTest::newRow("100 (PIS 1) e 50 (PIS 2) e situação 3") << 0 << true << true << 150.0;
    QTest::newRow("vínculo fechado, 70 (PIS 1)") << 1 << true << false << 70.0;
    QTest::newRow("só situação 3, saldo 0") << 3 << false << false << 0.0;
    QTest::newRow("sem conta") << 6 << false << false << 0.0;
  }
  // SomaSaldo adds every account of the link, whatever its PIS situation. This differs from the
  // refresh in Incluir, which uses only situation 1.
  void SaldosDoVinculo() {
    QFETCH(int, vinculo);
    QFETCH(bool, existe);
    QFETCH(bool, existePis2);
    QFETCH(double, soma);
    TPastaTeste p;
    Cadastro(p);
    // Uses the fourth PIS, which has a worker but no link or account rows, so every check is false
    // and the sum is 0.
    const TVinculoTeste semConta{1, A.inscricao, Q_INT64_C(10000000004), D(2020, 1, 2), 0};
    const TVinculoTeste vinculos[] = {A, B, C, E, Dd, F, semConta};
    TContaSaldoTrabalhador c;
    Chave(c, vinculos[vinculo]);
    QCOMPARE(c.ExisteSaldo(), existe);
    QCOMPARE(c.ExisteSaldoSituacaoPIS2(), existePis2);
    QCOMPARE(c.SomaSaldo(), soma);
    // The checks and sums run their own queries and do not fill DataSet.
    QVERIFY(!c.DataSet()); // nothing loaded
  }

  // With an unknown table the two checks return false and the sum returns 0, the same values as
  // for a link without accounts.
  void SaldosSemBanco() {
    TPastaTeste p;
    Cadastro(p);
    TContaSaldoTrabalhador c;
    Chave(c, A);
    c.SQLFrom = QStringLiteral("FROM TABELA_INEXISTENTE CTAEPR ");
    QVERIFY(!c.ExisteSaldo());
    QVERIFY(!c.ExisteSaldoSituacaoPIS2());
    QCOMPARE(c.SomaSaldo(), 0.0);
  }

  // ---------------------------------------------------------------- account rules
  void Regras_data() {
    // Every row sets all the rule inputs, runs one named rule, and expects its message code; an
    // empty code means the rule passes.
    QTest::addColumn<QString>("regra");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<int>("situacaoPis");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("situacaoEmpresa");
    QTest::addColumn<double>("credito");
    QTest::addColumn<QString>("codigo");
    // Kept as double because the column is double and is assigned to DT_CREDITO_JUROS. It is a
    // date the credit rule accepts.
    const double cr = D(2008, 1, 1);
    // Situations 4 and -1 give 0216, while 3 passes.
    QTest::newRow("situação 4") << "SituacaoConta" << 4 << 0LL << 0.0 << 1 << 0 << 0 << 0 << cr << "0216";
    QTest::newRow("situação -1") << "SituacaoConta" << -1 << 0LL << 0.0 << 1 << 0 << 0 << 0 << cr << "0216";
    QTest::newRow("situação 3") << "SituacaoConta" << 3 << 0LL << 0.0 << 0 << 0 << 0 << 0 << cr << "";
    // A situation-3 account must carry number 0; a situation-0 account may carry one.
    QTest::newRow("situação 3 com número") << "NumeroEmpregado" << 3 << 123LL << 0.0 << 0 << 0 << 0 << 0 << cr << "0282";
    QTest::newRow("situação 3 sem número") << "NumeroEmpregado" << 3 << 0LL << 0.0 << 0 << 0 << 0 << 0 << cr << "";
    QTest::newRow("situação 0 com número") << "NumeroEmpregado" << 0 << 123LL << 0.0 << 1 << 0 << 0 << 0 << cr << "";
    // A balance is refused with situation 1 (0379) and accepted with situation 0. A situation-1
    // account with a zero balance passes.
    QTest::newRow("saldo com situação 1") << "Saldo" << 1 << 1LL << 10.0 << 1 << 0 << 0 << 0 << cr << "0379";
    QTest::newRow("saldo com situação 0") << "Saldo" << 0 << 1LL << 10.0 << 1 << 0 << 0 << 0 << cr << "";
    QTest::newRow("situação 1 sem saldo") << "Saldo" << 1 << 1LL << 0.0 << 1 << 0 << 0 << 0 << cr << "";
    // With an account number, PIS situations 0 and 3 give 0285 and 2 passes. Without one
    // (situation 3, number 0), PIS situation 1 gives 0345 and 0 passes.
    QTest::newRow("PIS situação 0 com conta") << "SituacaoPIS" << 0 << 1LL << 0.0 << 0 << 0 << 0 << 0 << cr << "0285";
    QTest::newRow("PIS situação 3 com conta") << "SituacaoPIS" << 0 << 1LL << 0.0 << 3 << 0 << 0 << 0 << cr << "0285";
    QTest::newRow("PIS situação 2 com conta") << "SituacaoPIS" << 0 << 1LL << 0.0 << 2 << 0 << 0 << 0 << cr << "";
    QTest::newRow("PIS situação 1 sem conta") << "SituacaoPIS" << 3 << 0LL << 0.0 << 1 << 0 << 0 << 0 << cr << "0345";
    QTest::newRow("PIS situação 0 sem conta") << "SituacaoPIS" << 3 << 0LL << 0.0 << 0 << 0 << 0 << 0 << cr << "";
    // An account with no number must have month and year both 0; either one set gives 0286.
    QTest::newRow("sem conta com mês") << "MaiorCompetencia" << 3 << 0LL << 0.0 << 0 << 0 << 1 << 0 << cr << "0286";
    QTest::newRow("sem conta com ano") << "MaiorCompetencia" << 3 << 0LL << 0.0 << 0 << 2008 << 0 << 0 << cr << "0286";
    QTest::newRow("sem conta, mês e ano 0") << "MaiorCompetencia" << 3 << 0LL << 0.0 << 0 << 0 << 0 << 0 << cr << "";
    QTest::newRow("mês 13") << "MaiorCompetencia" << 0 << 1LL << 0.0 << 1 << 2008 << 13 << 0 << cr << "0034";
    QTest::newRow("ano 1966") << "MaiorCompetencia" << 0 << 1LL << 0.0 << 1 << 1966 << 5 << 0 << cr << "0102";
    // When both month and year are out of range, the year's code 0102 is the one reported.
    QTest::newRow("mês 13 e ano 1966: o ano vale") << "MaiorCompetencia" << 0 << 1LL << 0.0 << 1 << 1966 << 13 << 0 << cr
                                                   << "0102";
    QTest::newRow("ano 2008") << "MaiorCompetencia" << 0 << 1LL << 0.0 << 1 << 2008 << 12 << 0 << cr << "";
    QTest::newRow("sem competência") << "MaiorCompetencia" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 0 << cr << "";
    // Company situation 1 with a credit date gives 0346. Situation 2 with no date passes. With
    // situation 0, a missing date or one in the earlier year gives 0369, and the first day of the
    // next year passes, which pins the boundary.
    QTest::newRow("crédito com empresa em ocorrência") << "CreditoJuros" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 1 << cr
                                                       << "0346";
    QTest::newRow("sem crédito com empresa em ocorrência") << "CreditoJuros" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 2
                                                           << DataNula << "";
    QTest::newRow("crédito de 1966") << "CreditoJuros" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 0 << D(1966, 12, 31)
                                     << "0369";
    QTest::newRow("crédito sem data, empresa sem ocorrência") << "CreditoJuros" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 0
                                                              << DataNula << "0369";
    QTest::newRow("crédito de 01/01/1967") << "CreditoJuros" << 0 << 1LL << 0.0 << 1 << 0 << 0 << 0 << D(1967, 1, 1)
                                           << "";
  }
  // Fills only the fields named in the row, then calls a single rule chosen by name.
  void Regras() {
    QFETCH(QString, regra);
    QFETCH(int, situacao);
    QFETCH(qint64, numero);
    QFETCH(double, saldo);
    QFETCH(int, situacaoPis);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(int, situacaoEmpresa);
    QFETCH(double, credito);
    QFETCH(QString, codigo);
    TContaSaldoTrabalhador c;
    c.CodigoMensagem = QStringLiteral("9999"); // every rule clears the previous code
    c.NU_SITUACAO_CONTA_EMPREGADO = static_cast<qint8>(situacao);
    c.NU_EMPREGADO_VELSA = numero;
    c.VR_SALDO_RESCISORIO = saldo;
    c.NU_SITUACAO_PIS = static_cast<qint8>(situacaoPis);
    c.AA_MAIOR_COMPETENCIA = static_cast<qint16>(ano);
    c.MM_MAIOR_COMPETENCIA = static_cast<qint8>(mes);
    c.NU_SITUACAO_CONTA_EMPRESA = static_cast<qint8>(situacaoEmpresa);
    c.DT_CREDITO_JUROS = credito;
    bool ok = false;
    if (regra == QLatin1String("SituacaoConta")) ok = c.ValidarSituacaoConta();
    else if (regra == QLatin1String("NumeroEmpregado")) ok = c.ValidarNumeroEmpregado();
    else if (regra == QLatin1String("Saldo")) ok = c.ValidarSaldo();
    else if (regra == QLatin1String("SituacaoPIS")) ok = c.ValidarSituacaoPIS();
    else if (regra == QLatin1String("MaiorCompetencia")) ok = c.ValidarMaiorCompetencia();
    else if (regra == QLatin1String("CreditoJuros")) ok = c.ValidarCreditoJuros();
    else QFAIL("regra desconhecida");
    QCOMPARE(c.CodigoMensagem, codigo);
    // The bool result and the message code must agree: true exactly when the code is empty.
    QCOMPARE(ok, codigo.isEmpty());
  }

  // An account of situation 3 with everything 0 passes every rule.
  void ContaInexistenteValida() {
    // All other fields stay at their zero defaults. The credit date must be set, because with
    // company situation 0 a missing date fails with 0369.
    TContaSaldoTrabalhador c;
    c.NU_SITUACAO_CONTA_EMPREGADO = 3;
    c.DT_CREDITO_JUROS = D(2008, 1, 1);
    QVERIFY(c.ValidarSituacaoConta() && c.ValidarNumeroEmpregado() && c.ValidarSaldo() && c.ValidarSituacaoPIS() &&
            c.ValidarMaiorCompetencia() && c.ValidarCreditoJuros());
  }

  // ---------------------------------------------------------------- writing
  void Incluir() {
    TPastaTeste p;
    Cadastro(p);
    // Only the accounts are removed; links and termination rows stay, so Incluir can look up the
    // worker and refresh the termination row.
    p.Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    TContaSaldoTrabalhador c;
    Chave(c, A);
    c.NU_EMPREGADO_VELSA = 5001;
    c.NU_SITUACAO_PIS = 1;
    c.VR_SALDO_RESCISORIO = 100.0;
    c.AA_MAIOR_COMPETENCIA = 2026;
    c.MM_MAIOR_COMPETENCIA = 11;
    c.DT_GRAVACAO_ARQUIVO = D(2026, 12, 1);
    c.NU_EMPRESA_VELSA = Q_INT64_C(4455667788);
    c.DT_CREDITO_JUROS = D(2026, 10, 10);
    // With false the termination row is left alone, so its origin is still 'N' afterwards.
    QVERIFY(c.Incluir(false));
    // The name is the related worker's.
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), QStringLiteral("ANA"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = "
                                    "10000000001 AND NU_INSCRICAO = 11222333000181")),
             QStringLiteral("N"));
    // The second account, with the termination balance refreshed: the sum of PIS situation 1.
    c.NU_EMPREGADO_VELSA = 5002;
    c.NU_SITUACAO_PIS = 2;
    c.VR_SALDO_RESCISORIO = 50.0;
    // The refresh writes origin 'C' and the sum of PIS situation 1, i.e. 5001's 100.00, leaving
    // out 5002's 50. SomaSaldo over both accounts still gives 150.
    QVERIFY(c.Incluir(true));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO || '/' || VR_SALDO_RESCISORIO FROM "
                                    "SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = 10000000001 AND NU_INSCRICAO = "
                                    "11222333000181")),
             QStringLiteral("C/100.00"));
    QCOMPARE(c.SomaSaldo(), 150.0);
    // An account the bank does not have: number, situations, month and year stored as 0, not NULL.
    TContaSaldoTrabalhador semConta;
    // With related loading off, the name set through Trabalhador() is the one written. The
    // apostrophe checks that the INSERT quotes it.
    semConta.CarregaAssociados = false;
    Chave(semConta, E);
    semConta.NU_SITUACAO_CONTA_EMPREGADO = 3;
    semConta.Trabalhador().Nome = QStringLiteral("ELISA D'AVILA");
    // The unset credit date is stored as NULL, while the numeric fields are stored as 0.
    QVERIFY(semConta.Incluir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = 10000000005 AND "
                                     "NU_EMPREGADO_VELSA = 0 AND NU_SITUACAO_PIS = 0 AND AA_MAIOR_COMPETENCIA = 0 AND "
                                     "MM_MAIOR_COMPETENCIA = 0 AND NU_EMPRESA_VELSA = 0 AND VR_SALDO_RESCISORIO = 0 "
                                     "AND NO_EMPREGADO = 'ELISA D''AVILA' AND DT_CREDITO_JUROS IS NULL")),
             1);
    // The same account again: false, 0144, nothing changed.
    QVERIFY(!semConta.Incluir());
    // A second INSERT with the same key fails, and the table keeps 3 rows: 5001, 5002 and E's
    // situation-3 row.
    QCOMPARE(semConta.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 3);
  }

  // The balance refresh fails inside the caller's transaction: false with 0144 and the
  // account's INSERT undone with it.
  void IncluirFalhaNaAtualizacaoSemMetade() {
    TPastaTeste p;
    Cadastro(p);
    const int antes = p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    // A BEFORE UPDATE trigger that raises on the termination table makes the refresh fail after
    // the account INSERT has already run.
    p.Executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'atualizacao recusada'"));
    p.Executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR SFGTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS BEGIN "
                              "EXCEPTION E_TESTE; END"));
    TContaSaldoTrabalhador c;
    Chave(c, A);
    c.NU_EMPREGADO_VELSA = 5009;
    c.NU_SITUACAO_PIS = 1;
    c.VR_SALDO_RESCISORIO = 10.0;
    // The caller's transaction is open before the call; Incluir works inside it.
    Sessao->IniciarTransacao();
    QVERIFY(!c.Incluir(true));
    QCOMPARE(c.CodigoMensagem, QStringLiteral("0144"));
    // A failing Incluir leaves the caller's transaction open instead of ending it.
    QVERIFY(Sessao->EmTransacao());
    // Still inside the transaction, the new account row is already gone, so the INSERT was undone
    // without rolling back the caller's work.
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), antes);
    // Committing afterwards still leaves the count unchanged, so nothing half-written was waiting
    // to be committed.
    Sessao->ConfirmarTransacao();
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), antes);
  }

  // Each account goes on its own row's terms: deleting one account by number keeps the link's
  // other accounts, and a company's open accounts go without those of its closed links.
  void Excluir_data() {
    // Columns: link index (0 A, 1 B, 2 C, 5 F), account number, whether to widen to the link's
    // company, whether to limit to the number, whether to limit to open links, and the expected
    // Restantes text.
    QTest::addColumn<int>("vinculo");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<bool>("porEmpresa");
    QTest::addColumn<bool>("porNumero");
    QTest::addColumn<bool>("soEmAberto");
    QTest::addColumn<QString>("restantes");
    const QString todas = QStringLiteral("0,0,5001,5002,6001,7001,8001,9001");
    QTest::newRow("uma conta pelo número") << 0 << 5001LL << false << true << true
                                           << "0,0,5002,6001,7001,8001,9001";
    // Deleting by number 0 removes A's situation-3 row but keeps E's row, which has the same
    // number.
    QTest::newRow("conta de situação 3 pelo número 0") << 0 << 0LL << false << true << true
                                                       << "0,5001,5002,6001,7001,8001,9001";
    QTest::newRow("número de vínculo fechado, só em aberto") << 1 << 6001LL << false << true << true << todas;
    QTest::newRow("número de vínculo fechado, qualquer estado") << 1 << 6001LL << false << true << false
                                                                << "0,0,5001,5002,7001,8001,9001";
    // By link without a number, A's situation-3 row goes too, unlike in the listing methods; E's
    // row stays.
    QTest::newRow("todas do vínculo em aberto") << 0 << 0LL << false << false << true << "0,6001,7001,8001,9001";
    QTest::newRow("todas do vínculo processado, só em aberto") << 2 << 0LL << false << false << true << todas;
    QTest::newRow("todas do vínculo processado, qualquer estado") << 2 << 0LL << false << false << false
                                                                  << "0,0,5001,5002,6001,8001,9001";
    // Open links in the first company are A (state 0) and E (state 1), so their rows 0, 0, 5001
    // and 5002 go, and B's 6001 and C's 7001 stay.
    QTest::newRow("empresa, só em aberto: ficam os fechados") << 0 << 0LL << true << false << true
                                                              << "6001,7001,8001,9001";
    // F is state 2, so nothing matches. The call still succeeds, and all eight rows remain.
    QTest::newRow("empresa sem vínculo aberto, só em aberto") << 5 << 0LL << true << false << true << todas;
    // Every row of the first company goes; only Dd's 8001 and F's 9001 remain.
    QTest::newRow("empresa, qualquer estado") << 0 << 0LL << true << false << false << "8001,9001";
    QTest::newRow("empresa, pelo número") << 0 << 5002LL << true << true << true << "0,0,5001,6001,7001,8001,9001";
  }
  void Excluir() {
    QFETCH(int, vinculo);
    QFETCH(qint64, numero);
    QFETCH(bool, porEmpresa);
    QFETCH(bool, porNumero);
    QFETCH(bool, soEmAberto);
    QFETCH(QString, restantes);
    TPastaTeste p;
    Cadastro(p);
    const TVinculoTeste vinculos[] = {A, B, C, E, Dd, F};
    TContaSaldoTrabalhador c;
    Chave(c, vinculos[vinculo]);
    c.NU_EMPREGADO_VELSA = numero;
    // Excluir returns true even when no row matches the filters.
    QVERIFY(c.Excluir(porEmpresa, porNumero, soEmAberto));
    QCOMPARE(Restantes(), restantes);
  }

  void ExcluirSemBanco() {
    TPastaTeste p;
    Cadastro(p);
    TContaSaldoTrabalhador c;
    Chave(c, A);
    c.NU_EMPREGADO_VELSA = 5001;
    p.Executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha'"));
    // A BEFORE DELETE trigger that raises makes the DELETE fail.
    p.Executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR SFGTBG10_CONTA_EMPREGADO_FGTS BEFORE DELETE AS "
                              "BEGIN EXCEPTION E_TESTE; END"));
    QVERIFY(!c.Excluir(false, true, true));
    QCOMPARE(c.CodigoMensagem, QStringLiteral("0144"));
    // All eight rows remain after the failed delete.
    QCOMPARE(Restantes(), QStringLiteral("0,0,5001,5002,6001,7001,8001,9001"));
  }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TesteContaSaldo)
#include "test_conta_saldo.moc"
