// Utilities that read the database: system version, business days, validity of the index
// tables, server date and time, file identifier, and the catalog text of a date field error.
#include "apoio.h"
#include "unUtilitarios.h"
#include <QtTest>
#include <cmath>
#include <memory>

class TesteUtilitariosBanco : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { FPasta = std::make_unique<TPastaTeste>(); }
  void cleanupTestCase() { FPasta.reset(); }
  void init() { FPasta->Apresentador.Limpar(); }

  void versaoSistema();
  void ehDiaUtil_data();
  void ehDiaUtil();
  void dataNaVigenciaIndices_data();
  void dataNaVigenciaIndices();
  void dataServidor();
  void identificadorArquivo();
  void validarCampoDataMostraCatalogo();

private:
  std::unique_ptr<TPastaTeste> FPasta;
};

void TesteUtilitariosBanco::versaoSistema() {
  QCOMPARE(Utilitarios.VersaoSistema(false), QStringLiteral("3.3.9 "));
  QCOMPARE(Utilitarios.VersaoSistema(true), QStringLiteral("3.3.9  - 19/02/2018"));
  FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                                  "VALUES ('3.4.0', DATE '2020-01-02')"));
  QCOMPARE(Utilitarios.VersaoSistema(true), QStringLiteral("3.4.0  - 02/01/2020"));
  FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '3.4.0'"));
}

void TesteUtilitariosBanco::ehDiaUtil_data() {
  QTest::addColumn<double>("data");
  QTest::addColumn<bool>("util");
  QTest::newRow("dia útil") << Datas::Codificar(2010, 3, 10) << true;
  QTest::newRow("dia útil com hora") << Datas::Codificar(2010, 3, 10, 15, 30, 0) << true;
  QTest::newRow("sábado") << Datas::Codificar(2010, 3, 13) << false;
  QTest::newRow("data nula") << DataNula << false;
}

void TesteUtilitariosBanco::ehDiaUtil() {
  QFETCH(double, data);
  QFETCH(bool, util);
  if (FPasta->Contar(QStringLiteral("SELECT DT_UTIL FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = DATE '2010-03-10'")) == 0)
    FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (DATE '2010-03-10')"));
  QCOMPARE(Utilitarios.EhDiaUtil(data), util);
}

void TesteUtilitariosBanco::dataNaVigenciaIndices_data() {
  QTest::addColumn<bool>("comTabela");
  QTest::addColumn<double>("pagamento");
  QTest::addColumn<bool>("vigente");
  QTest::newRow("tabela vazia") << false << Datas::Codificar(2010, 3, 15) << false;
  QTest::newRow("dia 9 do mês") << true << Datas::Codificar(2010, 3, 9) << false;
  QTest::newRow("dia 10 do mês") << true << Datas::Codificar(2010, 3, 10) << true;
  QTest::newRow("dia 9 do mês seguinte") << true << Datas::Codificar(2010, 4, 9) << true;
  QTest::newRow("dia 10 do mês seguinte") << true << Datas::Codificar(2010, 4, 10) << false;
}

void TesteUtilitariosBanco::dataNaVigenciaIndices() {
  QFETCH(bool, comTabela);
  QFETCH(double, pagamento);
  QFETCH(bool, vigente);
  FPasta->Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
  if (comTabela)
    FPasta->Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                                    "VALUES (DATE '2010-03-01', DATE '2010-03-22')"));
  QCOMPARE(Utilitarios.DataNaVigenciaIndices(pagamento), vigente);
}

void TesteUtilitariosBanco::dataServidor() {
  const TDateTime antes = Datas::Agora();
  const TDateTime comHora = Utilitarios.DataServidor(true);
  const TDateTime semHora = Utilitarios.DataServidor(false);
  const TDateTime depois = Datas::Agora();
  const double minuto = 1.0 / 1440;
  QVERIFY2(comHora >= antes - minuto && comHora <= depois + minuto, qPrintable(QString::number(comHora, 'f', 8)));
  QCOMPARE(semHora, std::trunc(semHora));
  QVERIFY(semHora >= std::trunc(antes) && semHora <= std::trunc(depois) + 1);
}

void TesteUtilitariosBanco::identificadorArquivo() {
  const QString id = Utilitarios.IdentificadorArquivo(QStringLiteral("ABC"));
  QCOMPARE(id.size(), 30);
  QVERIFY(TUtilitarios::SomenteNumeros(id));
  QCOMPARE(id.right(13), QStringLiteral("0000000000198"));
  const QDateTime lido = QDateTime::fromString(id.left(17), QStringLiteral("yyyyMMddHHmmsszzz"));
  QVERIFY2(lido.isValid(), qPrintable(id));
  QVERIFY(std::abs(lido.secsTo(QDateTime::currentDateTime())) < 120);
}

void TesteUtilitariosBanco::validarCampoDataMostraCatalogo() {
  QVERIFY(!Utilitarios.ValidarCampoData(QStringLiteral("31/02/2005"), QStringLiteral("FE"), QStringLiteral("0100"),
                                        QStringLiteral("0212")));
  const TDialogoRegistrado* d = FPasta->Apresentador.Ultimo();
  QVERIFY(d);
  QCOMPARE(d->texto, QStringLiteral("FE0212 - Data inválida ou não informada."));
  QCOMPARE(d->tipo, TTipoDialogo::Erro);
  QCOMPARE(d->botoes, TBotoes(mbOK));
}

QTEST_GUILESS_MAIN(TesteUtilitariosBanco)
#include "test_utilitarios_banco.moc"
