// Payroll file layout: every table tiles positions 1-360 without gaps or overlaps, begins with
// its own record type, ends with "*" at 360, and the worker records begin with the worker key.
#include "unLayoutFolha.h"
#include <QtTest>

namespace L = LayoutFolha;

class TesteLayoutFolha : public QObject {
  Q_OBJECT
private slots:
  // One row per record type, named after the type.
  void Tabelas_data() {
    QTest::addColumn<QString>("tipo");
    for (const QString& t : L::TiposRegistro()) QTest::newRow(qPrintable(t)) << t;
  }
  // Each field must start right after the previous one, e.g. a field with Inicio 1 and Tamanho 2
  // ends at 2, so the next must start at 3.
  void Tabelas() {
    QFETCH(QString, tipo);
    const TLayoutRegistro* l = L::Layout(tipo);
    QVERIFY(l);
    QCOMPARE(l->Tipo, tipo);
    int proxima = 1;
    for (const TCampoLayout& c : l->Campos) {
      QVERIFY2(c.Inicio == proxima, qPrintable(c.Nome));
      QVERIFY2(c.Tamanho > 0, qPrintable(c.Nome));
      QVERIFY2(!c.Descricao.isEmpty(), qPrintable(c.Nome));
      // IndiceCampo looks the field up by name and must give its own index in Campos, which fails
      // when two fields share a name.
      QCOMPARE(L::IndiceCampo(*l, c.Nome), static_cast<int>(&c - l->Campos.data()));
      proxima = c.Fim() + 1;
    }
    // The last field must end exactly at TamanhoLinha, so the fields cover the whole line.
    QCOMPARE(proxima, L::TamanhoLinha + 1);
    QCOMPARE(l->Campos.front().Nome, QStringLiteral("TipoRegistro"));
    QCOMPARE(l->Campos.front().Constante, tipo);
    QCOMPARE(l->Campos.back().Inicio, 360);
    QCOMPARE(l->Campos.back().Constante, QStringLiteral("*"));
    // The "40" test is already covered by startsWith('4'). Every type beginning with 4 must repeat
    // ChaveTrabalhador's fields from index 1 on; index 0, the record type, differs.
    if (tipo == QLatin1String("40") || tipo.startsWith(QLatin1Char('4'))) {
      const TLayoutRegistro& k = L::ChaveTrabalhador();
      for (size_t i = 1; i < k.Campos.size(); ++i) {
        QCOMPARE(l->Campos[i].Nome, k.Campos[i].Nome);
        QCOMPARE(l->Campos[i].Inicio, k.Campos[i].Inicio);
        QCOMPARE(l->Campos[i].Tamanho, k.Campos[i].Tamanho);
      }
      QCOMPARE(k.Campos.back().Fim(), 53);
    }
  }
  // Fields the importer reads by position in the file's description.
  void Posicoes_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::newRow("00 remessa") << "00" << "TipoRemessa" << 54 << 54;
    QTest::newRow("00 pagamento") << "00" << "DataPagamento" << 292 << 299;
    QTest::newRow("10 FPAS") << "10" << "FPAS" << 214 << 216;
    QTest::newRow("40 movimento") << "40" << "Movimentacao" << 163 << 164;
    QTest::newRow("40 pensão") << "40" << "TipoPensao" << 254 << 254;
    QTest::newRow("40 saldo") << "40" << "SaldoRescisorio" << 306 << 320;
    // Complement entries are numbered from 1 and their field names come from these functions.
    QTest::newRow("44 entrada 1") << "44" << L::CampoAnoComplemento(1) << 54 << 57;
    QTest::newRow("45 entrada 14") << "45" << L::CampoValorComplemento(14) << 333 << 347;
    QTest::newRow("90 noves") << "90" << "Noves" << 3 << 53;
    QTest::newRow("90 brancos") << "90" << "Brancos2" << 309 << 359;
  }
  void Posicoes() {
    QFETCH(QString, tipo);
    QFETCH(QString, campo);
    QFETCH(int, inicio);
    QFETCH(int, fim);
    // Exigir looks the field up by name, so the check holds only if Layout finds the type.
    const TCampoLayout& c = L::Layout(tipo)->Exigir(campo);
    QCOMPARE(c.Inicio, inicio);
    QCOMPARE(c.Fim(), fim);
  }
  void TipoDesconhecido() {
    // An unknown type and an empty string both give a null layout.
    QVERIFY(!L::Layout(QStringLiteral("42")));
    QVERIFY(!L::Layout(QString()));
  }
};

QTEST_APPLESS_MAIN(TesteLayoutFolha)
#include "test_layout_folha.moc"
