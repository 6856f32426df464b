// Business-day calendar, due-date rules, process-wide dates, index lookups and the sample
// index tables of the test database.
#include "apoio.h"
#include "unGlobais.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {

TDateTime D(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// Index rows of an edital of their own (06/2030), so that each column can be told apart:
// JAM of group 67 is 0.0067 ... of the group after 09/1971 0.0072; simplified factor of group g,
// variant v is 1.g + v/1000 (67 v1 = 1.671 ... after 09/1971 v2 = 1.722); pro-rata factors 0.5
// (two months or more), 0.25 (one month), 0.125 (the edital month).
const TDateTime EditalTeste = D(2030, 6, 1);

void GravarIndicesTeste(TPastaTeste& p) {
  const QString colunas = QStringLiteral(
      "DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
      "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, "
      "IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
      "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
      "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971");
  const QString valores = QStringLiteral("0.0067, 0.0068, 0.0069, 0.0070, 0.0071, 0.0072, 1.671, 1.672, 1.681, 1.682, "
                                         "1.691, 1.692, 1.701, 1.702, 1.711, 1.712, 1.721, 1.722");
  for (const TDateTime c : {D(1970, 6, 1), D(1971, 9, 1), D(1971, 10, 1), D(1989, 8, 1), D(1989, 9, 1), D(2000, 1, 1)})
    p.Executar(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (") + colunas + QStringLiteral(") VALUES (") +
               TUtilitarios::SQLData(EditalTeste, true) + QStringLiteral(", ") + TUtilitarios::SQLData(c, true) +
               QStringLiteral(", ") + valores + QStringLiteral(")"));
  // A row whose group-67 factors are NULL: they read as 0.
  p.Executar(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                            "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_68) VALUES ('2030-06-01', '2001-01-01', 0.5)"));
  for (const TDateTime pg : {D(2030, 6, 5), D(2030, 6, 8), D(2030, 6, 9), D(2030, 6, 15)})
    p.Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                              "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2030-06-01', ") +
               TUtilitarios::SQLData(pg, true) + QStringLiteral(", 0.5, 0.25, 0.125)"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                            "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) "
                            "VALUES ('2030-06-01', '2030-06-20', 1.23456789876, 0, 0)"));
}

int Inconsistencias(TPastaTeste& p, int arquivo) {
  return p.Contar(QStringLiteral("SELECT NU_INCONSISTENCIA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ") +
                  QString::number(arquivo));
}

} // namespace

class TesteCalendario : public QObject {
  Q_OBJECT
private slots:
  void init() { RecarregarCalendario(); }
  void cleanup() { RecarregarCalendario(); }

  // ---------------------------------------------------------------- business days
  void AjustarDiaUtil_data() {
    QTest::addColumn<bool>("posterior");
    QTest::addColumn<double>("data");
    QTest::addColumn<double>("esperado");
    QTest::newRow("dia útil, anterior") << false << D(2026, 3, 10) << D(2026, 3, 10);
    QTest::newRow("dia útil, posterior") << true << D(2026, 3, 10) << D(2026, 3, 10);
    QTest::newRow("sábado fim de mês, anterior") << false << D(2026, 1, 31) << D(2026, 1, 30);
    QTest::newRow("sábado fim de mês, posterior") << true << D(2026, 1, 31) << D(2026, 2, 2);
    QTest::newRow("1º de maio, anterior cruza o mês") << false << D(2026, 5, 1) << D(2026, 4, 30);
    QTest::newRow("1º de maio, posterior pula o fim de semana") << true << D(2026, 5, 1) << D(2026, 5, 4);
    QTest::newRow("ano-novo, anterior cruza o ano") << false << D(2027, 1, 1) << D(2026, 12, 31);
    QTest::newRow("natal, posterior") << true << D(2026, 12, 25) << D(2026, 12, 28);
    QTest::newRow("terça de carnaval, anterior") << false << D(2026, 2, 17) << D(2026, 2, 13);
    QTest::newRow("segunda de carnaval, posterior") << true << D(2026, 2, 16) << D(2026, 2, 18);
    QTest::newRow("sexta-feira santa, anterior") << false << D(2026, 4, 3) << D(2026, 4, 2);
    QTest::newRow("corpus christi, posterior") << true << D(2026, 6, 4) << D(2026, 6, 5);
    QTest::newRow("20 de novembro de 2024, posterior") << true << D(2024, 11, 20) << D(2024, 11, 21);
    QTest::newRow("20 de novembro de 2023 ainda é útil") << false << D(2023, 11, 20) << D(2023, 11, 20);
    QTest::newRow("antes do calendário: a própria data") << false << D(1999, 6, 15) << D(1999, 6, 15);
    QTest::newRow("véspera do calendário, posterior") << true << D(1999, 12, 31) << D(2000, 1, 3);
    QTest::newRow("depois do calendário: a própria data") << true << D(2031, 6, 15) << D(2031, 6, 15);
  }
  void AjustarDiaUtil() {
    QFETCH(bool, posterior);
    QFETCH(double, data);
    QFETCH(double, esperado);
    TPastaTeste p;
    QCOMPARE(::AjustarDiaUtil(posterior, data), esperado);
  }

  void DiaUtilSemResultado() {
    TPastaTeste p;
    const auto c = Calendario();
    QCOMPARE(c->QuantidadeDias(), 7780);
    QCOMPARE(c->DiaUtilAnterior(D(2000, 1, 2)), DataNula);
    QCOMPARE(c->DiaUtilPosterior(D(2031, 1, 1)), DataNula);
    QCOMPARE(c->DiaUtilPosterior(D(2026, 3, 10)), D(2026, 3, 10));
    QCOMPARE(c->DiaUtilAnterior(D(2026, 3, 10) + 0.75), D(2026, 3, 10)); // the time of day is ignored
  }

  // A week with no business day, and an empty calendar: the date comes back unchanged.
  void CalendarioSemDias() {
    TPastaTeste p;
    p.Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN '2010-03-11' AND '2010-03-31'"));
    RecarregarCalendario();
    QCOMPARE(::AjustarDiaUtil(false, D(2010, 3, 20)), D(2010, 3, 20));
    QCOMPARE(::AjustarDiaUtil(false, D(2010, 3, 17)), D(2010, 3, 10));
    QCOMPARE(::AjustarDiaUtil(true, D(2010, 3, 20)), D(2010, 3, 20));
    p.Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL"));
    RecarregarCalendario();
    QCOMPARE(Calendario()->QuantidadeDias(), 0);
    QCOMPARE(::AjustarDiaUtil(true, D(2026, 1, 31)), D(2026, 1, 31));
    QCOMPARE(::AjustarDiaUtil(false, D(2026, 1, 31)), D(2026, 1, 31));
    QCOMPARE(::VencimentoCompetencia(D(2008, 5, 1)), D(2008, 6, 7));
  }

  void VencimentoCompetencia_data() {
    QTest::addColumn<double>("competencia");
    QTest::addColumn<double>("esperado");
    QTest::newRow("dia 7 num sábado") << D(2008, 5, 1) << D(2008, 6, 6);
    QTest::newRow("dia 7 útil") << D(2026, 11, 1) << D(2026, 12, 7);
    QTest::newRow("virada do ano") << D(2026, 12, 1) << D(2027, 1, 7);
    QTest::newRow("dia 7 num domingo feriado") << D(2025, 8, 1) << D(2025, 9, 5);
    QTest::newRow("competência num dia 31") << D(2026, 1, 31) << D(2026, 2, 6);
  }
  void VencimentoCompetencia() {
    QFETCH(double, competencia);
    QFETCH(double, esperado);
    TPastaTeste p;
    QCOMPARE(::VencimentoCompetencia(competencia), esperado);
  }

  void EditalReferencia_data() {
    QTest::addColumn<double>("pagamento");
    QTest::addColumn<double>("esperado");
    QTest::newRow("dia 9: edital do mês anterior") << D(2026, 3, 9) << D(2026, 2, 1);
    QTest::newRow("dia 10: edital do mês") << D(2026, 3, 10) << D(2026, 3, 1);
    QTest::newRow("dia 31") << D(2026, 12, 31) << D(2026, 12, 1);
    QTest::newRow("janeiro, dia 5: dezembro do ano anterior") << D(2027, 1, 5) << D(2026, 12, 1);
    QTest::newRow("dia 1") << D(2026, 3, 1) << D(2026, 2, 1);
  }
  void EditalReferencia() {
    QFETCH(double, pagamento);
    QFETCH(double, esperado);
    QCOMPARE(::EditalReferencia(pagamento), esperado);
  }

  // ---------------------------------------------------------------- the shared calendar
  // Holders created and freed in either order, with the calendar reloaded between them (as an
  // engine does when it is created): each keeps working on what it holds until it lets go.
  void CalendarioCompartilhado_data() {
    QTest::addColumn<bool>("primeiroLiberaPrimeiro");
    QTest::newRow("libera na ordem de criação") << true;
    QTest::newRow("libera na ordem inversa") << false;
  }
  void CalendarioCompartilhado() {
    QFETCH(bool, primeiroLiberaPrimeiro);
    TPastaTeste p;
    auto a = Calendario();
    QCOMPARE(Calendario().get(), a.get()); // loaded once, shared
    p.Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = '2026-03-10'"));
    QCOMPARE(Calendario()->AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 10)); // not reread yet
    RecarregarCalendario();
    auto b = Calendario();
    QVERIFY(b.get() != a.get());
    QCOMPARE(a->AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 10));
    QCOMPARE(b->AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 9));
    auto& primeiro = primeiroLiberaPrimeiro ? a : b;
    auto& segundo = primeiroLiberaPrimeiro ? b : a;
    const TDiaUtil* restante = segundo.get();
    primeiro.reset();
    QCOMPARE(segundo->DiaUtilPosterior(D(2026, 1, 31)), D(2026, 2, 2));
    QVERIFY(segundo->QuantidadeDias() > 7000);
    RecarregarCalendario();
    QCOMPARE(segundo.get(), restante);
    segundo.reset();
    // Nothing held: the next use reads the table again.
    QCOMPARE(::AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 9));
  }

  // The index-table reload (CarregarDataEdital) drops the calendar too; another database opened
  // in the process reads its own.
  void RecargaPelaDataEdital() {
    {
      TPastaTeste p;
      QCOMPARE(::AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 10));
      p.Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = '2026-03-10'"));
      CarregarDataEdital();
      QCOMPARE(::AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 9));
    }
    TPastaTeste outra;
    QCOMPARE(::AjustarDiaUtil(false, D(2026, 3, 10)), D(2026, 3, 10));
  }

  // ---------------------------------------------------------------- process-wide dates
  void DatasDoProcesso() {
    TPastaTeste p;
    DataEdital = DataNula;
    CarregarDataEdital();
    QCOMPARE(DataEdital, D(2026, 12, 1));
    p.Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    CarregarDataEdital();
    QCOMPARE(DataEdital, DataNula);

    DataPagamento = D(2000, 1, 1);
    CarregarDataPagamento();
    QCOMPARE(DataPagamento, DataNula);
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                              "DT_PAGAMENTO) VALUES (1, 11222333000181, '2026-12-15')"));
    QList<int> opcoes;
    DefinirRecargaArvore([&opcoes](int opcao) { opcoes << opcao; });
    RecarregarMovimento(1);
    DefinirRecargaArvore(nullptr);
    QCOMPARE(DataPagamento, D(2026, 12, 15));
    QCOMPARE(opcoes, QList<int>{1});
    p.Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    RecarregarMovimento(0); // no hook: only the date
    QCOMPARE(DataPagamento, DataNula);
  }

  void LimparInconsistenciasArquivo() {
    TPastaTeste p;
    for (int arquivo : {1, 3, 3})
      p.Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                "NU_ARQUIVO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 109, ") +
                 QString::number(arquivo) + QStringLiteral(")"));
    ::LimparInconsistenciasArquivo(3);
    QCOMPARE(Inconsistencias(p, 3), 0);
    QCOMPARE(Inconsistencias(p, 1), 1);
  }

  // ---------------------------------------------------------------- IndiceJAM
  void IndiceJAM_data() {
    QTest::addColumn<int>("categoria");
    QTest::addColumn<double>("opcao");
    QTest::addColumn<double>("esperado");
    QTest::newRow("opção 1967") << 1 << D(1967, 3, 1) << 0.0067;
    QTest::newRow("opção 1968") << 1 << D(1968, 12, 31) << 0.0068;
    QTest::newRow("opção 1969") << 1 << D(1969, 1, 1) << 0.0069;
    QTest::newRow("opção 1970") << 1 << D(1970, 7, 1) << 0.0070;
    QTest::newRow("opção 01/01/1971") << 1 << D(1971, 1, 1) << 0.0071;
    QTest::newRow("opção 10/05/1971") << 1 << D(1971, 5, 10) << 0.0071;
    QTest::newRow("opção 22/09/1971") << 1 << D(1971, 9, 22) << 0.0071;
    QTest::newRow("opção 23/09/1971") << 1 << D(1971, 9, 23) << 0.0072;
    QTest::newRow("opção 1990") << 1 << D(1990, 2, 1) << 0.0072;
    QTest::newRow("opção 1966: -1") << 1 << D(1966, 12, 31) << -1.0;
    QTest::newRow("sem opção: -1") << 1 << DataNula << -1.0;
    QTest::newRow("categoria 2, opção 1968") << 2 << D(1968, 5, 1) << 0.0072;
    QTest::newRow("categoria 2, opção 1966") << 2 << D(1966, 5, 1) << 0.0072;
    QTest::newRow("categoria 2, sem opção") << 2 << DataNula << 0.0072;
  }
  void IndiceJAM() {
    QFETCH(int, categoria);
    QFETCH(double, opcao);
    QFETCH(double, esperado);
    TPastaTeste p;
    GravarIndicesTeste(p);
    QCOMPARE(::IndiceJAM(categoria, D(2000, 1, 1), opcao, EditalTeste), esperado);
    QCOMPARE(Inconsistencias(p, 3), 0); // found rows and option dates before 1967 register nothing
  }

  void IndiceJAMNuloENaoEncontrado() {
    TPastaTeste p;
    GravarIndicesTeste(p);
    QCOMPARE(::IndiceJAM(1, D(2001, 1, 1), D(1967, 1, 1), EditalTeste), 0.0);
    QCOMPARE(::IndiceJAM(1, D(2001, 1, 1), D(1968, 1, 1), EditalTeste), 0.5);
    QCOMPARE(Inconsistencias(p, 3), 0);
    // No row: -1 and the finding 372 under file number 3, with nothing else filled.
    QCOMPARE(::IndiceJAM(1, D(2002, 1, 1), D(1990, 1, 1), EditalTeste), -1.0);
    QCOMPARE(Inconsistencias(p, 3), 1);
    QCOMPARE(p.Valor(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), QStringLiteral("372"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CHAR_LENGTH(DE_CONTEUDO_CAMPO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")),
             QStringLiteral("70"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_LINHA_ERRO IS NULL "
                                     "AND DT_ADMISSAO_INCONSISTENCIA IS NULL AND NU_INSCRICAO_EMPRESA IS NULL")),
             1);
    // A competence before 1900 (a link without balance accounts) finds no row, without a database error.
    QCOMPARE(::IndiceJAM(1, D(1899, 11, 1), D(1990, 1, 1), EditalTeste), -1.0);
    QCOMPARE(::IndiceJAM(1, D(2000, 1, 1), D(1990, 1, 1), DataNula), -1.0);
    QCOMPARE(Inconsistencias(p, 3), 3);
  }

  // ---------------------------------------------------------------- IndiceProRata
  void IndiceProRata_data() {
    QTest::addColumn<double>("referencia");
    QTest::addColumn<double>("pagamento");
    QTest::addColumn<double>("competencia");
    QTest::addColumn<double>("opcao");
    QTest::addColumn<double>("esperado");
    const TDateTime c2000 = D(2000, 1, 1);
    auto T = [](double s, double a) { return TUtilitarios::Truncar(s * a, 9); };
    QTest::newRow("dia 15, opção 1967, variante 1") << c2000 << D(2030, 6, 15) << c2000 << D(1967, 5, 1) << T(1.671, 0.5);
    QTest::newRow("dia 15, opção 1968, variante 1") << c2000 << D(2030, 6, 15) << c2000 << D(1968, 5, 1) << T(1.681, 0.5);
    QTest::newRow("dia 8, opção 1969, variante 2") << c2000 << D(2030, 6, 8) << c2000 << D(1969, 5, 1) << T(1.692, 0.5);
    QTest::newRow("dia 9, opção 1970, variante 2") << c2000 << D(2030, 6, 9) << c2000 << D(1970, 5, 1) << T(1.702, 0.5);
    QTest::newRow("dia 5, competência 2000, variante 1") << c2000 << D(2030, 6, 5) << c2000 << D(1990, 1, 1) << T(1.721, 0.5);
    QTest::newRow("dia 5, competência 08/1989, variante 2")
        << D(1989, 8, 1) << D(2030, 6, 5) << D(1989, 8, 1) << D(1990, 1, 1) << T(1.722, 0.5);
    QTest::newRow("dia 5, competência 09/1989, variante 1")
        << D(1989, 9, 1) << D(2030, 6, 5) << D(1989, 9, 1) << D(1990, 1, 1) << T(1.721, 0.5);
    QTest::newRow("opção 1980, competência 09/1971: grupo até 09/1971")
        << D(1971, 9, 1) << D(2030, 6, 15) << D(1971, 9, 1) << D(1980, 1, 1) << T(1.711, 0.5);
    QTest::newRow("opção 1980, competência 09/1971, dia 8: grupo até 09/1971, variante 2")
        << D(1971, 9, 1) << D(2030, 6, 8) << D(1971, 9, 1) << D(1980, 1, 1) << T(1.712, 0.5);
    QTest::newRow("opção 10/05/1971, competência 10/1971: grupo depois de 09/1971")
        << D(1971, 10, 1) << D(2030, 6, 15) << D(1971, 10, 1) << D(1971, 5, 10) << T(1.721, 0.5);
    QTest::newRow("opção 10/05/1971, competência 06/1970: grupo até 09/1971")
        << D(1970, 6, 1) << D(2030, 6, 15) << D(1970, 6, 1) << D(1971, 5, 10) << T(1.711, 0.5);
    QTest::newRow("opção 1966: S = 1") << c2000 << D(2030, 6, 15) << c2000 << D(1966, 1, 1) << 0.5;
    QTest::newRow("sem opção: S = 1") << c2000 << D(2030, 6, 15) << c2000 << DataNula << 0.5;
    QTest::newRow("referência sem linha no simplificado: 0")
        << D(2002, 1, 1) << D(2030, 6, 15) << c2000 << D(1990, 1, 1) << 0.0;
    QTest::newRow("pagamento sem linha no pró-rata: 0") << c2000 << D(2030, 6, 16) << c2000 << D(1990, 1, 1) << 0.0;
    QTest::newRow("um mês antes do edital: sem simplificado")
        << D(2002, 1, 1) << D(2030, 6, 15) << D(2030, 5, 1) << D(1990, 1, 1) << 0.25;
    QTest::newRow("mês do edital") << D(2002, 1, 1) << D(2030, 6, 15) << D(2030, 6, 1) << D(1990, 1, 1) << 0.125;
    QTest::newRow("depois do edital: 0") << c2000 << D(2030, 6, 15) << D(2030, 7, 1) << D(1990, 1, 1) << 0.0;
    QTest::newRow("truncado a nove casas") << c2000 << D(2030, 6, 20) << c2000 << D(1966, 1, 1) << 1.234567898;
  }
  void IndiceProRata() {
    QFETCH(double, referencia);
    QFETCH(double, pagamento);
    QFETCH(double, competencia);
    QFETCH(double, opcao);
    QFETCH(double, esperado);
    TPastaTeste p;
    GravarIndicesTeste(p);
    QCOMPARE(::IndiceProRata(referencia, pagamento, competencia, opcao, EditalTeste), esperado);
    QCOMPARE(Inconsistencias(p, 3), 0);
  }

  // ---------------------------------------------------------------- guide index
  void IndiceGuia() {
    TPastaTeste p;
    p.Executar(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                              "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
                              "VALUES ('2030-06-01', '2030-06-07', '2030-06-17', 0.0912, 0.5701)"));
    // A due date on Saturday is looked up on the Friday before it.
    for (const TDateTime vencimento : {D(2030, 6, 7), D(2030, 6, 8), D(2030, 6, 9)}) {
      const TIndiceGuia g = ::IndiceGuia(EditalTeste, vencimento, D(2030, 6, 17));
      QVERIFY(g.Encontrado);
      QCOMPARE(g.Indice, 0.0912);
      QCOMPARE(g.IndiceMulta, 0.5701);
    }
    const auto calendario = Calendario();
    QVERIFY(::IndiceGuia(EditalTeste, D(2030, 6, 8), D(2030, 6, 17), calendario.get()).Encontrado);
    const TIndiceGuia ausente = ::IndiceGuia(EditalTeste, D(2030, 6, 10), D(2030, 6, 17));
    QVERIFY(!ausente.Encontrado);
    QCOMPARE(ausente.Indice, 0.0);
    QCOMPARE(ausente.IndiceMulta, 0.0);
  }

  // ---------------------------------------------------------------- the sample tables
  void FeriadosExemplo_data() {
    QTest::addColumn<double>("data");
    QTest::addColumn<bool>("util");
    QTest::newRow("confraternização") << D(2026, 1, 1) << false;
    QTest::newRow("segunda de carnaval") << D(2026, 2, 16) << false;
    QTest::newRow("terça de carnaval") << D(2026, 2, 17) << false;
    QTest::newRow("quarta de cinzas") << D(2026, 2, 18) << true;
    QTest::newRow("sexta-feira santa") << D(2026, 4, 3) << false;
    QTest::newRow("tiradentes") << D(2026, 4, 21) << false;
    QTest::newRow("corpus christi") << D(2026, 6, 4) << false;
    QTest::newRow("independência") << D(2026, 9, 7) << false;
    QTest::newRow("dia seguinte à independência") << D(2025, 9, 8) << true;
    QTest::newRow("nossa senhora aparecida") << D(2026, 10, 12) << false;
    QTest::newRow("finados") << D(2026, 11, 2) << false;
    QTest::newRow("república") << D(2029, 11, 15) << false;
    QTest::newRow("consciência negra 2024") << D(2024, 11, 20) << false;
    QTest::newRow("natal 2000") << D(2000, 12, 25) << false;
    QTest::newRow("sábado") << D(2030, 6, 8) << false;
    QTest::newRow("carnaval 2000 (7 de março)") << D(2000, 3, 7) << false;
    QTest::newRow("dia comum") << D(2030, 12, 31) << true;
  }
  void FeriadosExemplo() {
    QFETCH(double, data);
    QFETCH(bool, util);
    TPastaTeste p;
    QCOMPARE(Calendario()->EhDiaUtil(data), util);
  }

  // The sample edital serves every business day of its payment window and gives factors that grow
  // with lateness, for old links as for recent ones.
  void IndicesExemplo() {
    TPastaTeste p;
    const TDateTime e = D(2026, 12, 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBT18_INDICE_PRORATA")), 20);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBT18_INDICE_PRORATA P WHERE NOT EXISTS (SELECT * FROM "
                                     "SFGTBT15_DIA_UTIL D WHERE D.DT_UTIL = P.DT_RECOLHIMENTO_PRORATA)")),
             0);
    QVERIFY(Utilitarios.DataNaVigenciaIndices(D(2026, 12, 10)));
    QVERIFY(Utilitarios.DataNaVigenciaIndices(D(2027, 1, 9)));
    QVERIFY(!Utilitarios.DataNaVigenciaIndices(D(2027, 1, 10)));
    // JAM for every option band of an old competence, larger for the older groups.
    const QList<TDateTime> opcoes{D(1967, 1, 1), D(1968, 1, 1), D(1969, 1, 1), D(1970, 1, 1), D(1971, 1, 1),
                                  D(1980, 1, 1)};
    double anterior = 1e9;
    for (const TDateTime opcao : opcoes) {
      const double j = ::IndiceJAM(1, D(1985, 6, 1), opcao, e);
      QVERIFY2(j > 0 && j < anterior, qPrintable(QString::number(j)));
      anterior = j;
    }
    QVERIFY(::IndiceJAM(1, D(1967, 1, 1), D(1967, 1, 1), e) > 0);
    QCOMPARE(Inconsistencias(p, 3), 0);
    // Pro-rata: older competences and later payments cost more.
    const double velho = ::IndiceProRata(D(2005, 3, 1), D(2026, 12, 15), D(2005, 3, 1), D(1995, 1, 1), e);
    const double novo = ::IndiceProRata(D(2024, 3, 1), D(2026, 12, 15), D(2024, 3, 1), D(1995, 1, 1), e);
    const double novoDepois = ::IndiceProRata(D(2024, 3, 1), D(2027, 1, 8), D(2024, 3, 1), D(1995, 1, 1), e);
    QVERIFY(velho > novo && novoDepois > novo && novo > 0.08);
    QVERIFY(::IndiceProRata(D(2026, 11, 1), D(2026, 12, 15), D(2026, 11, 1), D(1995, 1, 1), e) > 0.08);
    // Guide index: an overdue deposit and fine of a recent due date, on a later payment date.
    const TIndiceGuia g = ::IndiceGuia(e, D(2025, 3, 8), D(2026, 12, 15));
    const TIndiceGuia gDepois = ::IndiceGuia(e, D(2025, 3, 8), D(2027, 1, 8));
    QVERIFY(g.Encontrado && gDepois.Encontrado);
    QVERIFY(g.Indice > 0.08 && g.IndiceMulta > 0.5 && gDepois.Indice > g.Indice);
    // A monthly factor covers the deposit with its JAM (the engine's amounts never come out negative).
    const double jam = ::IndiceJAM(1, D(2005, 3, 1), D(1995, 1, 1), e);
    QVERIFY(velho * 1.0625 >= 0.085 + 0.08 * jam);
  }
};

QTEST_GUILESS_MAIN(TesteCalendario)
#include "test_calendario.moc"
