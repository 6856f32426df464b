// Start-up screens, headless: the first-use screen, the About box, the choice of the first window.
#include "apoio.h"
#include "uEntrada.h"
#include "uPrincipal.h"
#include "uSobre.h"
#include "unInicializacao.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TesteGuiInicio : public QObject {
  Q_OBJECT
private slots:
  void PrimeiroUsoOuPrincipal() {
    TPastaTeste p;
    QVERIFY(!ExisteEmpresa()); // a new database goes to the first-use screen
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'R')"));
    QVERIFY(ExisteEmpresa()); // once a responsible party exists, the main window
  }

  void TelaDePrimeiroUso() {
    TPastaTeste p;
    TfrmEntrada tela;
    QCOMPARE(tela.windowTitle(), QStringLiteral("VORN Eletrônica"));
    QVERIFY(tela.btnVoltar->isHidden());
    QCOMPARE(tela.btnAvancar->text(), QStringLiteral("&Avançar"));
    QCOMPARE(tela.btnCancelar->text(), QStringLiteral("&Cancelar"));
    // No action wired: the choice cannot be taken.
    QVERIFY(!tela.rbtFolha->isEnabled());

    bool gravou = false;
    QLineEdit* campo = nullptr;
    tela.CriarQuadroResponsavel = [&](QWidget* pai) {
      campo = new QLineEdit(pai);
      return campo;
    };
    tela.ValidarQuadroResponsavel = [&] { return !campo->text().isEmpty(); };
    tela.GravarQuadroResponsavel = [&] { gravou = true; return true; };
    tela.AtualizarOpcoes();
    QVERIFY(tela.rbtResponsavel->isChecked());
    tela.show();
    QTest::mouseClick(tela.btnAvancar, Qt::LeftButton);
    QVERIFY(tela.Quadro() && tela.Quadro()->isVisible());
    QVERIFY(tela.btnVoltar->isVisible());
    QCOMPARE(tela.height(), 430);
    // Invalid entries: no question, nothing saved.
    QTest::mouseClick(tela.btnAvancar, Qt::LeftButton);
    QVERIFY(p.Apresentador.Mostrados.empty());
    campo->setText(QStringLiteral("x"));
    p.Apresentador.Responder(mrNo);
    QTest::mouseClick(tela.btnAvancar, Qt::LeftButton);
    QVERIFY(!gravou);
    QVERIFY(p.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("000035")));
    QTest::mouseClick(tela.btnAvancar, Qt::LeftButton); // script empty: default button Yes
    QVERIFY(gravou);
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    // Voltar
    TfrmEntrada outra;
    outra.CriarQuadroResponsavel = tela.CriarQuadroResponsavel;
    outra.AtualizarOpcoes();
    outra.show();
    QTest::mouseClick(outra.btnAvancar, Qt::LeftButton);
    QTest::mouseClick(outra.btnVoltar, Qt::LeftButton);
    QVERIFY(!outra.Quadro()->isVisible());
    QVERIFY(outra.btnVoltar->isHidden());
    QCOMPARE(outra.height(), 324);
  }

  void Sobre() {
    TPastaTeste p;
    p.Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('2010-03-01', '2010-03-10')"));
    QVERIFY(p.Abrir());
    TfrmSobre sobre;
    QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o VORN"));
    QStringList textos;
    for (QLabel* l : sobre.findChildren<QLabel*>()) textos << l->text();
    QVERIFY(textos.contains(QStringLiteral("Tabela de Índices do FGTS - Vigência: 10/03/2010 à 09/04/2010")));
    QVERIFY(textos.contains(QStringLiteral("Versão 3.3.9 ")));
  }

  void JanelaPrincipalAbre() {
    TPastaTeste p;
    TfrmPrincipal principal;
    principal.show();
    QCOMPARE(principal.windowTitle(), QStringLiteral("VORN Eletrônica"));
    principal.close();
    QVERIFY(!Sessao->Conectado);
  }
};

QTEST_MAIN(TesteGuiInicio)
#include "test_gui_inicio.moc"
