// The guide screens driven offscreen: the filter and its messages, the query screen's two tabs
// (columns, hints, marks, sorting, QE0229), the PIS search (one guide, several through the
// selection screen, none), printing from the stored amounts and deletion with QE0430; the menu
// entry of the main window.
// With VORN_CAPTURAS=<folder> and a display (xvfb-run), screenshots of the root window are taken
// at each step with "import -window root".
#include "apoio.h"
#include "uConsultaGuia.h"
#include "uJanelas.h"
#include "uPrincipal.h"
#include "uQReportPreview.h"
#include "uRelGuia.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

using U = TUtilitarios;

QString Linha(int n) {
  return U::LinhaDigitavel(QStringLiteral("85800000001234502392004010100140000523456") + QString::number(n).rightJustified(3, QLatin1Char('0')));
}
const QString Enviado = QStringLiteral("202612101430150000000000001234");

void Guia(TPastaTeste& p, int n, int tipo, const QString& inscricao, const QString& nome, const QString& total, bool processada,
          const QString& arquivo = Enviado) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
                            "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, "
                            "VR_TOTAL_RECOLHIDO) VALUES ('%1', '%2', %3, %4, '%5', '2026-12-15', %6, %6, %7)")
                 .arg(Linha(n), arquivo).arg(tipo).arg(inscricao, nome,
                                                        processada ? QStringLiteral("'2026-12-20'") : QStringLiteral("NULL"), total));
}

void Trabalhador(TPastaTeste& p, int n, const QString& pis, const QString& nome, const QString& admissao = QStringLiteral("2020-01-01")) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, "
                            "NO_EMPREGADO, VR_DEPOSITO_RESCISAO) VALUES ('%1', %2, '%3', 1, '%4', 12.5)")
                 .arg(Linha(n), pis, admissao, nome));
}

void Fixture(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO) VALUES ('%1', 'P-1', 3)")
                 .arg(Enviado));
  Guia(p, 1, 1, QStringLiteral("12345678000195"), QStringLiteral("BETA COMÉRCIO"), QStringLiteral("1234.56"), true);
  Guia(p, 2, 2, QStringLiteral("123456789012"), QStringLiteral("ALFA OBRAS"), QStringLiteral("NULL"), true);
  Guia(p, 3, 1, QStringLiteral("11222333000181"), QStringLiteral("GAMA"), QStringLiteral("30.5"), false);
  Guia(p, 4, 1, QStringLiteral("11222333000181"), QStringLiteral("DELTA NÃO ENVIADA"), QStringLiteral("1"), false,
       QStringLiteral("OUTRO"));
  Trabalhador(p, 1, QStringLiteral("1000000008"), QStringLiteral("ANA"));
  Trabalhador(p, 1, QStringLiteral("10000000016"), QStringLiteral("BRUNO"), QStringLiteral("2019-05-02"));
  Trabalhador(p, 2, QStringLiteral("1000000008"), QStringLiteral("ANA"));
  Trabalhador(p, 3, QStringLiteral("10000000024"), QStringLiteral("CAIO"));
}

// Runs f on the next modal dialog that opens (not the one given).
void NoProximoModal(std::function<void(QWidget*)> f, QWidget* exceto = nullptr) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, f, exceto] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w != exceto) {
      timer->stop();
      timer->deleteLater();
      f(w);
    }
  });
  timer->start(20);
}

void Capturar(QWidget* w, const QString& nome) {
  const QString pasta = qEnvironmentVariable("VORN_CAPTURAS");
  if (pasta.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  w->show();
  w->raise();
  w->activateWindow();
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(25);
  }
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QDir(pasta).filePath(nome + QStringLiteral(".png"))});
}

QString UltimaMensagem(TPastaTeste& p) { return p.Apresentador.Ultimo() ? p.Apresentador.Ultimo()->texto : QString(); }

QStringList Coluna(QTableWidget* g, int c) {
  QStringList r;
  for (int i = 0; i < g->rowCount(); ++i) r << g->item(i, c)->text();
  return r;
}

void Marcar(QTableWidget* g, const QList<int>& linhas) {
  for (int i = 0; i < g->rowCount(); ++i) g->item(i, 0)->setCheckState(linhas.contains(i) ? Qt::Checked : Qt::Unchecked);
}

TFiltroGuias Filtro(TTipoGuias tipo) {
  TFiltroGuias f;
  f.Tipo = tipo;
  f.SomenteEnviadas = true;
  return f;
}

} // namespace

class TesteGuiConsultaGuia : public QObject {
  Q_OBJECT
private slots:
  void init() {
    p = std::make_unique<TPastaTeste>();
    Fixture(*p);
  }
  void cleanup() { p.reset(); }

  void filtro() {
    TfrmFiltroGuia f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Filtro de Pesquisa de Guia"));
    // Wide enough for the whole title beside the application's name.
    f.show();
    QVERIFY(f.width() >= LarguraTitulo(&f));
    f.hide();
    QCOMPARE(f.rbProcessadas->text(), QStringLiteral("Guias Processadas na VELSA"));
    QCOMPARE(f.rbInformativas->text(), QStringLiteral("Guias de Recolhimento para pagamento"));
    QCOMPARE(f.rbTodas->text(), QStringLiteral("Todas Guias"));
    QCOMPARE(f.btnConsultar->text(), QStringLiteral("&Consultar"));
    Capturar(&f, QStringLiteral("1-filtro"));
    f.btnConsultar->click();
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0264 - Selecione uma opção de consulta."));
    // A choice opens the screen of its kind.
    f.rbInformativas->setChecked(true);
    QString titulo;
    int linhas = -1;
    NoProximoModal([&](QWidget* w) {
      titulo = w->windowTitle();
      linhas = w->findChild<QTableWidget*>(QStringLiteral("grdEmpresas"))->rowCount();
      qobject_cast<QDialog*>(w)->reject();
    }, &f);
    f.btnConsultar->click();
    QCOMPARE(titulo, QStringLiteral("Consulta de Guias - Guias Validadas "));
    QCOMPARE(linhas, 1); // only the guide of the sent file
    // Nothing to show: QE0087 and no screen.
    p->Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL"));
    p->Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
    p->Apresentador.Limpar();
    f.rbTodas->setChecked(true);
    f.btnConsultar->click();
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0087 - Não há informações para consulta."));
    QVERIFY(!TfrmConsultaGuia::Abrir(Filtro(TTipoGuias::Processadas), nullptr, QStringLiteral("FE")));
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("FE0087 - Não há informações para consulta."));
  }

  void empresas() {
    TfrmConsultaGuia t(Filtro(TTipoGuias::Processadas));
    QCOMPARE(t.windowTitle(), QStringLiteral("Consulta de Guias - Guias Processadas "));
    QCOMPARE(t.CarregarEmpresas(), 2);
    QTableWidget* g = t.grdEmpresas;
    QCOMPARE(t.pgcGuias->tabText(0), QStringLiteral("Empresa"));
    QCOMPARE(t.pgcGuias->tabText(1), QStringLiteral("Trabalhador"));
    QStringList titulos;
    for (int c = 2; c <= 5; ++c) titulos << g->horizontalHeaderItem(c)->text();
    QCOMPARE(titulos, (QStringList{"Inscrição", "Razão Social", "Vencimento", "Valor"}));
    QVERIFY(g->isColumnHidden(TfrmConsultaGuia::ceLinha));
    QVERIFY(g->isColumnHidden(TfrmConsultaGuia::ceTipo));
    // Initial order: inscription ascending (the CEI 123456789012 before the CNPJ 12345678000195).
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceInscricao), (QStringList{"123456789012", "12.345.678/0001-95"}));
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceValor), (QStringList{"0,00", "1.234,56"}));
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceVencimento), (QStringList{"15/12/2026", "15/12/2026"}));
    QCOMPARE(g->item(0, TfrmConsultaGuia::ceQuitada)->toolTip(), QStringLiteral("Guia Processada"));
    QCOMPARE(g->item(0, TfrmConsultaGuia::ceQuitada)->data(Qt::UserRole).toString(), QStringLiteral("S"));
    QVERIFY(!g->item(0, TfrmConsultaGuia::ceQuitada)->icon().isNull());
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceLinha), (QStringList{Linha(2), Linha(1)}));
    // Header clicks: the name, then the name descending; remembered for printing.
    g->horizontalHeader()->sectionClicked(TfrmConsultaGuia::ceRazaoSocial);
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceRazaoSocial), (QStringList{"ALFA OBRAS", "BETA COMÉRCIO"}));
    g->horizontalHeader()->sectionClicked(TfrmConsultaGuia::ceRazaoSocial);
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ceRazaoSocial), (QStringList{"BETA COMÉRCIO", "ALFA OBRAS"}));
    QVERIFY(t.OrdemEmpresas.Coluna == TColunaGuiaEmpresa::RazaoSocial && t.OrdemEmpresas.Sentido == TSentidoOrdem::Decrescente);
    t.btnSelecionarTodas->click();
    QCOMPARE(t.LinhasMarcadas(), (QStringList{Linha(1), Linha(2)}));
    Capturar(&t, QStringLiteral("2-consulta-processadas"));

    TfrmConsultaGuia v(Filtro(TTipoGuias::Informativas));
    QCOMPARE(v.CarregarEmpresas(), 1);
    QCOMPARE(v.grdEmpresas->item(0, TfrmConsultaGuia::ceQuitada)->toolTip(), QStringLiteral("Guia Validada"));
    QCOMPARE(v.grdEmpresas->item(0, TfrmConsultaGuia::ceQuitada)->data(Qt::UserRole).toString(), QStringLiteral("N"));
    Capturar(&v, QStringLiteral("3-consulta-validadas"));
  }

  void trabalhadores() {
    TfrmConsultaGuia t(Filtro(TTipoGuias::Todas));
    QCOMPARE(t.windowTitle(), QStringLiteral("Consulta de Guias"));
    QCOMPARE(t.CarregarEmpresas(), 3);
    for (const QList<int>& marcadas : {QList<int>{}, QList<int>{0, 1}}) {
      Marcar(t.grdEmpresas, marcadas);
      p->Apresentador.Limpar();
      t.pgcGuias->setCurrentIndex(1);
      QCOMPARE(t.pgcGuias->currentIndex(), 0);
      QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0229 - Selecione um único registro para prosseguir."));
    }
    const int beta = static_cast<int>(Coluna(t.grdEmpresas, TfrmConsultaGuia::ceLinha).indexOf(Linha(1)));
    Marcar(t.grdEmpresas, {beta});
    t.pgcGuias->setCurrentIndex(1);
    QCOMPARE(t.pgcGuias->currentIndex(), 1);
    QCOMPARE(t.lblInscricao->text(), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(t.lblRazaoSocial->text(), QStringLiteral("BETA COMÉRCIO"));
    QTableWidget* g = t.grdTrabalhadores;
    QCOMPARE(g->horizontalHeaderItem(TfrmConsultaGuia::ctPIS)->text(), QStringLiteral("PIS/PASEP"));
    QVERIFY(g->isColumnHidden(TfrmConsultaGuia::ctCategoria));
    QVERIFY(g->isColumnHidden(TfrmConsultaGuia::ctLinha));
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ctPIS), (QStringList{"010.00000.00-8", "100.00000.01-6"}));
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ctValor), (QStringList{"12,50", "12,50"}));
    QVERIFY(!t.btnImprimir->isEnabled());
    QVERIFY(!t.btnExcluir->isEnabled());
    g->horizontalHeader()->sectionClicked(TfrmConsultaGuia::ctAdmissao);
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ctNome), (QStringList{"BRUNO", "ANA"}));
    g->horizontalHeader()->sectionClicked(TfrmConsultaGuia::ctAdmissao);
    QCOMPARE(Coluna(g, TfrmConsultaGuia::ctNome), (QStringList{"ANA", "BRUNO"}));
    t.btnSelecionarTodos->click();
    QCOMPARE(g->item(1, 0)->checkState(), Qt::Checked);
    // Search by name inside the grid.
    t.cmbLocalizarPor->setCurrentText(QStringLiteral("Nome"));
    t.edtLocalizar->setText(QStringLiteral("bru"));
    t.btnLocalizar->click();
    QCOMPARE(g->item(g->currentRow(), TfrmConsultaGuia::ctNome)->text(), QStringLiteral("BRUNO"));
    Capturar(&t, QStringLiteral("4-trabalhador"));
  }

  void localizarPIS() {
    TfrmConsultaGuia t(Filtro(TTipoGuias::Processadas));
    t.CarregarEmpresas();
    t.cmbLocalizarPor->setCurrentText(QStringLiteral("PIS/PASEP"));
    // One guide: straight to the worker tab.
    t.edtLocalizar->setText(QStringLiteral("100.00000.01-6"));
    t.btnLocalizar->click();
    QCOMPARE(t.pgcGuias->currentIndex(), 1);
    QCOMPARE(t.LinhaTrabalhadores(), Linha(1));
    // Several (a PIS beginning with 0): the selection screen, the chosen guide opens.
    t.pgcGuias->setCurrentIndex(0);
    t.cmbLocalizarPor->setCurrentText(QStringLiteral("PIS/PASEP"));
    t.edtLocalizar->setText(QStringLiteral("01000000008"));
    QString titulo;
    QStringList nomes;
    NoProximoModal([&](QWidget* w) {
      titulo = w->windowTitle();
      auto* s = qobject_cast<TfrmSelecaoConsultaGuia*>(w);
      nomes = Coluna(s->grdGuias, TfrmConsultaGuia::ceRazaoSocial);
      QCOMPARE(s->btnSelecionar->text(), QStringLiteral("&Selecionar"));
      s->grdGuias->setCurrentCell(1, TfrmConsultaGuia::ceInscricao);
      Capturar(s, QStringLiteral("5-selecao"));
      s->btnSelecionar->click();
    });
    t.btnLocalizar->click();
    QCOMPARE(titulo, QStringLiteral("Seleção de Consulta de Guias"));
    QCOMPARE(nomes, (QStringList{"ALFA OBRAS", "BETA COMÉRCIO"}));
    QCOMPARE(t.pgcGuias->currentIndex(), 1);
    QCOMPARE(t.LinhaTrabalhadores(), Linha(1));
    // None: QE0092.
    t.pgcGuias->setCurrentIndex(0);
    t.cmbLocalizarPor->setCurrentText(QStringLiteral("PIS/PASEP"));
    t.edtLocalizar->setText(QStringLiteral("10000000024")); // only on a validated guide
    p->Apresentador.Limpar();
    t.btnLocalizar->click();
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0092 - Registro não encontrado."));
    QCOMPARE(t.pgcGuias->currentIndex(), 0);
    // Inscription inside the grid.
    t.cmbLocalizarPor->setCurrentText(QStringLiteral("Inscrição"));
    t.edtLocalizar->setText(QStringLiteral("12.345.678/0001"));
    t.btnLocalizar->click();
    QCOMPARE(t.grdEmpresas->item(t.grdEmpresas->currentRow(), TfrmConsultaGuia::ceLinha)->text(), Linha(1));
  }

  // Printing takes each marked row's stored amount and worker count, in the grid's order.
  void imprimir() {
    TfrmConsultaGuia t(Filtro(TTipoGuias::Processadas));
    t.CarregarEmpresas();
    p->Apresentador.Limpar();
    t.btnImprimir->click();
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0116 - Selecione uma empresa."));
    TRelatorio* mostrado = nullptr;
    QStringList pagina1, pagina2;
    p->Apresentador.AoMostrarRelatorio = [&](TRelatorio& r) {
      mostrado = &r;
      pagina1 = r.Paginas()[0].Textos();
      pagina2 = r.Paginas()[1].Textos();
      if (QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("VORN_CAPTURAS")) {
        TQReportPreview preview(r);
        preview.resize(900, 700);
        Capturar(&preview, QStringLiteral("6-preview"));
      }
    };
    t.btnSelecionarTodas->click();
    t.btnImprimir->click();
    p->Apresentador.AoMostrarRelatorio = nullptr;
    QVERIFY(mostrado);
    QVERIFY(pagina1.contains(QStringLiteral("ALFA OBRAS")));
    QCOMPARE(pagina1.count(QStringLiteral("0,00")), 2);
    QCOMPARE(pagina1.count(QStringLiteral("1")), 2); // one worker
    QVERIFY(pagina2.contains(QStringLiteral("BETA COMÉRCIO")));
    QCOMPARE(pagina2.count(QStringLiteral("1.234,56")), 2);
    QCOMPARE(pagina2.count(QStringLiteral("2")), 2);
  }

  void excluir() {
    TfrmConsultaGuia t(Filtro(TTipoGuias::Processadas));
    t.CarregarEmpresas();
    const int beta = static_cast<int>(Coluna(t.grdEmpresas, TfrmConsultaGuia::ceLinha).indexOf(Linha(1)));
    Marcar(t.grdEmpresas, {beta});
    p->Apresentador.Limpar();
    p->Apresentador.Responder(mrNo);
    t.btnExcluir->click();
    QCOMPARE(UltimaMensagem(*p), QStringLiteral("QE0430 - Confirma a exclusão das guias selecionadas?"));
    QCOMPARE(t.grdEmpresas->rowCount(), 2);
    p->Apresentador.Responder(mrYes);
    t.btnExcluir->click();
    QCOMPARE(t.grdEmpresas->rowCount(), 1);
    QCOMPARE(Coluna(t.grdEmpresas, TfrmConsultaGuia::ceLinha), QStringList{Linha(2)});
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(Linha(1))), 0);
  }

  void menu() {
    TfrmPrincipal principal;
    QAction* acao = principal.findChild<QAction*>(QStringLiteral("actPorGuias"));
    QVERIFY(acao);
    QCOMPARE(acao->text(), QStringLiteral("Por &Guias"));
    QStringList caminho;
    for (QAction* a : principal.menuBar()->actions())
      if (a->text() == QStringLiteral("&Relatórios"))
        for (QAction* b : a->menu()->actions())
          if (b->menu() && b->menu()->actions().contains(acao)) caminho << a->text() << b->text();
    QCOMPARE(caminho, (QStringList{"&Relatórios", "&Guias"}));
    QString titulo;
    NoProximoModal([&](QWidget* w) {
      titulo = w->windowTitle();
      qobject_cast<QDialog*>(w)->reject();
    });
    acao->trigger();
    QCOMPARE(titulo, QStringLiteral("Filtro de Pesquisa de Guia"));
  }

private:
  std::unique_ptr<TPastaTeste> p;
};

QTEST_MAIN(TesteGuiConsultaGuia)
#include "test_gui_consulta_guia.moc"
