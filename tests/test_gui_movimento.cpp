// The movement frame and the simulation screen, headless: the opening edited in place (buttons
// sharing places, the main window's enabling, a refused or failed save keeping the edit and the
// old date), and the simulation's tabs, columns, worker rows and sorting. With VORN_CAPTURAS set
// to a folder, each screen is also saved there as a picture.
#include "apoio.h"
#include "fixturamovimento.h"
#include "uAbreMovimento.h"
#include "uSimulaMovimento.h"
#include "uTMaskEdicao.h"
#include "unArvore.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace FixturaMovimento;

namespace {

void Capturar(QWidget* w, const QString& nome) {
  const QString pasta = qEnvironmentVariable("VORN_CAPTURAS");
  if (pasta.isEmpty()) return;
  QTest::qWait(100);
  w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

QStringList Titulos(QTableWidget* g) {
  QStringList l;
  for (int i = 0; i < g->columnCount(); ++i) l << g->horizontalHeaderItem(i)->text();
  return l;
}
QStringList Coluna(QTableWidget* g, int c) {
  QStringList l;
  for (int i = 0; i < g->rowCount(); ++i) l << g->item(i, c)->text();
  return l;
}

} // namespace

class TesteGuiMovimento : public QObject {
  Q_OBJECT
  std::unique_ptr<TPastaTeste> p;

private slots:
  void init() {
    p = std::make_unique<TPastaTeste>();
    Montar(*p);
    AbrirMovimento(*p);
    DataPagamento = Datas::Codificar(2026, 12, 10);
    QVERIFY(Arvore.MontarArvore());
  }
  void cleanup() {
    Arvore.Limpar();
    DataPagamento = DataNula;
    p.reset();
  }

  void NovaAberturaSalva() {
    TfrmAbreMovimento f;
    QList<bool> janela;
    f.HabilitarJanela = [&](bool h) { janela << h; };
    f.resize(520, 260);
    f.show();
    f.MostrarMovimento();
    QCOMPARE(f.edtData->text(), QStringLiteral("10/12/2026"));
    QVERIFY(f.btnSimulacao->isEnabled() && f.btnFechamento->isEnabled());
    QVERIFY(!f.edtData->isEnabled());
    QVERIFY(!f.btnSalvar->isVisible());
    Capturar(&f, QStringLiteral("abertura-movimento"));

    QTest::mouseClick(f.btnNovaAbertura, Qt::LeftButton);
    QVERIFY(f.Editando());
    QVERIFY(f.btnSalvar->isVisible() && f.btnCancelar->isVisible());
    QVERIFY(!f.btnNovaAbertura->isVisible() && !f.btnSimulacao->isVisible() && !f.btnFechamento->isVisible());
    QVERIFY(f.edtData->isEnabled());
    // Salvar sits where Simulação was.
    QTRY_COMPARE(f.btnSalvar->geometry().topLeft(), f.btnSimulacao->geometry().topLeft());
    QTRY_COMPARE(f.btnCancelar->geometry().topLeft(), f.btnFechamento->geometry().topLeft());
    QCOMPARE(janela, QList<bool>{false});
    f.edtData->setText(QStringLiteral("14/12/2026"));
    Capturar(&f, QStringLiteral("abertura-movimento-editando"));

    p->Apresentador.Responder(mrNo); // the balance-complement question
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QVERIFY(!f.Editando());
    QCOMPARE(DataPagamento, Datas::Codificar(2026, 12, 14));
    QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("Deseja Incluir Complemento Saldo?"));
    QVERIFY(f.btnNovaAbertura->isVisible() && f.btnSimulacao->isEnabled());
    QVERIFY(!f.edtData->isEnabled());
    QCOMPARE(janela, (QList<bool>{false, true}));
  }

  void NovaAberturaCancelada() {
    TfrmAbreMovimento f;
    f.show();
    f.MostrarMovimento();
    QTest::mouseClick(f.btnNovaAbertura, Qt::LeftButton);
    f.edtData->setText(QStringLiteral("31/02/2026"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QVERIFY(f.Editando()); // FE0063: the edit goes on
    QCOMPARE(p->Apresentador.Ultimo()->texto.left(6), QStringLiteral("FE0063"));
    QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    QVERIFY(!f.Editando());
    QCOMPARE(f.edtData->text(), QStringLiteral("10/12/2026"));
    QCOMPARE(DataPagamento, Datas::Codificar(2026, 12, 10));
  }

  // No open movement: the field is empty and both buttons are off.
  void SemMovimento() {
    DataPagamento = DataNula;
    TfrmAbreMovimento f;
    f.show();
    f.MostrarMovimento();
    QCOMPARE(TUtilitarios::SomenteDigitos(f.edtData->text()), QString());
    QVERIFY(!f.btnSimulacao->isEnabled() && !f.btnFechamento->isEnabled());
  }

  void TelaSimulacao() {
    TSimulacao s;
    s.DataPagamento = Datas::Codificar(2026, 12, 10);
    s.Empresas = {{1, Alfa, QStringLiteral("ALFA COMERCIO LTDA"), 200.5}, {1, Beta, QStringLiteral("BETA SERVICOS SA"), 1500}};
    auto t = [](qint64 empresa, qint64 pis, const char* nome, double valor) {
      TTrabalhadorSimulado x;
      x.Tipo_Inscricao = 1;
      x.Nu_inscricao = empresa;
      x.Nu_pis = pis;
      x.NomeTrabalhador = QString::fromUtf8(nome);
      x.Dt_admissao = Datas::Codificar(2020, 1, 10);
      x.Val_Tot_Rec = valor;
      return x;
    };
    s.Trabalhadores = {t(Alfa, Ana, "ANA SOUZA", 200.5), t(Beta, Bruno, "BRUNO LIMA", 1000), t(Beta, Carla, "CARLA DIAS", 500)};
    TfrmSimulaMovimento f(s);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Simulação de Cálculo VORN"));
    QCOMPARE(f.pgcSimulacao->tabText(0), QStringLiteral("Empresa"));
    QCOMPARE(f.pgcSimulacao->tabText(1), QStringLiteral("Trabalhador"));
    QCOMPARE(Titulos(f.grdEmpresa), (QStringList{"Inscrição", "Razão Social", "Data Prevista Pgto", "Valor a Recolher"}));
    QCOMPARE(Titulos(f.grdTrabalhador), (QStringList{"PIS/PASEP", "Nome", "Admissão", "Valor"}));
    QCOMPARE(Coluna(f.grdEmpresa, 2), (QStringList{"10/12/2026", "10/12/2026"}));
    QCOMPARE(Coluna(f.grdEmpresa, 3), (QStringList{"200,50", "1.500,00"}));
    QVERIFY(!f.btnDetalhes->isEnabled());
    Capturar(&f, QStringLiteral("simulacao-empresa"));

    // Sorting by amount, descending, then the workers of the company selected.
    f.grdEmpresa->sortByColumn(3, Qt::DescendingOrder);
    QCOMPARE(Coluna(f.grdEmpresa, 1), (QStringList{"BETA SERVICOS SA", "ALFA COMERCIO LTDA"}));
    f.grdEmpresa->setCurrentCell(0, 1);
    QCOMPARE(Coluna(f.grdTrabalhador, 1), (QStringList{"BRUNO LIMA", "CARLA DIAS"}));
    f.grdTrabalhador->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE(Coluna(f.grdTrabalhador, 3), (QStringList{"500,00", "1.000,00"}));
    f.pgcSimulacao->setCurrentIndex(1);
    Capturar(&f, QStringLiteral("simulacao-trabalhador"));
  }

  // The frame's "&Simulação" runs the controller and shows the screen.
  void SimulacaoDoQuadro() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0"));
    QVERIFY(Arvore.MontarArvore());
    TfrmAbreMovimento f;
    f.show();
    f.MostrarMovimento();
    int mostradas = 0;
    size_t empresas = 0;
    f.Controle().MostrarSimulacao = [&](const TSimulacao& s) {
      ++mostradas;
      empresas = s.Empresas.size();
      if (!qEnvironmentVariable("VORN_CAPTURAS").isEmpty()) {
        TfrmSimulaMovimento tela(s);
        tela.show();
        Capturar(&tela, QStringLiteral("simulacao-real"));
      }
    };
    QTest::mouseClick(f.btnSimulacao, Qt::LeftButton);
    QCOMPARE(mostradas, 1);
    QCOMPARE(empresas, size_t(2));
  }
};

QTEST_MAIN(TesteGuiMovimento)
#include "test_gui_movimento.moc"
