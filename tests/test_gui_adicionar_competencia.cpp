// "Adicionar Competência", headless: the year list from the clock, the checks of "Salvar" in
// their order with the caller's prefix, the hand-back, and "Cancelar".
#include "apoio.h"
#include "uAdicionarCompetencia.h"
#include "unUtilitarios.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using U = TUtilitarios;

// Shorthand for building a TDateTime from year, month and day.
TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

constexpr qint64 Cnpj = Q_INT64_C(11222333000181);
constexpr qint64 Pis = Q_INT64_C(12061873512);
const TDateTime Admissao = D(1999, 3, 1);

// A link with option 10/01/2000 and movement 15/10/2026, and one complement of kind 1 in 05/2001.
void Preparar(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, %1, 'EMPRESA', 'E')")
                 .arg(Cnpj));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'NOME')").arg(Pis));
  // The five key columns shared by the link and the complement rows, which ties the complement to
  // the link. The admission date is written through U::SQLData.
  const QString chave = QStringLiteral("1, %1, %2, 1, %3").arg(Cnpj).arg(Pis).arg(U::SQLData(Admissao, true));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) "
                            "VALUES (%1, 'I1', '411010', '01', '2000-01-10', 1, 0, '2026-10-15', 'N')")
                 .arg(chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (%1, 1, 2001, 5, 1000.00, 100.00)")
                 .arg(chave));
}

// Fixes today at 2030-06-01, so the year list ends at 2030 whatever the real date is.
QDate Relogio() { return QDate(2030, 6, 1); }

} // namespace

class TesteGuiAdicionarCompetencia : public QObject {
  Q_OBJECT
private slots:
  void ListaDeAnosEMeses() {
    TPastaTeste p;
    TfrmAdicionarCompetencia f(1, Cnpj, Pis, 1, Admissao, QStringLiteral("1"), QStringLiteral("CT"), nullptr, Relogio);
    QCOMPARE(f.windowTitle(), QStringLiteral("Adicionar Competência"));
    // Years run from 1967 through the clock's year: 2030-1967+1 = 64 entries.
    QCOMPARE(f.cboAno->count(), 2030 - 1967 + 1);
    QCOMPARE(f.cboAno->itemText(0), QStringLiteral("1967"));
    QCOMPARE(f.cboAno->itemText(f.cboAno->count() - 1), QStringLiteral("2030"));
    QCOMPARE(f.cboMes->count(), 12);
    QCOMPARE(f.cboMes->itemText(0), QStringLiteral("01"));
    QCOMPARE(f.cboMes->itemText(11), QStringLiteral("12"));
    // Neither month nor year starts selected, so the user must pick both.
    QVERIFY(f.cboMes->currentText().isEmpty());
    QVERIFY(f.cboAno->currentText().isEmpty());
    // Without a clock, the list ends in the current year.
    TfrmAdicionarCompetencia hoje(1, Cnpj, Pis, 1, Admissao, QStringLiteral("1"), QStringLiteral("CT"));
    QCOMPARE(hoje.cboAno->itemText(hoje.cboAno->count() - 1), QString::number(QDate::currentDate().year()));
  }

  // Each check in order, shown with the caller's prefix; the dialog stays open.
  void Salvar_data() {
    QTest::addColumn<QString>("complemento");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("codigo");
    // The month is checked first: "CT0278" wins even though the year and the amount are also
    // missing.
    QTest::newRow("no month, no year, no amount") << "1" << "" << "" << "" << "CT0278";
    QTest::newRow("no year") << "1" << "05" << "" << "" << "CT0279";
    QTest::newRow("no amount") << "1" << "05" << "2001" << "" << "CT0274";
    // A zero amount fails the same check as an empty amount.
    QTest::newRow("zero amount") << "1" << "05" << "2001" << "0,00" << "CT0274";
    // The option date is 10/01/2000, so 12/1999 comes before the option month.
    QTest::newRow("before the option month") << "1" << "12" << "1999" << "10,00" << "CT0395";
    // The movement date is 15/10/2026, so 11/2026 comes after the movement month.
    QTest::newRow("after the movement month") << "1" << "11" << "2026" << "10,00" << "CT0411";
    // The fixture already holds kind 1 in 05/2001.
    QTest::newRow("same month, same kind") << "1" << "05" << "2001" << "10,00" << "CT0292";
    // Kind 2 may share that month; amounts with thousands dots and a decimal comma are accepted.
    QTest::newRow("same month, other kind") << "2" << "05" << "2001" << "1.234,56" << "";
    QTest::newRow("new month") << "1" << "06" << "2001" << "10,5" << "";
  }
  void Salvar() {
    QFETCH(QString, complemento);
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(QString, valor);
    QFETCH(QString, codigo);
    TPastaTeste p;
    Preparar(p);
    TfrmAdicionarCompetencia f(1, Cnpj, Pis, 1, Admissao, complemento, QStringLiteral("CT"), nullptr, Relogio);
    f.show();
    // findText("") returns -1, and setCurrentIndex(-1) clears the selection. This is how the rows
    // with an empty month or year are produced.
    f.cboMes->setCurrentIndex(f.cboMes->findText(mes));
    f.cboAno->setCurrentIndex(f.cboAno->findText(ano));
    f.edtRemuneracao->setText(valor);
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(f.CodigoMensagem, codigo);
    if (codigo.isEmpty()) {
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QVERIFY(!f.isVisible());
      QCOMPARE(f.Competencia, mes + QLatin1Char('/') + ano);
      // The amount is handed back exactly as typed, for example "10,5".
      QCOMPARE(f.Remuneracao, valor);
      QVERIFY(p.Apresentador.Mostrados.empty());
    } else {
      QVERIFY(f.isVisible());
      QVERIFY(f.Competencia.isEmpty());
      QCOMPARE(p.Apresentador.Mostrados.size(), size_t(1));
      // The message text starts with the caller's "CT" prefix followed by the four-digit code.
      QCOMPARE(p.Apresentador.Ultimo()->texto.left(6), codigo);
      QCOMPARE(p.Apresentador.Ultimo()->tipo, TTipoDialogo::Erro);
    }
    // Nothing is stored by the dialog itself.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO")), 1);
  }

  void Cancelar() {
    TPastaTeste p;
    Preparar(p);
    TfrmAdicionarCompetencia f(1, Cnpj, Pis, 1, Admissao, QStringLiteral("1"), QStringLiteral("CT"), nullptr, Relogio);
    f.show();
    f.cboMes->setCurrentIndex(f.cboMes->findText(QStringLiteral("06")));
    f.cboAno->setCurrentIndex(f.cboAno->findText(QStringLiteral("2001")));
    f.edtRemuneracao->setText(QStringLiteral("10,00"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(f.Competencia, QStringLiteral("06/2001"));
    // The dialog is shown again after a successful save. Cancelar then rejects it and clears what
    // the save had handed back.
    f.show();
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(!f.isVisible());
    QVERIFY(f.Competencia.isEmpty());
    QVERIFY(f.Remuneracao.isEmpty());
  }
};

QTEST_MAIN(TesteGuiAdicionarCompetencia)
#include "test_gui_adicionar_competencia.moc"
