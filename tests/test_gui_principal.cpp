// The main window on a small registration: the tree under the two tabs with the first node
// selected, the commands' captions, shortcuts and states applied from AtualizarMenus, the
// panels by tab and level, the search dialog and its answer, a rebuild through
// RecarregarMovimento, and the exit.
#include "apoio.h"
#include "quandoAbrir.h"
#include "uFrameResponsavel.h"
#include "uLocalizar.h"
#include "uPrincipal.h"
#include "unModeloArvore.h"
#include "unTDiaUtil.h"
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QSplitter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

namespace {

// Seeds two companies (states 'R' and 'E') and two workers, both linked to the second company: one
// link in movement state 1 and one in 0. It also adds an account row and a change record for the
// second worker's link, which the tree and search tests rely on.
void Fixture(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
                            "VALUES (1, 11222333000181, 'ALFA COMERCIO LTDA', 'R')"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
                            "VALUES (1, 22333444000100, 'BETA SERVICOS SA', 'E')"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000001, 'ANA SOUZA')"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000002, 'BRUNO LIMA')"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                            "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 22333444000100, 10000000001, 1, '2020-01-01', 1)"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                            "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 22333444000100, 10000000002, 1, '2019-03-01', 0)"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_VELSA) VALUES (1, 22333444000100, "
                            "10000000002, '2019-03-01', 1, 'BRUNO C LIMA', 7)"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                            "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_VELSA_ALT_CDSTL) "
                            "VALUES (1, 22333444000100, 10000000002, 1, '2019-03-01', 406, 'N', 7)"));
}

} // namespace

class TesteGuiPrincipal : public QObject {
  Q_OBJECT
private slots:
  // Runs before each slot: a fresh folder and database, the fixture, then a newly built and shown
  // window, so every test starts with the first node selected.
  void init() {
    p = std::make_unique<TPastaTeste>();
    Fixture(*p);
    w = std::make_unique<TfrmPrincipal>();
    w->show();
  }
  // The order matters: the window goes first, then the global Arvore is emptied because it
  // outlives the window, and only then the folder with its database.
  void cleanup() {
    w.reset();
    Arvore.Limpar();
    p.reset();
  }

  void Inicio() {
    // 830 x 620, fitted into the screen's free area (the offscreen screen is 800 x 600, as a
    // 1600 x 1000 one is at scale factor 2).
    const QRect livre = w->screen()->availableGeometry();
    const QSize moldura = w->frameGeometry().size() - w->geometry().size();
    // The expected size is 830 x 620 bounded by the free area minus the frame's extra size; on the
    // 800 x 600 offscreen screen the bound wins in both directions.
    QCOMPARE(w->size(), QSize(830, 620).boundedTo(livre.size() - moldura));
    QVERIFY(livre.contains(w->frameGeometry()));
    // There is a single root row, and the companies hang under it, as MenusPorNo walks them.
    QCOMPARE(w->Modelo->rowCount(), 1);
    const QModelIndex raiz = w->Modelo->index(0, 0);
    QCOMPARE(w->tvCadastro->currentIndex(), raiz);
    QVERIFY(w->tvCadastro->isExpanded(raiz));
    QVERIFY(w->tvCadastro->uniformRowHeights());
    QCOMPARE(w->TabTreeView->tabText(0), QStringLiteral("&Cadastro"));
    QCOMPARE(w->TabTreeView->tabText(1), QStringLiteral("&Movimento"));
    // The tree takes 45 % of the width; long names widen its column (a scroll bar), never cut.
    auto* divisor = qobject_cast<QSplitter*>(w->centralWidget());
    QVERIFY(divisor);
    const QList<int> partes = divisor->sizes();
    // This is the integer share of the first pane: parts of 360 and 440 give 100*360/800 = 45, and
    // any value from 43 to 47 passes.
    QVERIFY2(qAbs(100 * partes[0] / (partes[0] + partes[1]) - 45) <= 2, qPrintable(QString::number(partes[0])));
    QCOMPARE(w->tvCadastro->header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QVERIFY(!w->tvCadastro->header()->stretchLastSection());
    // The version stays in the status bar whatever the menus show there.
    auto* versao = w->findChild<QLabel*>(QStringLiteral("lblVersao"));
    QVERIFY(versao && versao->text().startsWith(QStringLiteral("Versão ")));
    // Showing and then clearing a temporary message must leave the permanent version label
    // visible.
    w->statusBar()->showMessage(QStringLiteral("dica"));
    w->statusBar()->clearMessage();
    QVERIFY(versao->isVisible());
    // The responsible-party frame, loaded.
    auto* f = qobject_cast<TfrmResponsavel*>(w->pnlDireito->currentWidget());
    QVERIFY(f);
  }

  void Comandos() {
    QCOMPARE(w->Acao(QStringLiteral("actAlterar"))->shortcut(), QKeySequence(QStringLiteral("F8")));
    QCOMPARE(w->Acao(QStringLiteral("actExcluir"))->shortcut(), QKeySequence(QStringLiteral("F9")));
    QCOMPARE(w->Acao(QStringLiteral("btnAjuda"))->shortcut(), QKeySequence(QStringLiteral("F1")));
    // Acao finds commands by object name; this one exists but must be both hidden and disabled.
    QAction* antigo = w->Acao(QStringLiteral("actRestaurarBackup133"));
    QVERIFY(!antigo->isVisible());
    QVERIFY(!antigo->isEnabled());
    // Wired commands: captioned and enabled.
    QCOMPARE(w->Acao(QStringLiteral("actImportarFolha"))->text(), QStringLiteral("&Importar Folha"));
    for (const char* n : {"actImportarFolha", "actBackup", "actRestaurarBackup", "actSobre", "actGuiasProtocolo", "actInconsistenciaFolha",
                          "actSiteVelsa", "actSair", "btnLocalizar", "btnSair", "btnRelatorios", "btnAjuda"})
      QVERIFY2(w->Acao(QLatin1String(n))->isEnabled(), n);
    QStringList botoes;
    for (QAction* a : w->tbPrincipal->actions())
      if (!a->isSeparator()) botoes << a->text();
    // Separators are skipped, so only the tool bar's captions are compared, in their order.
    QCOMPARE(botoes, (QStringList{"Novo", "Alterar", "Excluir", "Importar Folha", "Localizar", "Relatórios", "Ajuda", "Sair"}));
  }

  // The window applies AtualizarMenus: what is visible and the pop-up per node and tab.
  void MenusPorNo() {
    // The indices go from the root to its first company (checked below to be BETA), then that
    // company's second child, then that child's first child, which is the change node.
    const QModelIndex raiz = w->Modelo->index(0, 0);
    const QModelIndex beta = w->Modelo->index(0, 0, raiz);
    const QModelIndex bruno = w->Modelo->index(1, 0, beta);
    const QModelIndex alteracao = w->Modelo->index(0, 0, bruno);
    QCOMPARE(beta.data(TModeloArvore::PapelImagem).toInt(), 9);
    QCOMPARE(alteracao.data(TModeloArvore::PapelImagem).toInt(), 16);
    // Collects the captions of the pop-up the window has built for the current node and tab.
    auto popup = [this] {
      QStringList l;
      for (QAction* a : w->MenuPopup()->actions()) l << a->text();
      return l;
    };
    // Setting the current index is enough to make the window reapply its menus; the pop-up and
    // Arvore's current record both follow the selection.
    w->tvCadastro->setCurrentIndex(beta);
    QCOMPARE(popup(), (QStringList{"&Trabalhador", "Al&terar", "Excl&uir", "&Localizar"}));
    QCOMPARE(Arvore.RegistroAtual().Texto, QStringLiteral("BETA SERVICOS SA"));
    w->tvCadastro->setCurrentIndex(alteracao);
    QVERIFY(w->AcaoMenu(TAcaoMenu::Localizar)->isEnabled());
    // On the movement tab with the change node still selected, Localizar and btnNovo turn off and
    // EditarMarcar shows; going back to tab 0 hides the movement-only actions again.
    w->TabTreeView->setCurrentIndex(1);
    QVERIFY(!w->AcaoMenu(TAcaoMenu::Localizar)->isEnabled()); // a change node on the movement tab
    QVERIFY(!w->Acao(QStringLiteral("btnNovo"))->isEnabled());
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarMarcar)->isVisible());
    w->tvCadastro->setCurrentIndex(beta);
    QCOMPARE(popup(), (QStringList{"Desmarcar Participação", "Retirar Participação de Movimento", "Simulação", "&Localizar"}));
    QVERIFY(!w->AcaoMenu(TAcaoMenu::EditarMarcar)->isVisible());
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarDesmarcar)->isVisible());
    w->TabTreeView->setCurrentIndex(0);
    QVERIFY(!w->AcaoMenu(TAcaoMenu::EditarDesmarcar)->isVisible());
  }

  void HabilitarJanela() {
    // The second argument decides whether the right panel stays enabled while the tree and tool
    // bar are turned off; a single true turns everything back on.
    w->HabilitarJanela(false, true);
    QVERIFY(!w->tvCadastro->isEnabled());
    QVERIFY(!w->tbPrincipal->isEnabled());
    QVERIFY(w->pnlDireito->isEnabled());
    w->HabilitarJanela(false, false);
    QVERIFY(!w->pnlDireito->isEnabled());
    w->HabilitarJanela(true);
    QVERIFY(w->tvCadastro->isEnabled());
    QVERIFY(w->pnlDireito->isEnabled());
  }

  // While the responsible party is edited the tree, the tabs, the menus and the tool bar wait
  // (a click elsewhere cannot drop the edits); Cancelar gives them back.
  void EdicaoTravaJanela() {
    auto* f = qobject_cast<TfrmResponsavel*>(w->pnlDireito->currentWidget());
    QVERIFY(f);
    // Entering edit mode in the frame locks the tabs, the tree and the tool bar, while the panel
    // itself stays usable.
    QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
    QCOMPARE(f->Modo(), int(TfrmResponsavel::ModoAlteracao));
    QVERIFY(!w->TabTreeView->isEnabled());
    QVERIFY(!w->tvCadastro->isEnabled());
    QVERIFY(!w->tbPrincipal->isEnabled());
    QVERIFY(w->pnlDireito->isEnabled());
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    QVERIFY(w->TabTreeView->isEnabled());
    QVERIFY(w->tvCadastro->isEnabled());
    QVERIFY(w->tbPrincipal->isEnabled());
  }

  // A PIS key locks "Procurar Por:" on workers; the row chosen is selected in the tree.
  void Localizar() {
    // Each step inside the dialog ANDs its result onto this flag, and the flag is verified once
    // Localizar has returned.
    bool verificado = false;
    QuandoAbrir<TfrmLocalizarCadastro>([&](TfrmLocalizarCadastro* d) {
      // It opens with the cursor in "Conteúdo:".
      verificado = d->focusWidget() == d->edtConteudo;
      // Before the first search the grid is titled by what would be searched.
      auto titulos = [d] {
        QStringList l;
        for (int c = 0; c < d->grdResultado->columnCount(); ++c) l << d->grdResultado->horizontalHeaderItem(c)->text();
        return l;
      };
      verificado = verificado && titulos() == QStringList{QStringLiteral("Razão Social"), QStringLiteral("Inscrição")};
      d->rbTrabalhador->setChecked(true);
      verificado = verificado && titulos().size() == 3 && titulos().front() == QStringLiteral("Nome");
      d->rbEmpresa->setChecked(true);
      d->edtConteudo->setText(QStringLiteral("AN"));
      // Choosing PIS forces the worker subject, disables the group, limits the field to 11
      // characters and clears the typed "AN". Choosing name reopens the group with a limit of 70,
      // and company allows 115.
      d->rbPIS->setChecked(true);
      verificado = verificado && !d->grpProcurar->isEnabled() && d->rbTrabalhador->isChecked() && d->edtConteudo->maxLength() == 11 &&
                   d->edtConteudo->text().isEmpty();
      d->rbNome->setChecked(true);
      verificado = verificado && d->grpProcurar->isEnabled() && d->edtConteudo->maxLength() == 70;
      d->rbEmpresa->setChecked(true);
      verificado = verificado && d->edtConteudo->maxLength() == 115;
      // The message from the empty search is checked after the dialog closes, as the presenter's
      // first shown message.
      d->btnLocalizar->click(); // empty: 990405
      d->rbTrabalhador->setChecked(true);
      d->edtConteudo->setText(QStringLiteral("LIMA"));
      d->btnLocalizar->click();
      // "LIMA" matches one worker, whose PIS 10000000002 is shown in column 1 as 100.00000.00-2.
      verificado = verificado && d->grdResultado->rowCount() == 1 &&
                   d->grdResultado->item(0, 1)->text() == QStringLiteral("100.00000.00-2");
      // The columns fill the grid's width.
      {
        QHeaderView* h = d->grdResultado->horizontalHeader();
        // The last section must end exactly at the viewport's right edge, so the columns fill the
        // width with no gap.
        verificado = verificado && h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1) ==
                                       d->grdResultado->viewport()->width();
      }
      // Emitting the signal directly chooses row 0; after Localizar returns, that worker must be
      // the tree's current node and be expanded.
      emit d->grdResultado->cellDoubleClicked(0, 0);
    });
    w->Localizar();
    QVERIFY(verificado);
    QVERIFY(p->Apresentador.Mostrados.size() >= 1);
    QVERIFY(p->Apresentador.Mostrados.front().texto.contains(QStringLiteral("990405")));
    QCOMPARE(w->tvCadastro->currentIndex().data().toString(), QStringLiteral("BRUNO LIMA"));
    QVERIFY(w->tvCadastro->isExpanded(w->tvCadastro->currentIndex()));
    // Nothing found: 990092, nothing changes.
    QuandoAbrir<TfrmLocalizarCadastro>([&](TfrmLocalizarCadastro* d) {
      d->edtConteudo->setText(QStringLiteral("XYZ"));
      d->btnLocalizar->click();
      d->btnFechar->click();
    });
    w->Localizar();
    QVERIFY(p->Apresentador.Mostrados.back().texto.contains(QStringLiteral("990092")));
    QCOMPARE(w->tvCadastro->currentIndex().data().toString(), QStringLiteral("BRUNO LIMA"));
  }

  void Recarregar() {
    // Selects the first company, then renames it directly in the database. RecarregarMovimento(0)
    // rebuilds the tree, so the current index falls back to the root and the new name shows.
    w->tvCadastro->setCurrentIndex(w->Modelo->index(0, 0, w->Modelo->index(0, 0)));
    p->Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'BETA NOVA' WHERE NU_INSCRICAO = 22333444000100"));
    RecarregarMovimento(0);
    QCOMPARE(w->tvCadastro->currentIndex(), w->Modelo->index(0, 0));
    QCOMPARE(w->Modelo->index(0, 0, w->Modelo->index(0, 0)).data().toString(), QStringLiteral("BETA NOVA"));
  }

  void BaseDosOutros() {
    QuandoAbrir<TfrmLocalizarBase>([](TfrmLocalizarBase* d) {
      // The search button starts disabled and turns on once a field has text.
      QVERIFY(!d->btnLocalizar->isEnabled());
      QTest::keyClicks(d->Campos[1], QStringLiteral("silva"));
      QVERIFY(d->btnLocalizar->isEnabled());
      // The digit field drops the letter ("12a3" becomes "123") and empties the name field; typing
      // a name empties the digit field in turn.
      QTest::keyClicks(d->Campos[0], QStringLiteral("12a3"));
      QVERIFY(d->Campos[1]->text().isEmpty()); // a digit field clears the name
      QCOMPARE(d->Campos[0]->text(), QStringLiteral("123"));
      QTest::keyClicks(d->Campos[1], QStringLiteral("silva"));
      QVERIFY(d->Campos[0]->text().isEmpty());
      d->btnLocalizar->click();
    });
    // The name search returns type "F", a key joining a label and the upper-cased value with a
    // dash, and the upper-cased value.
    TRegLocalizar r = LocalizarTrabalhador(w.get());
    QVERIFY(r.Localizado);
    QCOMPARE(r.Tipo, QStringLiteral("F"));
    QCOMPARE(r.Chave, QStringLiteral("NOME-SILVA"));
    QCOMPARE(r.Valor, QStringLiteral("SILVA"));
    QuandoAbrir<TfrmLocalizarBase>([](TfrmLocalizarBase* d) {
      QCOMPARE(d->Campos.size(), 3);
      QTest::keyClicks(d->Campos[2], QStringLiteral("10000000001"));
      d->btnLocalizar->click();
    });
    // With 3 as argument the dialog has three fields; the third takes the PIS and yields the key
    // PIS/PASEP-10000000001.
    r = LocalizarEmpresa(w.get(), 3);
    QCOMPARE(r.Chave, QStringLiteral("PIS/PASEP-10000000001"));
    QuandoAbrir<TfrmLocalizarBase>([](TfrmLocalizarBase* d) { d->btnFechar->click(); });
    // Closing without searching yields a record whose Localizado is false.
    QVERIFY(!LocalizarProtocolo(w.get()).Localizado);
  }

  void Sair() {
    // A file under TEMP makes Sair's cleanup observable: Sair must delete it, disconnect the
    // session and hide the window.
    QDir(p->Pasta()).mkpath(QStringLiteral("TEMP"));
    p->GravarArquivo(QStringLiteral("TEMP/x.txt"), "x");
    w->Sair();
    QVERIFY(!QFile::exists(p->Caminho(QStringLiteral("TEMP/x.txt"))));
    QVERIFY(!Sessao->Conectado);
    QVERIFY(!w->isVisible());
  }

private:
  // Both are created in init and released in cleanup, which resets w first so that the window
  // never outlives the folder and database.
  std::unique_ptr<TPastaTeste> p;
  std::unique_ptr<TfrmPrincipal> w;
};

QTEST_MAIN(TesteGuiPrincipal)
#include "test_gui_principal.moc"
