// Deposit calculation: the two worked examples, a table of links that crosses the rules
// (every expected amount worked out by hand from the formulas, the arithmetic in the comment
// of each row), storing the result, and a bank balance that cannot be brought up to date.
//
// Every link runs on a fresh copy of the test database whose index tables are replaced by the
// set below, so that each factor the rows use is known:
//   calendar: the sample one (Monday to Friday less the national holidays; none of the days
//     below is a holiday), less 20/11/2017 and 21/11/2017;
//   pro-rata (edital 01/04/2005, payment 11/04/2005) and (01/12/2017, 11/12/2017):
//     two months or more 0.0872, one month 0.0777, same month 0.0666;
//   simplified (01/04/2005, competence 01/02/2005) and (01/12/2017, 01/10/2017): JAM of the
//     option group after 09/1971 0.0123, simplified variant 1 of that group 1.05 (so the
//     pro-rata factor of a competence two months back is Truncar(1.05 x 0.0872, 9) = 0.09156);
//     (01/02/2005, 01/12/2004): JAM 0.0101 (the bank balance credited in 01/2005);
//     every other column of these rows holds a value no rule should pick;
//   guide (edital, due date, payment): (01/04/2005, 11/03/2005, 11/04/2005),
//     (01/04/2005, 02/03/2005, 11/04/2005) and (01/12/2017, 23/11/2017, 11/12/2017):
//     VR_INDICE 0.0884, VR_INDICE_MULTA_RESCISORIA 0.5125.
// The sample index rows belong to another edital and are never read.
// The links opt on their admission date, 10/01/2000 (group after 09/1971).
#include "apoio.h"
#include "unResponsavel.h"
#include "unTCalculo.h"
#include "unTDiaUtil.h"
#include "UnRescisao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>

namespace {

TDateTime Dt(const QString& iso) {
  const QStringList p = iso.split(QLatin1Char('-'));
  return Datas::Codificar(p[0].toInt(), p[1].toInt(), p[2].toInt());
}

// One link with its company, termination data, bank account and the open movement.
struct TCenario {
  int tipo = 1;
  qint64 inscricao = Q_INT64_C(11222333000181);
  qint64 pis = Q_INT64_C(10000000008);
  int cat = 1;
  TDateTime admissao = Dt(QStringLiteral("2000-01-10"));
  TDateTime opcao = Dt(QStringLiteral("2000-01-10"));
  int fpas = 507;
  int simples = 1;
  QString mov = QStringLiteral("I1");
  int av = 2;
  TDateTime T = Dt(QStringLiteral("2005-03-01"));
  TDateTime P = Dt(QStringLiteral("2005-03-07"));
  TDateTime D = DataNula;
  double dissidio = 0;
  double ant = 1000, resc = 500, aviso = 1000;
  double saldo = 10000;
  QString origem = QStringLiteral("N");
  double cmpl = 0;
  // DT_CREDITO_JUROS of the link's bank account; no account when null.
  TDateTime credito = DataNula;
};

// "chave=valor" pairs over the defaults above.
TCenario Cenario(const QString& ajustes) {
  TCenario c;
  for (const QString& par : ajustes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString k = par.section(QLatin1Char('='), 0, 0);
    const QString v = par.section(QLatin1Char('='), 1);
    if (k == QLatin1String("tipo")) c.tipo = v.toInt();
    else if (k == QLatin1String("cat")) c.cat = v.toInt();
    else if (k == QLatin1String("fpas")) c.fpas = v.toInt();
    else if (k == QLatin1String("simples")) c.simples = v.toInt();
    else if (k == QLatin1String("mov")) c.mov = v;
    else if (k == QLatin1String("av")) c.av = v.toInt();
    else if (k == QLatin1String("T")) c.T = Dt(v);
    else if (k == QLatin1String("P")) c.P = Dt(v);
    else if (k == QLatin1String("D")) c.D = Dt(v);
    else if (k == QLatin1String("dissidio")) c.dissidio = v.toDouble();
    else if (k == QLatin1String("ant")) c.ant = v.toDouble();
    else if (k == QLatin1String("resc")) c.resc = v.toDouble();
    else if (k == QLatin1String("aviso")) c.aviso = v.toDouble();
    else if (k == QLatin1String("saldo")) c.saldo = v.toDouble();
    else if (k == QLatin1String("origem")) c.origem = v;
    else if (k == QLatin1String("cmpl")) c.cmpl = v.toDouble();
    else if (k == QLatin1String("credito")) c.credito = Dt(v);
    else qFatal("chave desconhecida: %s", qPrintable(k));
  }
  return c;
}

QString Dec(double v) { return TUtilitarios::ValorComPonto(v); }
QString Data(TDateTime d) { return TUtilitarios::SQLData(d, true); }

void InstalarIndices(TPastaTeste& p) {
  p.Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL IN ('2017-11-20', '2017-11-21')"));

  for (const char* e : {"'2005-04-01', '2005-04-11'", "'2017-12-01', '2017-12-11'"})
    p.Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                              "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (%1, 0.0872, 0.0777, 0.0666)")
                   .arg(QLatin1String(e)));
  auto simplificado = [&](const char* chave, const char* jam) {
    p.Executar(QStringLiteral(
                   "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
                   "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
                   "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, "
                   "IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
                   "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, "
                   "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
                   "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (%1, 0.67, 0.68, 0.69, 0.70, 0.71, %2, "
                   "7.1, 7.2, 8.1, 8.2, 9.1, 9.2, 10.1, 10.2, 11.1, 11.2, 1.05, 12.2)")
                   .arg(QLatin1String(chave), QLatin1String(jam)));
  };
  simplificado("'2005-04-01', '2005-02-01'", "0.0123");
  simplificado("'2017-12-01', '2017-10-01'", "0.0123");
  simplificado("'2005-02-01', '2004-12-01'", "0.0101");
  for (const char* g : {"'2005-04-01', '2005-03-11', '2005-04-11'", "'2005-04-01', '2005-03-02', '2005-04-11'",
                        "'2017-12-01', '2017-11-23', '2017-12-11'"})
    p.Executar(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                              "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
                              "VALUES (%1, 0.0884, 0.5125)")
                   .arg(QLatin1String(g)));
}

void GravarContaComCredito(TPastaTeste& p, const TCenario& c);

void GravarCenario(TPastaTeste& p, const TCenario& c) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                            "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, 'EMPRESA TESTE', 'E')")
                 .arg(c.tipo)
                 .arg(c.inscricao)
                 .arg(c.simples)
                 .arg(c.fpas));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'JOSE DA SILVA')")
                 .arg(c.pis));
  const QString chave = QStringLiteral("%1, %2, %3, %4, %5").arg(c.tipo).arg(c.inscricao).arg(c.pis).arg(c.cat).arg(
      Data(c.admissao));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, "
                            "IC_CONSIGNADO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA) "
                            "VALUES (%1, %2, '411010', '01', %3, %4, 1, %5, 'N', 'N', 'N', 44)")
                 .arg(chave, TUtilitarios::SQLTexto(c.mov), Data(c.opcao))
                 .arg(c.av)
                 .arg(Data(c.T)));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, "
                            "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                            "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, "
                            "VR_DEPOSITO_CMPLO_SALDO) VALUES (%1, %2, %3, %4, %5, %6, 'N', %7, %8, %9)")
                 .arg(chave, Data(c.D), Dec(c.dissidio), Dec(c.ant), Dec(c.resc), Dec(c.aviso),
                      TUtilitarios::SQLTexto(c.origem), Dec(c.saldo), Dec(c.cmpl)));
  if (c.credito > 0) GravarContaComCredito(p, c);
  p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (%1, %2, %3)")
                 .arg(c.tipo)
                 .arg(c.inscricao)
                 .arg(Data(c.P)));
}

// The link's bank account, credited on c.credito.
void GravarContaComCredito(TPastaTeste& p, const TCenario& c) {
  const QString chave = QStringLiteral("%1, %2, %3, %4, %5").arg(c.tipo).arg(c.inscricao).arg(c.pis).arg(c.cat).arg(
      Data(c.admissao));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, "
                            "MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, "
                            "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_VELSA, DT_CREDITO_JUROS) "
                            "VALUES (%1, 'JOSE DA SILVA', 123456, 0, 1, 2004, 12, %2, %3, 0, 654321, %3)")
                 .arg(chave, Dec(c.saldo), Data(c.credito)));
}

void ExecutarVarios(TPastaTeste& p, const QString& sql) {
  for (const QString& s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) p.Executar(s.trimmed());
}

// "dd/mm/yyyy deposit jam contribution fine-on-contribution fine", "-" for the null date.
QString Texto(const TParcela& x) {
  const QString data = x.DataDevida > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), x.DataDevida)
                       : x.DataDevida == DataNula ? QStringLiteral("-")
                                                   : QString::number(x.DataDevida);
  return QStringList{data,
                     Dec(x.ValorDeposito),
                     Dec(x.ValorJAM),
                     Dec(x.ValorContribuicao),
                     Dec(x.ValorMultaContribuicao),
                     Dec(x.ValorMulta)}
      .join(QLatin1Char(' '));
}

std::unique_ptr<TVinculo> LerVinculo(const TCenario& c) {
  auto v = std::make_unique<TVinculo>();
  if (!v->ConsultarPorChave(c.tipo, c.cat, c.admissao, c.pis, c.inscricao)) qFatal("vínculo não encontrado");
  return v;
}

} // namespace

class TesteCalculo : public QObject {
  Q_OBJECT
private slots:
  // The second worked example, on the formulas alone: a late monthly parcel at the usual rate
  // with I = 0.09, J = 0.004 and B = 1000.00.
  void ParcelaEmAtrasoExemplo() {
    const TConstantesParcela c =
        TCalculo::Constantes(TCalculo::Parcela406, 'S', 'N', false, QStringLiteral("I1"), Dt("2005-03-01"));
    QVERIFY(c.Aplica);
    TParcela x;
    x.ValorBase = 1000.00;
    TCalculo::AplicarFormula(TCalculo::Parcela406, c, 'S', 'N', 0.09, 0.004, x);
    // total T2((1000 x 0.09) x 1.0625 = 95.625) = 95.62; deposit 80.00; contribution
    // T2(85.00) - 80.00 = 5.00; JAM T2(80.00 x 0.004 = 0.32) = 0.32; rest 95.62 - 85.32 = 10.30;
    // fine on contribution T2((10.30 + 0.32) / 17 = 0.6247) = 0.62; fine 10.30 - 0.62 = 9.68.
    QCOMPARE(Dec(x.ValorDeposito), QStringLiteral("80.00"));
    QCOMPARE(Dec(x.ValorContribuicao), QStringLiteral("5.00"));
    QCOMPARE(Dec(x.ValorJAM), QStringLiteral("0.32"));
    QCOMPARE(Dec(x.ValorMultaContribuicao), QStringLiteral("0.62"));
    QCOMPARE(Dec(x.ValorMulta), QStringLiteral("9.68"));
    QCOMPARE(Dec(x.ValorDeposito + x.ValorJAM + x.ValorContribuicao + x.ValorMultaContribuicao + x.ValorMulta),
             QStringLiteral("95.62"));
    QCOMPARE(Dec(x.BaseMulta), QStringLiteral("80.32"));
  }

  void Calculo_data() {
    QTest::addColumn<QString>("ajustes");   // the link over the defaults of TCenario
    QTest::addColumn<QString>("sql");       // statements run after the index set is installed
    QTest::addColumn<bool>("calculado");
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("p406");      // "" when not checked
    QTest::addColumn<QString>("p407");
    QTest::addColumn<QString>("p408");
    QTest::addColumn<QString>("p400");
    QTest::addColumn<QString>("base400");   // BaseMulta of parcel 400 (the fine base of the file)
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("registros372");  // findings 372 the lookups registered

    // ------------------------------------------------------------ paid on time
    // First worked example: category 1, FPAS 507, SIMPLES 1, I1, notice 2, T 01/03/2005 (Tue),
    // P 07/03/2005, bases 1000 / 500 / 1000, balance 10000 "N". 406 due 07/03; Y = adjusted
    // T+10 = 11/03 for 407, 408, 400. E 01/02/2005, competences 02/2005 and 03/2005, all 'S'.
    // 406: T2(1000 x 0.08) = 80.00, total T2(1000 x 0.085) = 85.00, contribution 5.00.
    // 407: 40.00, total 42.50, 2.50. 408: 80.00, 5.00.
    // 400: base 10000 + 80 + 40 + 80 = 10200; T2(10200 x 0.4) = 4080.00; total 5100.00 -> 1020.00.
    // Total 85.00 + 42.50 + 85.00 + 5100.00 = 5312.50.
    QTest::newRow("exemplo em dia") << "" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
                                    << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
                                    << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    // (a) reduced rate, category 7: 406 T2(1000 x 0.02) = 20.00, total 25.00 -> 5.00;
    // 407 10.00, 12.50 -> 2.50; 408 20.00, 5.00; 400 base 10000 + 20 + 10 + 20 = 10050,
    // 4020.00, total 5025.00 -> 1005.00. Total 25 + 12.50 + 25 + 5025 = 5087.50.
    QTest::newRow("(a) taxa reduzida, categoria 7")
        << "cat=7" << "" << true << 0 << "07/03/2005 20.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 10.00 0.00 2.50 0.00 0.00"
        << "11/03/2005 20.00 0.00 5.00 0.00 0.00" << "11/03/2005 4020.00 0.00 1005.00 0.00 0.00" << "10050.00"
        << "5087.50" << 0;
    // Category 4, T 03/02/2003 (Mon), P 07/02/2003: 406 due 07/02 (Fri), Y = 13/02 (Thu).
    // 406 competence 01/2003 is reduced: 20.00, 5.00. 407/408 competence 02/2003 usual:
    // 40.00/2.50 and 80.00/5.00. 400 base 10000 + 20 + 40 + 80 = 10140: 4056.00, total
    // 5070.00 -> 1014.00. Total 25 + 42.50 + 85 + 5070 = 5222.50.
    QTest::newRow("categoria 4 em 01/2003 e 02/2003")
        << "cat=4 T=2003-02-03 P=2003-02-07" << "" << true << 0 << "07/02/2003 20.00 0.00 5.00 0.00 0.00"
        << "13/02/2003 40.00 0.00 2.50 0.00 0.00" << "13/02/2003 80.00 0.00 5.00 0.00 0.00"
        << "13/02/2003 4056.00 0.00 1014.00 0.00 0.00" << "10140.00" << "5222.50" << 0;
    // (c) reduced rate: category 7 and SIMPLES 2 (406-408 'N'): 20.00, 10.00, 20.00; 400 still
    // 'S' (I1): base 10050, 4020.00, 1005.00. Total 20 + 10 + 20 + 5025 = 5075.00.
    QTest::newRow("(c) taxa reduzida, SIMPLES 2")
        << "cat=7 simples=2" << "" << true << 0 << "07/03/2005 20.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 10.00 0.00 0.00 0.00 0.00" << "11/03/2005 20.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 4020.00 0.00 1005.00 0.00 0.00" << "10050.00" << "5075.00" << 0;
    // (c) usual rate: SIMPLES 2 with FPAS 507: 406-408 'N' -> 80.00, 40.00, 80.00; 400 (a)
    // 4080.00 + 1020.00. Total 200 + 5100 = 5300.00.
    QTest::newRow("(c) SIMPLES 2") << "simples=2" << "" << true << 0 << "07/03/2005 80.00 0.00 0.00 0.00 0.00"
                                   << "11/03/2005 40.00 0.00 0.00 0.00 0.00" << "11/03/2005 80.00 0.00 0.00 0.00 0.00"
                                   << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    // FPAS 604: CEI with SIMPLES 1 -> 406-408 'N' (5300.00); CEI with SIMPLES 3 -> 'S'
    // (5312.50); CNPJ with SIMPLES 2 -> 'N' (5300.00); CNPJ with SIMPLES 3 -> 'S' (5312.50).
    QTest::newRow("FPAS 604, CEI, SIMPLES 1")
        << "fpas=604 tipo=2 simples=1" << "" << true << 0 << "07/03/2005 80.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 0.00 0.00 0.00" << "11/03/2005 80.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    QTest::newRow("FPAS 604, CEI, SIMPLES 3")
        << "fpas=604 tipo=2 simples=3" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    QTest::newRow("FPAS 604, CNPJ, SIMPLES 2")
        << "fpas=604 simples=2" << "" << true << 0 << "07/03/2005 80.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 0.00 0.00 0.00" << "11/03/2005 80.00 0.00 0.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    QTest::newRow("FPAS 604, CNPJ, SIMPLES 3")
        << "fpas=604 simples=3" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    // CNPJ with SIMPLES 1 under FPAS 604 keeps the contribution: as the example, 5312.50.
    QTest::newRow("FPAS 604, CNPJ, SIMPLES 1")
        << "fpas=604 simples=1" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    // No contribution at all (FPAS 868, category 6, SIMPLES 5 or 6): 80.00, 40.00, 80.00 and
    // the fine (c) for I1 at 40 %: T2(10200 x 0.4) = 4080.00, without the 10 %. Total 4280.00.
    for (const char* caso : {"fpas=868", "cat=6 tipo=2", "simples=5", "simples=6"})
      QTest::newRow(qPrintable(QStringLiteral("sem contribuição: ") + QLatin1String(caso)))
          << QString::fromLatin1(caso) << "" << true << 0 << "07/03/2005 80.00 0.00 0.00 0.00 0.00"
          << "11/03/2005 40.00 0.00 0.00 0.00 0.00" << "11/03/2005 80.00 0.00 0.00 0.00 0.00"
          << "11/03/2005 4080.00 0.00 0.00 0.00 0.00" << "10200.00" << "4280.00" << 0;
    // Contribution window: T 14/01/2002 (Mon), P 07/01/2002. 406 due 07/01, Y = 24/01.
    // 406 competence 12/2001: none, 80.00. 407/408 competence 01/2002: 40.00/2.50, 80.00/5.00.
    // 400 (I1, T from 2002 on) 4080.00 + 1020.00. Total 80 + 42.50 + 85 + 5100 = 5307.50.
    QTest::newRow("competências 12/2001 e 01/2002")
        << "T=2002-01-14 P=2002-01-07" << "" << true << 0 << "07/01/2002 80.00 0.00 0.00 0.00 0.00"
        << "24/01/2002 40.00 0.00 2.50 0.00 0.00" << "24/01/2002 80.00 0.00 5.00 0.00 0.00"
        << "24/01/2002 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5307.50" << 0;
    // T 15/01/2007 (Mon), P 05/01/2007: 406 due day 7 (Sun) adjusted to 05/01 (Fri); Y = 25/01.
    // 406 competence 12/2006: 80.00 + 5.00; 407/408 competence 01/2007: none, 40.00, 80.00.
    // 400 4080.00 + 1020.00. Total 85 + 40 + 80 + 5100 = 5305.00.
    QTest::newRow("competências 12/2006 e 01/2007")
        << "T=2007-01-15 P=2007-01-05" << "" << true << 0 << "05/01/2007 80.00 0.00 5.00 0.00 0.00"
        << "25/01/2007 40.00 0.00 0.00 0.00 0.00" << "25/01/2007 80.00 0.00 0.00 0.00 0.00"
        << "25/01/2007 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5305.00" << 0;
    // I1 with T before 2002: T 01/03/2001 (Thu), P 07/03/2001. 406 due 07/03 (Wed); Y = the
    // business day on or before 11/03 (Sun) = 09/03 (Fri), same month, for 407, 408, 400.
    // Competences 02/2001 and 03/2001: 406-408 'N'; 400 'N' too (T before 01/01/2002), so the
    // fine is (c) for I1 at 40 % without the 10 %: 80.00, 40.00, 80.00; base 10200,
    // T2(10200 x 0.4) = 4080.00. Total 80 + 40 + 80 + 4080 = 4280.00.
    QTest::newRow("I1 com T antes de 2002")
        << "T=2001-03-01 P=2001-03-07" << "" << true << 0 << "07/03/2001 80.00 0.00 0.00 0.00 0.00"
        << "09/03/2001 40.00 0.00 0.00 0.00 0.00" << "09/03/2001 80.00 0.00 0.00 0.00 0.00"
        << "09/03/2001 4080.00 0.00 0.00 0.00 0.00" << "10200.00" << "4280.00" << 0;
    // Movement codes, on time (406-408 as in the example, 212.50): the fine (c) is 'N' unless
    // I1. I2: T2(10200 x 0.2) = 2040.00, total 2252.50. I4 and L: 4080.00, total 4292.50.
    // I5 and I6: no contribution anywhere, 80 + 40 + 80 and 2040.00, total 2240.00.
    // J: nothing computed for the fine, base 0, due date NULL, total 212.50.
    QTest::newRow("I2 em dia") << "mov=I2" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
                               << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
                               << "11/03/2005 2040.00 0.00 0.00 0.00 0.00" << "10200.00" << "2252.50" << 0;
    for (const char* mov : {"mov=I4", "mov=L"})
      QTest::newRow(qPrintable(QString::fromLatin1(mov) + QStringLiteral(" em dia")))
          << QString::fromLatin1(mov) << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
          << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
          << "11/03/2005 4080.00 0.00 0.00 0.00 0.00" << "10200.00" << "4292.50" << 0;
    for (const char* mov : {"mov=I5", "mov=I6"})
      QTest::newRow(qPrintable(QString::fromLatin1(mov) + QStringLiteral(" em dia")))
          << QString::fromLatin1(mov) << "" << true << 0 << "07/03/2005 80.00 0.00 0.00 0.00 0.00"
          << "11/03/2005 40.00 0.00 0.00 0.00 0.00" << "11/03/2005 80.00 0.00 0.00 0.00 0.00"
          << "11/03/2005 2040.00 0.00 0.00 0.00 0.00" << "10200.00" << "2240.00" << 0;
    QTest::newRow("J em dia") << "mov=J" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
                              << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
                              << "- 0.00 0.00 0.00 0.00 0.00" << "0.00" << "212.50" << 0;
    // Notice 0, T 15/03/2005 (day 7 or later): 406 adjusted 07/03; Y = next business day from
    // T+1 = 16/03 (Wed) for 407, 408, 400. Amounts as the example: 5312.50.
    QTest::newRow("aviso 0, dia 15") << "av=0 T=2005-03-15" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
                                     << "16/03/2005 40.00 0.00 2.50 0.00 0.00"
                                     << "16/03/2005 80.00 0.00 5.00 0.00 0.00"
                                     << "16/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    // Notice 1 without notice pay, T 01/03/2005, P 01/03/2005: X = next business day from
    // 02/03 = 02/03 for 406, and Y = 02/03 for 407, 400; 408 has base 0: all 0, due NULL.
    // 400 base 10000 + 80 + 40 + 0 = 10120: 4048.00, total 5060.00 -> 1012.00.
    // Total 85 + 42.50 + 0 + 5060 = 5187.50.
    QTest::newRow("aviso 1 sem aviso indenizado")
        << "av=1 aviso=0 P=2005-03-01" << "" << true << 0 << "02/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "02/03/2005 40.00 0.00 2.50 0.00 0.00" << "- 0.00 0.00 0.00 0.00 0.00"
        << "02/03/2005 4048.00 0.00 1012.00 0.00 0.00" << "10120.00" << "5187.50" << 0;
    // Notice 1, T 06/08/2005 (Sat): T+1 = 07/08 (Sun) goes forward to 08/08, day above 7, so
    // 406 takes the business day on or before 07/08 = 05/08 (Fri); Y = 08/08. P 05/08/2005.
    // Competences 07/2005 and 08/2005: amounts as the example, 5312.50.
    QTest::newRow("aviso 1, prazo depois do dia 7")
        << "av=1 T=2005-08-06 P=2005-08-05" << "" << true << 0 << "05/08/2005 80.00 0.00 5.00 0.00 0.00"
        << "08/08/2005 40.00 0.00 2.50 0.00 0.00" << "08/08/2005 80.00 0.00 5.00 0.00 0.00"
        << "08/08/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;
    // Notice 1 after the switch, T 29/11/2017: 406 = 07/11 (Tue); Y = T+10 = 09/12/2017 (Sat,
    // no adjustment) for 408 and 400; for 407, day above 7 in another month: 07/12/2017.
    // P 07/11/2017; competences from 2007 on: 406-408 'N' (80, 40, 80); 400 (I1) 4080 + 1020.
    // Total 5300.00.
    QTest::newRow("aviso 1 depois de 11/11/2017")
        << "av=1 T=2017-11-29 P=2017-11-07" << "" << true << 0 << "07/11/2017 80.00 0.00 0.00 0.00 0.00"
        << "07/12/2017 40.00 0.00 0.00 0.00 0.00" << "09/12/2017 80.00 0.00 0.00 0.00 0.00"
        << "09/12/2017 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    // Notice 1 after the switch with T on day 1 to 6: T 02/03/2018 (Fri). 406: X = T+10 =
    // 12/03/2018, day above 7, so X = T+10 again (no business-day search after the switch):
    // 12/03, past the 7th. Y = 12/03 for 408 and 400; for 407 same month, stays 12/03.
    // P 07/03/2018: every parcel on time (before the switch 406 would fall on 05/03 and be
    // late). 406-408 'N' (from 2007 on); 400 (I1) 4080 + 1020. Total 5300.00.
    QTest::newRow("aviso 1 depois de 11/11/2017, dia 2")
        << "av=1 T=2018-03-02 P=2018-03-07" << "" << true << 0 << "12/03/2018 80.00 0.00 0.00 0.00 0.00"
        << "12/03/2018 40.00 0.00 0.00 0.00 0.00" << "12/03/2018 80.00 0.00 0.00 0.00 0.00"
        << "12/03/2018 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    // Notice 3, T 29/03/2005 (Tue): 406 07/03; Y = T+10 = 08/04 (Fri) for 400; for 407 and 408
    // day above 7 in another month: the business day on or before 07/04 = 07/04 (Thu).
    // Amounts as the example: 5312.50.
    QTest::newRow("aviso 3, mês seguinte") << "av=3 T=2005-03-29" << "" << true << 0
                                           << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
                                           << "07/04/2005 40.00 0.00 2.50 0.00 0.00"
                                           << "07/04/2005 80.00 0.00 5.00 0.00 0.00"
                                           << "08/04/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00"
                                           << "5312.50" << 0;
    // Collective agreement on 15/04/2005, after T, amount 500.00 (remunerations 0, notice 1000):
    // every due date the business day on or before 07/05/2005 (Sat) = 06/05; 406 and 407 have
    // base 0 (due NULL). Competences 03/2005 and 04/2005. 408: 80.00 + 5.00. 400: base
    // 500 + 0 + 0 + 80 = 580 (the balance is left out): T2(232.0) = 232.00, total 290.00 ->
    // 58.00. Total 85 + 290 = 375.00.
    QTest::newRow("dissídio depois da rescisão")
        << "D=2005-04-15 dissidio=500 ant=0 resc=0" << "" << true << 0 << "- 0.00 0.00 0.00 0.00 0.00"
        << "- 0.00 0.00 0.00 0.00 0.00" << "06/05/2005 80.00 0.00 5.00 0.00 0.00"
        << "06/05/2005 232.00 0.00 58.00 0.00 0.00" << "580.00" << "375.00" << 0;
    // T 10/11/2017 (Fri), notice 2: 406 07/11; Y = business day on or before 20/11 (taken out
    // of the calendar) = 17/11 for 400, 407, 408. 406-408 'N'; 400 4080 + 1020. Total 5300.00.
    QTest::newRow("T 10/11/2017") << "T=2017-11-10 P=2017-11-07" << "" << true << 0
                                  << "07/11/2017 80.00 0.00 0.00 0.00 0.00" << "17/11/2017 40.00 0.00 0.00 0.00 0.00"
                                  << "17/11/2017 80.00 0.00 0.00 0.00 0.00"
                                  << "17/11/2017 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;
    // T 11/11/2017: Y = T+10 = 21/11/2017 exactly, although it is not a business day.
    QTest::newRow("T 11/11/2017") << "T=2017-11-11 P=2017-11-07" << "" << true << 0
                                  << "07/11/2017 80.00 0.00 0.00 0.00 0.00" << "21/11/2017 40.00 0.00 0.00 0.00 0.00"
                                  << "21/11/2017 80.00 0.00 0.00 0.00 0.00"
                                  << "21/11/2017 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5300.00" << 0;

    // ------------------------------------------------------------ bank balance (origin "C")
    // Account credited 10/01/2005; E 01/02/2005: "200501" < "200502", JAM of 12/2004 = 0.0101:
    // T2(10000 x 0.0101) = 101.00; base 10101 + complement 50 = 10151, + 200 = 10351:
    // 4140.40, total T2(5175.5) = 5175.50 -> 1035.10. Total 212.50 + 5175.50 = 5388.00.
    QTest::newRow("saldo do banco com JAM")
        << "origem=C credito=2005-01-10 cmpl=50" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4140.40 0.00 1035.10 0.00 0.00" << "10351.00" << "5388.00" << 0;
    // Credited in the edital's own month (15/02/2005): no JAM; 10000 + 50 + 200 = 10250:
    // 4100.00 + 1025.00. Total 212.50 + 5125 = 5337.50.
    QTest::newRow("saldo do banco creditado no mês do edital")
        << "origem=C credito=2005-02-15 cmpl=50" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4100.00 0.00 1025.00 0.00 0.00" << "10250.00" << "5337.50" << 0;
    // Mended: without the JAM factor of 12/2004 the balance is not credited with -1 x 10000
    // (which would leave a fine base of 250): the link fails with 372; the lookup registered
    // its finding.
    QTest::newRow("saldo do banco sem fator JAM")
        << "origem=C credito=2005-01-10 cmpl=50"
        << "DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = '2005-02-01'" << false << 372
        << "" << "" << "" << "" << "" << "" << 1;
    // Mended: a bank balance without an account to date the credit from fails with 372.
    QTest::newRow("saldo do banco sem conta") << "origem=C" << "" << false << 372 << "" << "" << "" << "" << ""
                                              << "" << 0;
    // A balance the employer informed ("E") is never credited: as the example, 5312.50.
    QTest::newRow("saldo do empregador sem conta")
        << "origem=E" << "" << true << 0 << "07/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 40.00 0.00 2.50 0.00 0.00" << "11/03/2005 80.00 0.00 5.00 0.00 0.00"
        << "11/03/2005 4080.00 0.00 1020.00 0.00 0.00" << "10200.00" << "5312.50" << 0;

    // ------------------------------------------------------------ paid late
    // P 11/04/2005: E 01/04/2005, every parcel late. 406 due 07/03 = its regular due date:
    // pro-rata, competence two months back: I = 0.09156; J (01/02/2005 >= 01/02/2005) 0.0123.
    // 407/408 due 11/03, before their regular 07/04: guide row (01/04, 11/03, 11/04) 0.0884;
    // day 11, no JAM (01/02 < 01/03). 400: guide fine factor 0.5125, J 0.
    // (b) usual: 406 total T2(1000 x 0.09156 x 1.0625 = 97.2825) = 97.28, deposit 80.00,
    //   contribution 5.00, JAM T2(80 x 0.0123 = 0.984) = 0.98, rest 97.28 - 85.98 = 11.30,
    //   fine on contribution T2(12.28 / 17 = 0.722) = 0.72, fine 10.58; base 80.98.
    // 407: total T2(500 x 0.0884 x 1.0625 = 46.9625) = 46.96; 40.00; 2.50; JAM 0; rest 4.46;
    //   T2(4.46 / 17 = 0.262) = 0.26; fine 4.20.
    // 408: total T2(88.4 x 1.0625 = 93.925) = 93.92; 80.00; 5.00; rest 8.92; T2(0.5247) = 0.52; 8.40.
    // 400 (b): base 10000 + 80.98 + 40 + 80 = 10200.98; total T2(10200.98 x 0.5125 =
    //   5228.00225) = 5228.00; fine T2(4080.392) = 4080.39; contribution T2(1020.098) = 1020.09;
    //   rest 5228.00 - 5100.48 = 127.52; T2(127.52 / 5 = 25.504) = 25.50; 102.02.
    // Total 97.28 + 46.96 + 93.92 + 5228.00 = 5466.16.
    QTest::newRow("(b) em atraso") << "P=2005-04-11" << "" << true << 0 << "07/03/2005 80.00 0.98 5.00 0.72 10.58"
                                   << "11/03/2005 40.00 0.00 2.50 0.26 4.20" << "11/03/2005 80.00 0.00 5.00 0.52 8.40"
                                   << "11/03/2005 4080.39 0.00 1020.09 25.50 102.02" << "10200.98" << "5466.16" << 0;
    // (b) reduced, category 7 (m 0.3125, n 5, r 0.02, q 0.025):
    // 406 total T2(91.56 x 0.3125 = 28.6125) = 28.61; 20.00; 5.00; JAM T2(0.246) = 0.24;
    //   rest 28.61 - 25.24 = 3.37; T2(3.61 / 5 = 0.722) = 0.72; 2.65; base 20.24.
    // 407 T2(44.2 x 0.3125 = 13.8125) = 13.81; 10.00; 2.50; rest 1.31; T2(0.262) = 0.26; 1.05.
    // 408 T2(88.4 x 0.3125 = 27.625) = 27.62; 20.00; 5.00; rest 2.62; T2(0.524) = 0.52; 2.10.
    // 400 base 10000 + 20.24 + 10 + 20 = 10050.24: total T2(5150.748) = 5150.74; T2(4020.096) =
    //   4020.09; T2(1005.024) = 1005.02; rest 125.63; T2(25.126) = 25.12; 100.51.
    // Total 28.61 + 13.81 + 27.62 + 5150.74 = 5220.78.
    QTest::newRow("(b) em atraso, taxa reduzida")
        << "cat=7 P=2005-04-11" << "" << true << 0 << "07/03/2005 20.00 0.24 5.00 0.72 2.65"
        << "11/03/2005 10.00 0.00 2.50 0.26 1.05" << "11/03/2005 20.00 0.00 5.00 0.52 2.10"
        << "11/03/2005 4020.09 0.00 1005.02 25.12 100.51" << "10050.24" << "5220.78" << 0;
    // (d) usual, SIMPLES 2 (m 0: total T2(B x I)): 406 T2(91.56) = 91.56, 80.00, JAM 0.98,
    // fine 91.56 - 80.98 = 10.58; 407 44.20, 40.00, 4.20; 408 88.40, 80.00, 8.40; 400 (b) as
    // above, 5228.00. Total 91.56 + 44.20 + 88.40 + 5228.00 = 5452.16.
    QTest::newRow("(d) em atraso") << "simples=2 P=2005-04-11" << "" << true << 0
                                   << "07/03/2005 80.00 0.98 0.00 0.00 10.58" << "11/03/2005 40.00 0.00 0.00 0.00 4.20"
                                   << "11/03/2005 80.00 0.00 0.00 0.00 8.40"
                                   << "11/03/2005 4080.39 0.00 1020.09 25.50 102.02" << "10200.98" << "5452.16" << 0;
    // (d) reduced (m 0.25, r 0.02): 406 T2(91.56 x 0.25 = 22.89), 20.00, 0.24, 2.65;
    // 407 T2(11.05), 10.00, 1.05; 408 T2(22.1) = 22.10, 20.00, 2.10; 400 (b) base 10050.24 as in
    // the reduced (b) row, 5150.74. Total 22.89 + 11.05 + 22.10 + 5150.74 = 5206.78.
    QTest::newRow("(d) em atraso, taxa reduzida")
        << "cat=7 simples=2 P=2005-04-11" << "" << true << 0 << "07/03/2005 20.00 0.24 0.00 0.00 2.65"
        << "11/03/2005 10.00 0.00 0.00 0.00 1.05" << "11/03/2005 20.00 0.00 0.00 0.00 2.10"
        << "11/03/2005 4020.09 0.00 1005.02 25.12 100.51" << "10050.24" << "5206.78" << 0;
    // Fine (d), by movement code; 406-408 as in "(b) em atraso" (238.16), base 10200.98,
    // B x I = 5228.00225. I2: total T2(x 0.4 = 2091.2009) = 2091.20, fine T2(x 0.2 = 2040.196)
    // = 2040.19, late fine 51.01; total 2329.36. I4 and L: T2(x 0.8 = 4182.4018) = 4182.40,
    // 4080.39, 102.01; total 4420.56. J: nothing for the fine; total 238.16.
    QTest::newRow("I2 em atraso") << "mov=I2 P=2005-04-11" << "" << true << 0 << "07/03/2005 80.00 0.98 5.00 0.72 10.58"
                                  << "11/03/2005 40.00 0.00 2.50 0.26 4.20" << "11/03/2005 80.00 0.00 5.00 0.52 8.40"
                                  << "11/03/2005 2040.19 0.00 0.00 0.00 51.01" << "10200.98" << "2329.36" << 0;
    for (const char* mov : {"mov=I4", "mov=L"})
      QTest::newRow(qPrintable(QString::fromLatin1(mov) + QStringLiteral(" em atraso")))
          << QString::fromLatin1(mov) + QStringLiteral(" P=2005-04-11") << "" << true << 0
          << "07/03/2005 80.00 0.98 5.00 0.72 10.58" << "11/03/2005 40.00 0.00 2.50 0.26 4.20"
          << "11/03/2005 80.00 0.00 5.00 0.52 8.40" << "11/03/2005 4080.39 0.00 0.00 0.00 102.01" << "10200.98"
          << "4420.56" << 0;
    QTest::newRow("J em atraso") << "mov=J P=2005-04-11" << "" << true << 0 << "07/03/2005 80.00 0.98 5.00 0.72 10.58"
                                 << "11/03/2005 40.00 0.00 2.50 0.26 4.20" << "11/03/2005 80.00 0.00 5.00 0.52 8.40"
                                 << "- 0.00 0.00 0.00 0.00 0.00" << "0.00" << "238.16" << 0;
    // I1 without contribution (FPAS 868), late: 406-408 (d) 91.56, 44.20, 88.40 (224.16); the
    // fine (d) for I1: 4182.40 = 4080.39 + 102.01. Total 4406.56.
    QTest::newRow("I1 sem contribuição em atraso")
        << "fpas=868 P=2005-04-11" << "" << true << 0 << "07/03/2005 80.00 0.98 0.00 0.00 10.58"
        << "11/03/2005 40.00 0.00 0.00 0.00 4.20" << "11/03/2005 80.00 0.00 0.00 0.00 8.40"
        << "11/03/2005 4080.39 0.00 0.00 0.00 102.01" << "10200.98" << "4406.56" << 0;
    // I5 before 11/11/2017, late: no contribution anywhere, 406-408 (d) 224.16, and nothing is
    // computed for the fine (the same fine on time gives 20 %). Total 224.16.
    QTest::newRow("I5 em atraso antes de 11/11/2017")
        << "mov=I5 P=2005-04-11" << "" << true << 0 << "07/03/2005 80.00 0.98 0.00 0.00 10.58"
        << "11/03/2005 40.00 0.00 0.00 0.00 4.20" << "11/03/2005 80.00 0.00 0.00 0.00 8.40"
        << "- 0.00 0.00 0.00 0.00 0.00" << "0.00" << "224.16" << 0;
    // I5 and I6 after the switch: T 13/11/2017 (Mon), P 11/12/2017, E 01/12/2017. 406 07/11 =
    // regular due date: pro-rata two months back 0.09156, JAM of 10/2017 0.0123; Y = T+10 =
    // 23/11 for 400, 407, 408: guide row (01/12, 23/11, 11/12). 406-408 (d) as above 224.16.
    // Fine (d) m 0.4, r 0.2: 2091.20 = 2040.19 + 51.01. Total 2315.36.
    for (const char* mov : {"mov=I5", "mov=I6"})
      QTest::newRow(qPrintable(QString::fromLatin1(mov) + QStringLiteral(" em atraso depois de 11/11/2017")))
          << QString::fromLatin1(mov) + QStringLiteral(" T=2017-11-13 P=2017-12-11") << "" << true << 0
          << "07/11/2017 80.00 0.98 0.00 0.00 10.58" << "23/11/2017 40.00 0.00 0.00 0.00 4.20"
          << "23/11/2017 80.00 0.00 0.00 0.00 8.40" << "23/11/2017 2040.19 0.00 0.00 0.00 51.01" << "10200.98"
          << "2315.36" << 0;
    // Notice 1, T 01/03/2005, P 11/04/2005, no notice pay: every due date 02/03/2005.
    // 406: 02/03 before its regular 07/03: guide row (01/04, 02/03, 11/04) 0.0884; JAM 0.0123.
    // 407 and 400: due in the competence's month up to the 10th: reference competence 02/2005,
    // JAM 0.0123 (01/02/2005 >= 01/02/2005).
    // 406: T2(88.4 x 1.0625) = 93.92; 80.00; 5.00; JAM 0.98; rest 7.94; T2(8.92 / 17) = 0.52; 7.42.
    // 407: 46.96; 40.00; 2.50; JAM T2(0.492) = 0.49; rest 46.96 - 42.99 = 3.97;
    //   T2(4.46 / 17) = 0.26; 3.71; base 40.49.
    // 408: base 0, all 0, due NULL.
    // 400: base 10000 + 80.98 + 40.49 = 10121.47: total T2(5187.253375) = 5187.25;
    //   T2(4048.588) = 4048.58; T2(1012.147) = 1012.14; JAM T2(4048.58 x 0.0123 = 49.797534) = 49.79;
    //   rest 5187.25 - 5110.51 = 76.74; T2(126.53 / 5 = 25.306) = 25.30; 51.44.
    // Total 93.92 + 46.96 + 0 + 5187.25 = 5328.13.
    QTest::newRow("em atraso, vencimento até o dia 10")
        << "av=1 aviso=0 P=2005-04-11" << "" << true << 0 << "02/03/2005 80.00 0.98 5.00 0.52 7.42"
        << "02/03/2005 40.00 0.49 2.50 0.26 3.71" << "- 0.00 0.00 0.00 0.00 0.00"
        << "02/03/2005 4048.58 49.79 1012.14 25.30 51.44" << "10121.47" << "5328.13" << 0;
    // Collective agreement after T, paid late: T 01/02/2005 (Tue), D 15/02/2005 (500.00),
    // P 11/04/2005, E 01/04/2005. Extra rows: simplified (01/04/2005, 01/01/2005) with JAM
    // 0.0150 and variant 1 1.10 in the group after 09/1971; guide (01/04, 07/03, 11/04).
    // Every due date: the business day on or before 07/03/2005 = 07/03 (Mon). Competences
    // from D: 406 01/2005, the others 02/2005. All late, all with contribution (I1).
    // 406: regular due 04/02/2005 (07/02 is Carnival) <= 07/03: pro-rata, three months back:
    //   I = T9(1.10 x 0.0872) = 0.09592; J (01/02/2005 >= 01/01/2005) = 0.0150.
    //   total T2(95.92 x 1.0625 = 101.915) = 101.91; 80.00; 5.00; JAM T2(1.2) = 1.20;
    //   rest 101.91 - 86.20 = 15.71; T2(16.91 / 17 = 0.9947) = 0.99; fine 14.72; base 81.20.
    // 407 and 408: due 07/03 = their regular due date, not in February: C' = 02/2005,
    //   pro-rata two months back 0.09156; J (01/02/2005 >= 01/02/2005) = 0.0123.
    //   407: total T2(45.78 x 1.0625 = 48.64125) = 48.64; 40.00; 2.50; JAM T2(0.492) = 0.49;
    //   rest 48.64 - 42.99 = 5.65; T2(6.14 / 17 = 0.3611) = 0.36; 5.29; base 40.49.
    //   408: 97.28; 80.00; 5.00; 0.98; rest 11.30; 0.72; 10.58; base 80.98.
    // 400: guide fine factor 0.5125; J (not in February) 0.0123. Base 500 + 81.20 + 40.49 +
    //   80.98 = 702.67 (the balance is left out): total T2(360.118375) = 360.11; fine
    //   T2(281.068) = 281.06; contribution T2(70.267) = 70.26; JAM T2(281.06 x 0.0123 =
    //   3.457038) = 3.45; rest 360.11 - 354.77 = 5.34; T2(8.79 / 5 = 1.758) = 1.75; 3.59.
    // Total 101.91 + 48.64 + 97.28 + 360.11 = 607.94.
    QTest::newRow("dissídio depois da rescisão, em atraso")
        << "T=2005-02-01 D=2005-02-15 dissidio=500 P=2005-04-11"
        << "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
           "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
           "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, "
           "IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
           "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, "
           "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
           "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES ('2005-04-01', '2005-01-01', 0.67, 0.68, 0.69, 0.70, 0.71, "
           "0.0150, 7.1, 7.2, 8.1, 8.2, 9.1, 9.2, 10.1, 10.2, 11.1, 11.2, 1.10, 12.2);"
           "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
           "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
           "VALUES ('2005-04-01', '2005-03-07', '2005-04-11', 0.0884, 0.5125)"
        << true << 0 << "07/03/2005 80.00 1.20 5.00 0.99 14.72" << "07/03/2005 40.00 0.49 2.50 0.36 5.29"
        << "07/03/2005 80.00 0.98 5.00 0.72 10.58" << "07/03/2005 281.06 3.45 70.26 1.75 3.59" << "702.67"
        << "607.94" << 0;

    // ------------------------------------------------------------ failures
    // 407 due 11/03, before its regular due date, without its guide row: 406 is computed, 407
    // is not, error 0.
    QTest::newRow("sem linha do índice da guia")
        << "P=2005-04-11" << "DELETE FROM SFGTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = '2005-04-01'" << false
        << 0 << "07/03/2005 80.00 0.98 5.00 0.72 10.58" << "11/03/2005 0.00 0.00 0.00 0.00 0.00" << "" << "" << ""
        << "" << 0;
    // The guide row without the fine factor: 406 to 408 computed, 400 fails with 372 (its fine
    // base stays 0, so its due date is NULL).
    QTest::newRow("fator da multa ausente")
        << "P=2005-04-11"
        << "UPDATE SFGTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE_MULTA_RESCISORIA = NULL "
           "WHERE DT_EDITAL_GUIA = '2005-04-01'"
        << false << 372 << "07/03/2005 80.00 0.98 5.00 0.72 10.58" << "11/03/2005 40.00 0.00 2.50 0.26 4.20"
        << "11/03/2005 80.00 0.00 5.00 0.52 8.40" << "- 0.00 0.00 0.00 0.00 0.00" << "0.00" << "" << 0;
    // No pro-rata row for the payment date: the factor of 406 is 0, error 372.
    QTest::newRow("sem pró-rata")
        << "P=2005-04-11" << "DELETE FROM SFGTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2005-04-01'" << false
        << 372 << "07/03/2005 0.00 0.00 0.00 0.00 0.00" << "" << "" << "" << "" << "" << 0;
    // No JAM row of 02/2005: 406 (guide factor found) fails on its JAM with error 0; the lookup
    // registered 372.
    QTest::newRow("sem índice JAM")
        << "av=1 aviso=0 P=2005-04-11"
        << "DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = '2005-04-01'" << false << 0
        << "02/03/2005 0.00 0.00 0.00 0.00 0.00" << "" << "" << "" << "" << "" << 1;
    // A guide factor below the rate: 407 total T2(500 x 0.05 x 1.0625 = 26.5625) = 26.56;
    // 40.00; 2.50; rest 26.56 - 42.50 = -15.94; T2(-15.94 / 17 = -0.9376) = -0.93; -15.01: 475.
    QTest::newRow("valor negativo")
        << "P=2005-04-11"
        << "UPDATE SFGTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = 0.05 WHERE DT_EDITAL_GUIA = '2005-04-01'" << false
        << 475 << "07/03/2005 80.00 0.98 5.00 0.72 10.58" << "11/03/2005 40.00 0.00 2.50 -0.93 -15.01" << "" << ""
        << "" << "" << 0;
  }

  void Calculo() {
    QFETCH(QString, ajustes);
    QFETCH(QString, sql);
    QFETCH(bool, calculado);
    QFETCH(int, erro);
    QFETCH(QString, p406);
    QFETCH(QString, p407);
    QFETCH(QString, p408);
    QFETCH(QString, p400);
    QFETCH(QString, base400);
    QFETCH(QString, total);
    QFETCH(int, registros372);

    TPastaTeste p;
    const TCenario c = Cenario(ajustes);
    {
      TEscopoTransacao t(*Sessao);
      InstalarIndices(p);
      ExecutarVarios(p, sql);
      GravarCenario(p, c);
      p.Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
      t.Confirmar();
    }

    TCalculo calculo;
    auto v = LerVinculo(c);
    QCOMPARE(calculo.Calcular(v.get()), calculado);
    QCOMPARE(calculo.CodigoErro, erro);
    const QString esperadas[4] = {p406, p407, p408, p400};
    for (int i = 0; i < 4; ++i)
      if (!esperadas[i].isEmpty())
        QVERIFY2(Texto(calculo.Parcelas[i]) == esperadas[i],
                 qPrintable(QStringLiteral("%1: %2, esperado %3")
                                .arg(TCalculo::CodigosParcela[i])
                                .arg(Texto(calculo.Parcelas[i]), esperadas[i])));
    if (!base400.isEmpty()) QCOMPARE(Dec(calculo.Parcelas[TCalculo::Parcela400].BaseMulta), base400);
    if (!total.isEmpty()) QCOMPARE(Dec(calculo.ValorTotal()), total);
    if (calculado) {
      for (const TParcela& x : calculo.Parcelas) {
        QVERIFY(x.Calculada);
        // The result record does not carry the parcel's inputs.
        QCOMPARE(x.Competencia, 0.0);
        QCOMPARE(x.IndicadorContribuicao, '\0');
        QCOMPARE(x.IndicadorEmDia, '\0');
        QCOMPARE(x.VencimentoNormal, 0.0);
      }
    }
    QCOMPARE(p.Contar(QStringLiteral("SELECT NU_INCONSISTENCIA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                     "WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3")),
             registros372);
    // Calcular stores nothing.
    QCOMPARE(p.Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG06_INFORMACAO_RESCISAO "
                                     "WHERE VR_DEPOSITO_ANTERIOR_RESCISAO IS NOT NULL")),
             0);

    // An engine that read the participants' termination data ahead, computing the link twice
    // (the second time on the index rows it kept), gives the same parcels and error.
    TCalculo adiantado;
    adiantado.AnteciparParticipantes();
    for (int vez = 0; vez < 2; ++vez) {
      adiantado.Parcelas = {};
      auto outro = LerVinculo(c);
      QCOMPARE(adiantado.Calcular(outro.get()), calculado);
      QVERIFY(!outro->PossuiRescisao()); // read ahead, not through the link
      QCOMPARE(adiantado.CodigoErro, erro);
      for (int i = 0; i < 4; ++i) {
        QCOMPARE(Texto(adiantado.Parcelas[i]), Texto(calculo.Parcelas[i]));
        QCOMPARE(adiantado.Parcelas[i].BaseMulta, calculo.Parcelas[i].BaseMulta);
        QCOMPARE(adiantado.Parcelas[i].Calculada, calculo.Parcelas[i].Calculada);
      }
    }
  }

  // What the engine keeps between links goes when the index tables are reloaded or the payment
  // date is read or written again: the next link is computed as a new engine computes it.
  void MemoriaDescartada() {
    TPastaTeste p;
    InstalarIndices(p);
    const TCenario c = Cenario(QStringLiteral("P=2005-04-11"));
    GravarCenario(p, c);
    auto total = [&](TCalculo& calculo) {
      auto v = LerVinculo(c);
      return calculo.Calcular(v.get()) ? Dec(calculo.ValorTotal()) : QStringLiteral("falhou");
    };
    // What a new engine computes. Creating it reloads the calendar, which also makes every
    // engine drop what it keeps: the kept engine computes once more afterwards, so that each
    // change below is the only thing it can have taken in.
    TCalculo calculo;
    auto novo = [&] {
      TCalculo n;
      const QString r = total(n);
      total(calculo);
      return r;
    };
    calculo.AnteciparParticipantes();
    QCOMPARE(total(calculo), QStringLiteral("5466.16"));

    // A guide factor changes and the index tables are reloaded.
    p.Executar(QStringLiteral("UPDATE SFGTBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = 0.0984 "
                              "WHERE DT_EDITAL_GUIA = '2005-04-01'"));
    CarregarDataEdital();
    const QString comNovoFator = total(calculo);
    QCOMPARE(comNovoFator, novo());
    QVERIFY(comNovoFator != QStringLiteral("5466.16"));

    // The payment date moves to 07/03/2005, on time (the first worked example).
    TResponsavel responsavel;
    responsavel.TipoInscricao = c.tipo;
    responsavel.Inscricao = QString::number(c.inscricao);
    responsavel.DataPagamento = Dt(QStringLiteral("2005-03-07"));
    QVERIFY(responsavel.GravarDataPagamento());
    const QString emDia = total(calculo);
    QCOMPARE(emDia, novo());
    QVERIFY(emDia != comNovoFator);

    // The termination data changed and the movement read again: no longer the data read ahead.
    p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 2000"));
    CarregarDataPagamento();
    const QString outraRemuneracao = total(calculo);
    QCOMPARE(outraRemuneracao, novo());
    QVERIFY(outraRemuneracao != emDia);
  }

  // A bank balance with two accounts, one of them (the lower number) without a credit date: the
  // credit date is that of the first account by number that has one, whatever order the rows
  // were stored in. Same figures as "saldo do banco com JAM".
  void CreditoIndependenteDaOrdemDasContas_data() {
    QTest::addColumn<bool>("semDataPrimeiro");
    QTest::newRow("conta sem data gravada antes") << true;
    QTest::newRow("conta sem data gravada depois") << false;
  }
  void CreditoIndependenteDaOrdemDasContas() {
    QFETCH(bool, semDataPrimeiro);
    TPastaTeste p;
    const TCenario c = Cenario(QStringLiteral("origem=C credito=2005-01-10 cmpl=50"));
    auto semData = [&] {
      p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                                "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO, "
                                "NU_SITUACAO_CONTA_EMPRESA, DT_CREDITO_JUROS) "
                                "VALUES (%1, %2, %3, %4, %5, 'JOSE DA SILVA', 100, 0, 1, 0, 2, NULL)")
                     .arg(c.tipo)
                     .arg(c.inscricao)
                     .arg(c.pis)
                     .arg(c.cat)
                     .arg(Data(c.admissao)));
    };
    {
      TEscopoTransacao t(*Sessao);
      InstalarIndices(p);
      if (semDataPrimeiro) {
        // The link's rows must exist first: company, worker and link, then the accounts.
        GravarCenario(p, Cenario(QStringLiteral("origem=C cmpl=50")));
        semData();
        GravarContaComCredito(p, c);
      } else {
        GravarCenario(p, c);
        semData();
      }
      t.Confirmar();
    }
    TCalculo calculo;
    auto v = LerVinculo(c);
    QVERIFY(calculo.Calcular(v.get()));
    QCOMPARE(Dec(calculo.Parcelas[TCalculo::Parcela400].BaseMulta), QStringLiteral("10351.00"));
    QCOMPARE(Dec(calculo.ValorTotal()), QStringLiteral("5388.00"));
  }

  // CalcularEGravar writes the four parcels and the JAM of the balance in one UPDATE, reloads
  // the termination data and answers the total. Bank balance credited in 01/2005 (JAM 101.00),
  // complement 50.00, notice 1 without notice pay, paid on 01/03/2005: 406 and 407 due 02/03,
  // 408 nothing (NULL), 400 base 10000 + 101 + 50 + 80 + 40 = 10271: T2(4108.4) = 4108.40,
  // total T2(5135.5) = 5135.50 -> 1027.10. Total 85 + 42.50 + 5135.50 = 5263.00.
  void GravarNoBanco() {
    TPastaTeste p;
    InstalarIndices(p);
    const TCenario c = Cenario(QStringLiteral("av=1 aviso=0 P=2005-03-01 origem=C credito=2005-01-10 cmpl=50"));
    GravarCenario(p, c);
    TCalculo calculo;
    auto v = LerVinculo(c);
    QCOMPARE(Dec(calculo.CalcularEGravar(v.get())), QStringLiteral("5263.00"));

    const QStringList colunas{
        "VR_JAM_SALDO_RESCISORIO",      "DT_DEVIDA_ANTERIOR_RESCISAO",     "VR_DEPOSITO_ANTERIOR_RESCISAO",
        "VR_JAM_ANTERIOR_RESCISAO",     "VR_MULTA_ANTERIOR_RESCISAO",      "VR_CNTRO_ANTERIOR_RESCISAO",
        "VR_MULTA_CNTRO_ANTERIOR_RSCSO", "DT_DEVIDA_RESCISAO",             "VR_DEPOSITO_RESCISAO",
        "VR_CNTRO_RESCISAO",            "DT_DEVIDA_AVISO_PREVIO",          "VR_DEPOSITO_AVISO_PREVIO",
        "VR_CNTRO_AVISO_PREVIO",        "DT_DEVIDA_MULTA_RESCISORIA",      "VR_DEPOSITO_MULTA_RESCISORIA",
        "VR_JAM_MULTA_RESCISORIA",      "VR_MULTA_MULTA_RESCISORIA",       "VR_CNTRO_MULTA_RESCISORIA",
        "VR_MULTA_CNTRO_MULTA_RESCISORIA"};
    const QStringList esperados{"101.00", "2005-03-02", "80.00", "0.00",    "0.00", "5.00",
                                "0.00",   "2005-03-02", "40.00", "2.50",    "",     "0.00",
                                "0.00",   "2005-03-02", "4108.40", "0.00", "0.00", "1027.10",
                                "0.00"};
    for (int i = 0; i < colunas.size(); ++i)
      QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(%1 AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO")
                           .arg(colunas[i])),
               esperados[i]);
    // The termination data of the link was read again.
    QCOMPARE(Dec(v->Rescisao().CalculoMulta.Deposito), QStringLiteral("4108.40"));
    QCOMPARE(Dec(v->Rescisao().JAMSaldoRescisorio), QStringLiteral("101.00"));
    QCOMPARE(v->Rescisao().CalculoAviso.DataDevida, DataNula);
  }

  // A failed calculation stores nothing: the values of an earlier run stay as they were.
  void FalhaNaoGrava() {
    TPastaTeste p;
    InstalarIndices(p);
    const TCenario c = Cenario(QStringLiteral("P=2005-04-11"));
    GravarCenario(p, c);
    {
      TCalculo calculo;
      auto v = LerVinculo(c);
      QCOMPARE(Dec(calculo.CalcularEGravar(v.get())), QStringLiteral("5466.16"));
    }
    // Every column of the late run, each amount in its own column (the values of the
    // "(b) em atraso" row: due date, deposit, JAM, fine, contribution, fine on contribution).
    const QStringList colunas{
        "VR_JAM_SALDO_RESCISORIO",
        "DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
        "VR_MULTA_ANTERIOR_RESCISAO", "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
        "DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO",
        "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO", "VR_MULTA_CNTRO_RESCISAO",
        "DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO",
        "VR_MULTA_AVISO_PREVIO", "VR_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_AVISO_PREVIO",
        "DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA",
        "VR_MULTA_MULTA_RESCISORIA", "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA"};
    const QStringList esperados{"0.00",
                                "2005-03-07", "80.00", "0.98", "10.58", "5.00", "0.72",
                                "2005-03-11", "40.00", "0.00", "4.20", "2.50", "0.26",
                                "2005-03-11", "80.00", "0.00", "8.40", "5.00", "0.52",
                                "2005-03-11", "4080.39", "0.00", "102.02", "1020.09", "25.50"};
    for (int i = 0; i < colunas.size(); ++i)
      QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(%1 AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO")
                           .arg(colunas[i])),
               esperados[i]);
    p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 2000"));
    p.Executar(QStringLiteral("DELETE FROM SFGTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA = '2005-04-01'"));
    TCalculo calculo;
    auto v = LerVinculo(c);
    QCOMPARE(calculo.CalcularEGravar(v.get()), -1.0);
    QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_DEPOSITO_ANTERIOR_RESCISAO AS VARCHAR(20)) "
                                    "FROM SFGTBG06_INFORMACAO_RESCISAO")),
             QStringLiteral("80.00"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_MULTA_RESCISAO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO")),
             QStringLiteral("4.20"));
    // A nil link.
    QVERIFY(!calculo.Calcular(nullptr));
    QCOMPARE(calculo.CalcularEGravar(nullptr), -1.0);
  }
};

QTEST_GUILESS_MAIN(TesteCalculo)
#include "test_calculo.moc"
