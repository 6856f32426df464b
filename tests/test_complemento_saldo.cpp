// Balance complement: the deposit of one competence across the currency bands, with the rate in
// force and the interest up to the edital; the three rules; the store operations with the link's
// total; the recalculation.
#include "UnRescisao.h"
#include "apoio.h"
#include "unComplementoSaldo.h"
#include "unExcecoes.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>

namespace {

using U = TUtilitarios;

TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

constexpr qint64 Cnpj = Q_INT64_C(11222333000181);
constexpr qint64 Pis1 = Q_INT64_C(12061873512);
constexpr qint64 Pis2 = Q_INT64_C(12345678919);

// An edital before every competence: no interest, the deposit is the converted amount.
const TDateTime EditalAntigo = D(1966, 1, 1);

struct TVinculoTeste {
  qint64 pis = Pis1;
  int categoria = 1;
  TDateTime admissao = D(1999, 3, 1);
  TDateTime opcao = D(2000, 1, 10);
  TDateTime movimento = D(2026, 10, 15);
  QString movimentacao = QStringLiteral("I1");
  int estado = 0;
  TDateTime dissidio = DataNula;
};

// Company, worker, link and termination data.
void InserirVinculo(TPastaTeste& p, const TVinculoTeste& v) {
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")) == 0)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                              "IC_ESTADO_EMPRESA) VALUES (1, %1, 'EMPRESA', 'E')")
                   .arg(Cnpj));
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(v.pis)) == 0)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'NOME')").arg(v.pis));
  const QString chave = QStringLiteral("1, %1, %2, %3, %4")
                            .arg(U::SQLInteiro64(Cnpj), U::SQLInteiro64(v.pis), U::SQLInteiro(v.categoria),
                                 U::SQLData(v.admissao, true));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) "
                            "VALUES (%1, %2, '411010', '01', %3, 1, %4, %5, 'N')")
                 .arg(chave, U::SQLTexto(v.movimentacao), U::SQLData(v.opcao, true), U::SQLInteiroComZero(v.estado),
                      U::SQLData(v.movimento, true)));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, IC_TIPO_PNSO_ALMNA) VALUES (%1, %2, 'N')")
                 .arg(chave, U::SQLData(v.dissidio, true)));
}

void Chave(TComplementoSaldo& c, const TVinculoTeste& v) {
  c.TipoInscricao = 1;
  c.Inscricao = Cnpj;
  c.PIS = v.pis;
  c.Categoria = static_cast<qint8>(v.categoria);
  c.DataAdmissao = v.admissao;
}

// Adds one competence the way the complement screen does.
bool Incluir(const TVinculoTeste& v, const char* complemento, const char* mes, const char* ano, double remuneracao,
             QString* codigo = nullptr) {
  TComplementoSaldo c;
  Chave(c, v);
  c.Complemento = QLatin1String(complemento);
  c.Mes = QLatin1String(mes);
  c.Ano = QLatin1String(ano);
  c.Remuneracao = remuneracao;
  const bool ok = c.Incluir();
  if (codigo) *codigo = c.CodigoMensagem;
  return ok && c.AtualizarTotal();
}

QString Total(TPastaTeste& p, const TVinculoTeste& v) {
  return p.Valor(QStringLiteral("SELECT COALESCE(CAST(VR_DEPOSITO_CMPLO_SALDO AS VARCHAR(20)), 'NULL') "
                                "FROM SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1 AND NU_CATEGORIA = %2")
                     .arg(v.pis)
                     .arg(v.categoria));
}

} // namespace

class TesteComplementoSaldo : public QObject {
  Q_OBJECT
private slots:
  void init() {
    FPasta = std::make_unique<TPastaTeste>();
    CarregarDataEdital();
  }
  void cleanup() { FPasta.reset(); }

  // ---------------------------------------------------------------- deposit
  // Each band edge, with no interest (edital before every competence): the deposit in the money
  // of the time, and after the divisions by 1000 (three bands) and 2750 (up to 06/1994).
  void DepositoPorFaixa_data() {
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<double>("remuneracao");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("convertido");
    const double r = 1e15; // 8 % = 8e13, large enough to see every division
    QTest::newRow("1967-01 four divisions") << 1967 << 1 << r << 8e13 << 29.09;
    QTest::newRow("1986-02 four divisions") << 1986 << 2 << r << 8e13 << 29.09;
    QTest::newRow("1986-03 three") << 1986 << 3 << r << 8e13 << 29090.90;
    QTest::newRow("1988-12 three") << 1988 << 12 << r << 8e13 << 29090.90;
    QTest::newRow("1989-01 two") << 1989 << 1 << r << 8e13 << 29090909.09;
    QTest::newRow("1993-07 two") << 1993 << 7 << r << 8e13 << 29090909.09;
    QTest::newRow("1993-08 by 2750 only") << 1993 << 8 << r << 8e13 << 29090909090.90;
    QTest::newRow("1994-06 by 2750 only") << 1994 << 6 << r << 8e13 << 29090909090.90;
    QTest::newRow("1994-07 none") << 1994 << 7 << r << 8e13 << 8e13;
    // The worked examples: 1000.00 at 8 %.
    QTest::newRow("1995-03 example") << 1995 << 3 << 1000.0 << 80.0 << 80.0;
    QTest::newRow("1994-06 example") << 1994 << 6 << 1000.0 << 80.0 << 0.02;
    QTest::newRow("1986-02 example") << 1986 << 2 << 1000.0 << 80.0 << 0.0;
    QTest::newRow("cents truncated") << 2001 << 5 << 1234.56 << 98.76 << 98.76;
  }
  void DepositoPorFaixa() {
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(double, remuneracao);
    QFETCH(double, base);
    QFETCH(double, convertido);
    TComplementoSaldo c;
    const auto r = c.CalcularDeposito(1, D(1980, 1, 1), ano, mes, remuneracao, EditalAntigo);
    QCOMPARE(r.Aliquota, 8.0);
    QCOMPARE(r.DepositoBase, base);
    QCOMPARE(r.DepositoConvertido, convertido);
    QVERIFY(!r.ComJuros);
    QCOMPARE(r.Deposito, convertido);
  }

  // Interest up to the sample edital (01/12/2026): the factor of the option group applies to the
  // deposit before conversion; a due month after the edital month gets none; a factor of 0 adds
  // nothing; an option before 1967 cannot be computed.
  void DepositoComJuros_data() {
    QTest::addColumn<int>("categoria");
    QTest::addColumn<TDateTime>("opcao");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<bool>("comJuros");
    QTest::addColumn<double>("fator");
    QTest::addColumn<double>("deposito");
    // 11/2026, due 07/12/2026: option after 09/1971, factor 0.0025: 80 + 0.20.
    QTest::newRow("due in the edital month") << 1 << D(2000, 1, 10) << 2026 << 11 << true << 0.0025 << 80.20;
    // 12/2026 is due in 01/2027, after the edital month.
    QTest::newRow("due after the edital month") << 1 << D(2000, 1, 10) << 2026 << 12 << false << 0.0 << 80.00;
    // Option 1967 reads the first group: 0.004166667 x 80 = 0.33.
    QTest::newRow("option group 1967") << 1 << D(1967, 5, 2) << 2026 << 11 << true << 0.004166667 << 80.33;
    // Category 2 always reads the group after 09/1971.
    QTest::newRow("category 2") << 2 << D(1967, 5, 2) << 2026 << 11 << true << 0.0025 << 80.20;
    // Option before 1967: no factor.
    QTest::newRow("option before 1967") << 1 << D(1966, 12, 31) << 2026 << 11 << true << -1.0 << -1.0;
  }
  void DepositoComJuros() {
    QFETCH(int, categoria);
    QFETCH(TDateTime, opcao);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(bool, comJuros);
    QFETCH(double, fator);
    QFETCH(double, deposito);
    QCOMPARE(DataEdital, D(2026, 12, 1));
    TComplementoSaldo c;
    const auto r = c.CalcularDeposito(categoria, opcao, ano, mes, 1000.0, DataEdital);
    QCOMPARE(r.DepositoConvertido, 80.0);
    QCOMPARE(r.ComJuros, comJuros);
    QCOMPARE(r.Fator, fator);
    QCOMPARE(r.Deposito, deposito);
    // The option before 1967 records nothing.
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
  }

  // A folder without index tables has no edital: the deposit is computed without interest,
  // never refused.
  void DepositoSemTabelasDeIndices_data() {
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<double>("deposito");
    QTest::newRow("2026-11") << 2026 << 11 << 80.0;
    QTest::newRow("1994-06") << 1994 << 6 << 0.02;
  }
  void DepositoSemTabelasDeIndices() {
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(double, deposito);
    TComplementoSaldo c;
    const auto r = c.CalcularDeposito(1, D(2000, 1, 10), ano, mes, 1000.0, DataNula);
    QVERIFY(!r.ComJuros);
    QCOMPARE(r.Deposito, deposito);
  }

  // The interest of an old competence is on the deposit before conversion.
  void JurosSobreDepositoAntesDaConversao() {
    TComplementoSaldo c;
    const auto r = c.CalcularDeposito(1, D(2000, 1, 10), 1994, 6, 1000.0, DataEdital);
    const double fator = IndiceJAM(1, D(1994, 6, 1), D(2000, 1, 10), DataEdital);
    QVERIFY(fator > 1);
    QCOMPARE(r.Fator, fator);
    QCOMPARE(r.Deposito, 0.02 + U::Truncar(fator * 80.0, 2));
  }

  // Category 4 pays 2 % until 01/2003 and 8 % from 02/2003. A rate row stored after the others
  // (01/1990, 5 %) must not hide the later rates: the table is read in competence order.
  void AliquotaQueMudaNaCategoria_data() {
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<double>("aliquota");
    QTest::newRow("before the added row") << 1989 << 12 << 2.0;
    QTest::newRow("added row") << 1995 << 1 << 5.0;
    QTest::newRow("last month of 5 %") << 2003 << 1 << 5.0;
    QTest::newRow("8 % from 02/2003") << 2003 << 2 << 8.0;
    QTest::newRow("long after") << 2020 << 7 << 8.0;
  }
  void AliquotaQueMudaNaCategoria() {
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(double, aliquota);
    FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                    "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA) VALUES (4, 1990, 1, 5)"));
    TComplementoSaldo c;
    const auto r = c.CalcularDeposito(4, D(2000, 1, 10), ano, mes, 1000.0, EditalAntigo);
    QCOMPARE(r.Aliquota, aliquota);
    QCOMPARE(r.DepositoBase, 1000.0 * aliquota / 100);
  }

  // A missing JAM row: the deposit cannot be computed (0372), nothing is stored, and the lookup
  // records its finding 372 of kind 3.
  void LinhaJAMAusente() {
    TVinculoTeste v;
    InserirVinculo(*FPasta, v);
    FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2005-04-01'"));
    QString codigo;
    QVERIFY(!Incluir(v, "1", "04", "2005", 1500, &codigo));
    QCOMPARE(codigo, QStringLiteral("0372"));
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO")), 0);
    QCOMPARE(FPasta->Valor(QStringLiteral("SELECT NU_MENSAGEM || '/' || NU_ARQUIVO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")),
             QStringLiteral("372/3"));
    // The month next to it is there.
    QVERIFY(Incluir(v, "1", "05", "2005", 1500, &codigo));
  }

  // ---------------------------------------------------------------- rules
  void ValidarCompetencia_data() {
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QString>("codigo");
    // The link: option 10/01/2000, movement 15/10/2026.
    QTest::newRow("empty month") << "" << "2001" << false << "";
    QTest::newRow("empty year") << "05" << "" << false << "";
    QTest::newRow("zero with switch") << "00" << "0000" << true << "";
    QTest::newRow("zero without switch") << "00" << "0000" << false << "0034";
    QTest::newRow("month 13") << "13" << "2001" << false << "0034";
    QTest::newRow("month not a number") << "a1" << "2001" << false << "0034";
    QTest::newRow("year with a letter") << "05" << "20x1" << false << "0034";
    QTest::newRow("year of three digits") << "05" << "999" << false << "0034";
    QTest::newRow("year 1966") << "12" << "1966" << false << "0102";
    QTest::newRow("before the option month") << "12" << "1999" << false << "0395";
    QTest::newRow("option month") << "01" << "2000" << false << "";
    QTest::newRow("movement month") << "10" << "2026" << false << "";
    QTest::newRow("after the movement month") << "11" << "2026" << false << "0411";
  }
  void ValidarCompetencia() {
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(bool, zero);
    QFETCH(QString, codigo);
    TVinculoTeste v;
    InserirVinculo(*FPasta, v);
    TComplementoSaldo c;
    Chave(c, v);
    c.Mes = mes;
    c.Ano = ano;
    QCOMPARE(c.ValidarCompetencia(zero), codigo.isEmpty());
    QCOMPARE(c.CodigoMensagem, codigo);
  }

  void ValidarRemuneracao_data() {
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<double>("remuneracao");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("amount without competence") << "00" << "0000" << 10.0 << "0355";
    QTest::newRow("nothing at all") << "00" << "0000" << 0.0 << "";
    QTest::newRow("competence without amount") << "05" << "2001" << 0.0 << "0356";
    QTest::newRow("both") << "05" << "2001" << 0.01 << "";
  }
  void ValidarRemuneracao() {
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(double, remuneracao);
    QFETCH(QString, codigo);
    TComplementoSaldo c;
    c.Mes = mes;
    c.Ano = ano;
    c.Remuneracao = remuneracao;
    QCOMPARE(c.ValidarRemuneracao(), codigo.isEmpty());
    QCOMPARE(c.CodigoMensagem, codigo);
  }

  void ValidarPermissao_data() {
    QTest::addColumn<QString>("movimentacao");
    QTest::addColumn<TDateTime>("dissidio");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("I1") << "I1" << DataNula << "";
    QTest::newRow("I3") << "I3" << DataNula << "0489";
    QTest::newRow("collective agreement") << "I1" << D(2026, 11, 20) << "0489";
  }
  void ValidarPermissao() {
    QFETCH(QString, movimentacao);
    QFETCH(TDateTime, dissidio);
    QFETCH(QString, codigo);
    TVinculoTeste v;
    v.movimentacao = movimentacao;
    v.dissidio = dissidio;
    InserirVinculo(*FPasta, v);
    TComplementoSaldo c;
    Chave(c, v);
    QCOMPARE(c.ValidarPermissao(), codigo.isEmpty());
    QCOMPARE(c.CodigoMensagem, codigo);
  }

  // ---------------------------------------------------------------- store
  // Rows in kind, year and month order; the total follows every change; deleting the last row
  // leaves the total NULL; a link without rows still reads as one row with empty complement.
  void IncluirAlterarExcluir() {
    TVinculoTeste v;
    InserirVinculo(*FPasta, v);
    TComplementoSaldo c;
    Chave(c, v);
    QVERIFY(c.ConsultarComplementos());
    QCOMPARE(c.QuantidadeRegistros(), 1);
    QVERIFY(c.Complemento.isEmpty());
    QVERIFY(!c.PossuiComplemento());

    QVERIFY(Incluir(v, "2", "03", "2001", 1000)); // 80 + interest
    QVERIFY(Incluir(v, "1", "11", "2026", 1000)); // 80.20
    QVERIFY(Incluir(v, "1", "12", "2025", 500));  // 40 + interest
    QVERIFY(c.PossuiComplemento());
    QVERIFY(c.ConsultarComplementos());
    QCOMPARE(c.QuantidadeRegistros(), 3);
    QStringList ordem;
    double soma = 0;
    for (c.Primeiro(); !c.Fim(); c.Proximo()) {
      ordem << c.Complemento + QLatin1Char(':') + c.Mes + QLatin1Char('/') + c.Ano;
      soma += c.Deposito;
      if (c.Mes == QLatin1String("11")) QCOMPARE(c.Deposito, 80.20);
    }
    QCOMPARE(ordem, (QStringList{"1:12/2025", "1:11/2026", "2:03/2001"}));
    QCOMPARE(Total(*FPasta, v).toDouble(), soma);

    // ConsultarComplemento: one kind.
    c.Complemento = QStringLiteral("2");
    QVERIFY(c.ConsultarComplemento());
    QCOMPARE(c.QuantidadeRegistros(), 1);
    QCOMPARE(c.Remuneracao, 1000.0);

    // Alterar: a new remuneration, a new deposit.
    c.Complemento = QStringLiteral("1");
    c.Mes = QStringLiteral("11");
    c.Ano = QStringLiteral("2026");
    c.Remuneracao = 2000;
    QVERIFY(c.Alterar());
    QVERIFY(c.AtualizarTotal());
    QCOMPARE(FPasta->Valor(QStringLiteral("SELECT CAST(VR_DEPOSITO AS VARCHAR(20)) FROM SFGTBG07_COMPLEMENTO_SALDO "
                                            "WHERE MM_COMPETENCIA = 11")),
             QStringLiteral("160.40"));

    // Excluir one row, then the whole link: the total ends NULL.
    QVERIFY(c.Excluir(false, true));
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO")), 2);
    QVERIFY(c.Excluir(true, true));
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO")), 0);
    QCOMPARE(Total(*FPasta, v), QStringLiteral("NULL"));
  }

  void ExcluirUltimaDeixaTotalNulo() {
    TVinculoTeste v;
    InserirVinculo(*FPasta, v);
    QVERIFY(Incluir(v, "3", "06", "2010", 700));
    QVERIFY(Total(*FPasta, v).toDouble() > 56);
    TComplementoSaldo c;
    Chave(c, v);
    c.Complemento = QStringLiteral("3");
    c.Mes = QStringLiteral("06");
    c.Ano = QStringLiteral("2010");
    QVERIFY(c.Excluir(false, true));
    QCOMPARE(Total(*FPasta, v), QStringLiteral("NULL"));
  }

  // Inside the caller's transaction the delete and its total are the caller's: its rollback
  // undoes both.
  void ExcluirDentroDaTransacaoDoChamador() {
    TVinculoTeste v;
    InserirVinculo(*FPasta, v);
    QVERIFY(Incluir(v, "1", "06", "2010", 700));
    const QString antes = Total(*FPasta, v);
    Sessao->IniciarTransacao();
    TComplementoSaldo c;
    Chave(c, v);
    QVERIFY(c.Excluir(true, true));
    QVERIFY(Sessao->EmTransacao());
    QCOMPARE(Total(*FPasta, v), QStringLiteral("NULL"));
    Sessao->DesfazerTransacao();
    QCOMPARE(Total(*FPasta, v), antes);
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO")), 1);
  }

  // Recalculation: rows of links in state 0 or 1 get their deposit again and the totals follow;
  // a closed link (state 2) is left alone; the scope limits to one PIS.
  void RecalcularDepositos() {
    TVinculoTeste a;
    TVinculoTeste b;
    b.pis = Pis2;
    b.estado = 2;
    TVinculoTeste c4 = a;
    c4.categoria = 4;
    InserirVinculo(*FPasta, a);
    InserirVinculo(*FPasta, b);
    InserirVinculo(*FPasta, c4);
    QVERIFY(Incluir(a, "1", "11", "2026", 1000));
    QVERIFY(Incluir(b, "1", "11", "2026", 1000));
    QVERIFY(Incluir(c4, "1", "11", "2026", 1000));
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1"));
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 1"));

    TComplementoSaldo c;
    QVERIFY(c.RecalcularDepositos(1, Pis1, Cnpj));
    QCOMPARE(Total(*FPasta, a).toDouble(), 80.20);
    QCOMPARE(Total(*FPasta, c4).toDouble(), 80.20);
    QCOMPARE(Total(*FPasta, b).toDouble(), 1.0);
    QCOMPARE(FPasta->Valor(QStringLiteral("SELECT CAST(VR_DEPOSITO AS VARCHAR(20)) FROM SFGTBG07_COMPLEMENTO_SALDO "
                                            "WHERE NU_PIS = %1").arg(Pis2)),
             QStringLiteral("1.00"));

    // Every company, every PIS: the closed link still stays.
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 2 WHERE NU_CATEGORIA = 4"));
    QVERIFY(c.RecalcularDepositos(-1, -1, -1));
    QCOMPARE(Total(*FPasta, c4).toDouble(), 80.20);
    QCOMPARE(Total(*FPasta, b).toDouble(), 1.0);

    // A row that cannot be computed keeps its deposit; the others are recalculated; 0372.
    FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2026-11-01'"));
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 3"));
    QVERIFY(!c.RecalcularDepositos(-1, -1, -1));
    QCOMPARE(c.CodigoMensagem, QStringLiteral("0372"));
    QCOMPARE(Total(*FPasta, a).toDouble(), 3.0);
  }

  // AtualizarTotais by scope: one link, one company, every link; a link without termination
  // data is not touched.
  void AtualizarTotais() {
    TVinculoTeste a;
    TVinculoTeste b;
    b.pis = Pis2;
    InserirVinculo(*FPasta, a);
    InserirVinculo(*FPasta, b);
    QVERIFY(Incluir(a, "1", "11", "2026", 1000));
    QVERIFY(Incluir(b, "1", "11", "2026", 1000));
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 1"));
    TComplementoSaldo c;
    c.AtualizarTotais(1, 1, a.admissao, Pis1, Cnpj);
    QCOMPARE(Total(*FPasta, a).toDouble(), 80.20);
    QCOMPARE(Total(*FPasta, b).toDouble(), 1.0);
    c.AtualizarTotais(-1, -1, DataNula, -1, -1);
    QCOMPARE(Total(*FPasta, b).toDouble(), 80.20);
  }

private:
  std::unique_ptr<TPastaTeste> FPasta;
};

QTEST_GUILESS_MAIN(TesteComplementoSaldo)
#include "test_complemento_saldo.moc"
