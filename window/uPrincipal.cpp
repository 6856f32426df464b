/*
 * The main window: a tab bar and a tree of the registry on the left, and on the right a stack
 * holding one frame per (tab, tree level) or an HTML summary. Frames and commands come from two
 * static tables that any unit can fill through RegistrarPainel and RegistrarComando, and these
 * must be filled before CriarMenus, because NovaAcao looks a command up when it builds its action.
 * A change of node or tab shows that node's frame and then recomputes the menus: AtualizarMenus
 * builds a TSituacaoMenus, and AplicarMenus applies the answer to actions, tool bar and pop-up.
 * Sair releases frames, temporary files and the session once, before the window closes.
 */
#include "uPrincipal.h"
#include "uJanelas.h"
#include "uBackup.h"
#include "uConsultaGuia.h"
#include "uFrameResponsavel.h"
#include "uImportInstConsig.h"
#include "uImportacaoIndice.h"
#include "uLocalizar.h"
#include "uMovimentoPrincipal.h"
#include "uProgImporta.h"
#include "uRelInconsistencia.h"
#include "uSobre.h"
#include "uSplash.h"
#include "unArvoreVinculos.h"
#include "unGlobais.h"
#include "unImportarRecibo.h"
#include "unInicializacao.h"
#include "unModeloArvore.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Frame factories keyed by (tab, tree level). A function-local static lets other units register
// before the first window, whatever order static objects start in; each window keeps its own
// instances in FPaineis.
std::map<std::pair<int, int>, TfrmPrincipal::TPainel>& Paineis() {
  static std::map<std::pair<int, int>, TfrmPrincipal::TPainel> p;
  return p;
}
// Commands keyed by the action's object name. An action only gets wired if its name is here when
// NovaAcao creates it.
QHash<QString, std::function<void(TfrmPrincipal&)>>& Comandos() {
  static QHash<QString, std::function<void(TfrmPrincipal&)>> c;
  return c;
}

// The cursor shows the hourglass while a command works; restored however it ends.
struct TAmpulheta {
  // Override cursors stack, so each hourglass pops only its own; Executar clears any left after a
  // failure.
  TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TAmpulheta() { QApplication::restoreOverrideCursor(); }
};

// A company's record: the node itself at level 1, its company for a link or a change.
TIdNo EmpresaDo(const TRecArvore& r) {
  // Example: a level-3 node whose parent is a link that hangs from company 7 gives 7. Any other
  // level, such as 0 for the root, gives 0, and AtualizarMenus then leaves the company flags
  // unset.
  if (r.Nivel == 1) return r.IdNo;
  if (r.Nivel == 2) return r.IdPai;
  if (r.Nivel == 3) return Arvore.Pai(r.IdPai);
  return 0;
}

// Shown when no frame is registered for the node's tab and level. qBound keeps the caption index
// in range: level 5 shows the last caption and a negative level shows the first.
QString TextoResumo(const TRecArvore& r) {
  const QString nomes[] = {QStringLiteral("Responsável"), QStringLiteral("Empresa"), QStringLiteral("Trabalhador"),
                           QStringLiteral("Alteração cadastral pendente")};
  QString t = QStringLiteral("<h3>%1</h3><p>%2</p>").arg(nomes[qBound(0, r.Nivel, 3)], r.Texto.toHtmlEscaped());
  // A type-1 number is padded to 14 digits before formatting, so 1234 becomes "00000000001234".
  // Any other type is printed as the plain number.
  const QString numero = r.TipoInscricao == 1 ? TUtilitarios::FormatarCNPJ(QString::number(r.Inscricao).rightJustified(14, QLatin1Char('0')))
                                              : QString::number(r.Inscricao);
  t += QStringLiteral("<p>%1: %2</p>").arg(r.TipoInscricao == 2 ? QStringLiteral("CEI") : QStringLiteral("CNPJ"), numero);
  // Worker data appears only for links and changes; the PIS is padded to 11 digits before
  // formatting.
  if (r.Nivel >= 2)
    t += QStringLiteral("<p>PIS/PASEP: %1<br>Categoria: %2<br>Admissão: %3</p>")
             .arg(TUtilitarios::FormatarPIS(QString::number(r.PIS).rightJustified(11, QLatin1Char('0'))))
             .arg(r.Categoria)
             .arg(Datas::Formatar(QStringLiteral("dd/mm/yyyy"), r.Admissao));
  return t;
}

} // namespace

// A second registration for the same key replaces the first. Frames a window has already built
// stay in its FPaineis.
void TfrmPrincipal::RegistrarPainel(int aba, int nivel, TPainel painel) { Paineis()[{aba, nivel}] = std::move(painel); }

// Replaces any earlier command of that name. Actions created afterwards find it, and an already
// wired action looks it up again at each trigger.
void TfrmPrincipal::RegistrarComando(const QString& acao, std::function<void(TfrmPrincipal&)> comando) {
  Comandos()[acao] = std::move(comando);
}

// The splash and the hourglass last until the constructor returns, which covers the tree's first
// build.
TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QMainWindow(pai) {
  setObjectName(QStringLiteral("frmPrincipal"));
  setWindowTitle(QStringLiteral("VORN Eletrônica"));
  TfrmSplash splash;
  splash.show();
  TAmpulheta ampulheta;
  splash.Mensagem(QStringLiteral("Inicializando sistema ..."));

  // The responsible-party frame (the other frames come with their screens).
  if (!Paineis().count({0, 0}))
    RegistrarPainel(0, 0, {[](TfrmPrincipal& p) {
                             // Called on the first display of a level-0 node on the "&Cadastro"
                             // tab. The surrounding check keeps any (0, 0) frame registered
                             // earlier by another unit.
                             auto* f = new TfrmResponsavel;
                             // The state list is loaded once, at creation. Each later display only
                             // reloads the responsible party.
                             f->CarregarUFs();
                             // While the frame edits, the rest of the window waits: leaving it
                             // by the tree or a tab would drop the edits unsaved.
                             f->AoMudarModo = [&p](bool editando) { p.HabilitarJanela(!editando, true); };
                             return static_cast<QWidget*>(f);
                           },
                           [](QWidget* w, TfrmPrincipal&, const TRecArvore&) { static_cast<TfrmResponsavel*>(w)->CarregarResponsavel(); }});
  // The movement: the opening frame for the root and the participation commands.
  RegistrarMovimentoPrincipal();

  // The splitter owns both sides; the left side stacks the tab bar over the tree, and the tree
  // takes the extra height.
  auto* centro = new QSplitter(this);
  auto* esquerda = new QWidget(centro);
  auto* le = new QVBoxLayout(esquerda);
  le->setContentsMargins(2, 2, 2, 2);
  le->setSpacing(0);
  TabTreeView = new QTabBar(esquerda);
  TabTreeView->setObjectName(QStringLiteral("TabTreeView"));
  TabTreeView->addTab(QStringLiteral("&Cadastro"));
  TabTreeView->addTab(QStringLiteral("&Movimento"));
  tvCadastro = new QTreeView(esquerda);
  tvCadastro->setObjectName(QStringLiteral("tvCadastro"));
  tvCadastro->setHeaderHidden(true);
  tvCadastro->setUniformRowHeights(true);
  tvCadastro->setIconSize(QSize(16, 16));
  tvCadastro->setContextMenuPolicy(Qt::CustomContextMenu);
  tvCadastro->setSelectionMode(QAbstractItemView::SingleSelection);
  // Long names are not cut: the column is as wide as its widest text, with a scroll bar.
  tvCadastro->header()->setStretchLastSection(false);
  tvCadastro->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tvCadastro->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The model reads the global tree; the destructor deletes it itself instead of leaving it to
  // Qt's parent cleanup.
  Modelo = new TModeloArvore(Arvore, this);
  tvCadastro->setModel(Modelo);
  le->addWidget(TabTreeView);
  le->addWidget(tvCadastro, 1);
  pnlDireito = new QStackedWidget(centro);
  pnlDireito->setObjectName(QStringLiteral("pnlDireito"));
  // The summary is the stack's first page and the fallback for nodes without a frame.
  FResumo = new QLabel(pnlDireito);
  FResumo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  FResumo->setMargin(12);
  FResumo->setWordWrap(true);
  pnlDireito->addWidget(FResumo);
  centro->addWidget(esquerda);
  centro->addWidget(pnlDireito);
  // The tree takes 45 % of the width.
  centro->setStretchFactor(0, 9);
  centro->setStretchFactor(1, 11);
  FDivisor = centro;
  setCentralWidget(centro);
  // Must follow RegistrarMovimentoPrincipal and the frame registration above, or those actions
  // would be created disabled.
  CriarMenus();

  connect(TabTreeView, &QTabBar::currentChanged, this, &TfrmPrincipal::TabTreeViewChange);
  // Making an index current, by mouse, keys or SelecionarNo, goes through NoMudou.
  connect(tvCadastro->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { NoMudou(); });
  connect(tvCadastro, &QWidget::customContextMenuRequested, this, &TfrmPrincipal::AbrirPopup);
  // After a reset the summarised node may be gone, so the text is dropped.
  connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { FResumo->clear(); });

  QString versao;
  // If the version can't be read, the label still shows "Versão " with nothing after it.
  try {
    versao = Utilitarios.VersaoSistema(true);
  } catch (...) {
  }
  // A label of the status bar, not a message: the menus' status tips would clear a message.
  auto* lblVersao = new QLabel(QStringLiteral("Versão ") + versao, statusBar());
  lblVersao->setObjectName(QStringLiteral("lblVersao"));
  statusBar()->addWidget(lblVersao);

  // A rebuild asked by a job or by the restore: read where asked, swapped in here.
  DefinirRecargaArvore([this](int opcao) {
    // The rebuild runs in the caller's context. Only the reselection goes to the GUI thread, and
    // only when MontarArvore reports success; option 1 passes true and any other option passes
    // false.
    if (Arvore.MontarArvore(opcao == 1)) NaThreadGui([this] { SelecionarPrimeiro(); });
  });
  // SelecionarPrimeiro already updates the menus. The call after it also covers a failed build,
  // where AtualizarMenus returns at once if no record is found.
  if (Arvore.MontarArvore(false)) SelecionarPrimeiro();
  AtualizarMenus();
  // Links sent back to a state by another unit (the guide deletion) repaint their nodes.
  FVinculos = std::make_unique<TArvoreVinculos>(Arvore);
}

// The link observer goes first, then the rebuild hook, so that no later rebuild calls into this
// window. The model goes last, while the tree it observes still exists.
TfrmPrincipal::~TfrmPrincipal() {
  FVinculos.reset();
  DefinirRecargaArvore(nullptr);
  delete Modelo; // stops observing the tree before the window goes
  Modelo = nullptr;
}

// Every action is kept in FAcoes by name. A name with no command gives a disabled action marked
// "indisponivel", and AplicarMenus never enables such an action. A null menu leaves the action to
// the pop-up or the tool bar.
QAction* TfrmPrincipal::NovaAcao(QMenu* menu, const QString& nome, const QString& texto, const QString& atalho) {
  auto* a = new QAction(texto, this);
  a->setObjectName(nome);
  if (!atalho.isEmpty()) a->setShortcut(QKeySequence(atalho));
  if (menu) menu->addAction(a);
  FAcoes.insert(nome, a);
  if (Comandos().contains(nome)) {
    // The command is fetched by name when triggered, so a later re-registration under that name
    // takes effect.
    connect(a, &QAction::triggered, this, [this, nome] { Executar([this, nome] { Comandos().value(nome)(*this); }); });
  } else {
    a->setEnabled(false);
    a->setProperty("indisponivel", true);
  }
  return a;
}

// Every menu and tool-bar command passes through here.
void TfrmPrincipal::Executar(const std::function<void()>& comando) {
  // A command that fails restores the cursor and re-enables the window; the error reaches the
  // application's handler.
  try {
    comando();
  } catch (...) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Undoes HabilitarJanela(false, ...) from commands such as the backup ones when they throw
    // before turning the window back on.
    HabilitarJanela(true);
    throw;
  }
}

void TfrmPrincipal::CriarMenus() {
  // Commands wired here; the others exist, captioned and disabled, until their screens come.
  static bool registrados = false;
  if (!registrados) {
    registrados = true;
    // Wraps a report printer so the hourglass shows while it runs.
    auto relatorio = [](auto f) { return [f](TfrmPrincipal&) { TAmpulheta a; f(); }; };
    if (!Comandos().contains(QStringLiteral("actInconsistenciaFolha")))
      RegistrarComando(QStringLiteral("actInconsistenciaFolha"), relatorio([] { TRelInconsistencia().ImprimirFolha(); }));
    if (!Comandos().contains(QStringLiteral("actInconsistenciaFechamento")))
      RegistrarComando(QStringLiteral("actInconsistenciaFechamento"),
                       relatorio([] { TRelInconsistenciaFechamento().ImprimirFechamento(); }));
    if (!Comandos().contains(QStringLiteral("actInconsistenciaSaldo")))
      RegistrarComando(QStringLiteral("actInconsistenciaSaldo"), relatorio([] { TRelInconsistencia().ImprimirCargaSaldo(); }));
    if (!Comandos().contains(QStringLiteral("actInconsistenciaGuias")))
      RegistrarComando(QStringLiteral("actInconsistenciaGuias"),
                       relatorio([] { TRelInconsistencia().ImprimirGuiasProcessadas(); }));
    RegistrarComando(QStringLiteral("actBackup"), [](TfrmPrincipal& p) {
      // The right panel is disabled too (false). If exec throws, Executar turns the window back
      // on.
      p.HabilitarJanela(false, false);
      TfrmBackup janela(&p);
      janela.exec();
      p.HabilitarJanela(true);
    });
    RegistrarComando(QStringLiteral("actRestaurarBackup"), [](TfrmPrincipal& p) {
      p.HabilitarJanela(false, false);
      TfrmRestaurarBackup janela(&p);
      janela.exec();
      p.HabilitarJanela(true);
    });
    RegistrarComando(QStringLiteral("actSobre"), [](TfrmPrincipal& p) {
      TfrmSobre sobre(&p);
      sobre.exec();
    });
    RegistrarComando(QStringLiteral("actSiteVelsa"), [](TfrmPrincipal&) { QDesktopServices::openUrl(QUrl(SiteVelsa)); });
    RegistrarComando(QStringLiteral("actLocalizar"), [](TfrmPrincipal& p) { p.Localizar(); });
    RegistrarComando(QStringLiteral("actEditarLocalizar"), [](TfrmPrincipal& p) { p.Localizar(); });
    RegistrarComando(QStringLiteral("actGuiasProtocolo"), [](TfrmPrincipal& p) { p.ImportarRecibo(); });
    RegistrarComando(QStringLiteral("actCargaGuias"), [](TfrmPrincipal& p) { ImportarGuiasProcessadas(&p); });
    RegistrarComando(QStringLiteral("actCargaSaldo"), [](TfrmPrincipal& p) { ImportarCargaSaldo(&p); });
    RegistrarComando(QStringLiteral("actCargaIndices"),
                     [](TfrmPrincipal& p) { ImportarIndices(&p, [&p] { p.MostrarSelecionado(); }); });
    // The first argument is false here and true in showEvent. The callback redisplays the current
    // node.
    RegistrarComando(QStringLiteral("actCargaConsignataria"), [](TfrmPrincipal& p) {
      p.HabilitarJanela(false, false);
      TfrmImportInstConsig::AtualizarInstituicoes(false, &p, [&p] { p.MostrarSelecionado(); });
      p.HabilitarJanela(true);
    });
    RegistrarComando(QStringLiteral("actImportarFolha"), [](TfrmPrincipal& p) { ImportarFolha(&p); });
    RegistrarComando(QStringLiteral("btnImportarFolha"), [](TfrmPrincipal& p) { ImportarFolha(&p); });
    RegistrarComando(QStringLiteral("actPorGuias"), [](TfrmPrincipal& p) {
      TfrmFiltroGuia filtro(&p);
      filtro.exec();
    });
    RegistrarComando(QStringLiteral("actSair"), [](TfrmPrincipal& p) { p.Sair(); });
    RegistrarComando(QStringLiteral("btnSair"), [](TfrmPrincipal& p) { p.Sair(); });
    RegistrarComando(QStringLiteral("btnLocalizar"), [](TfrmPrincipal& p) { p.Localizar(); });
    // "Ajuda" does nothing; F1 presses it.
    RegistrarComando(QStringLiteral("btnAjuda"), [](TfrmPrincipal&) {});
    RegistrarComando(QStringLiteral("btnRelatorios"), [](TfrmPrincipal& p) {
      // Opens the "&Relatórios" menu at the mouse. FMenuRelatorios is set in CriarMenus before any
      // click can arrive.
      if (p.FMenuRelatorios) p.FMenuRelatorios->exec(QCursor::pos());
    });
  }

  QMenuBar* barra = menuBar();
  // &Arquivo
  QMenu* arquivo = barra->addMenu(QStringLiteral("&Arquivo"));
  QMenu* novo = arquivo->addMenu(QStringLiteral("&Novo"));
  novo->setObjectName(QStringLiteral("mnNovo"));
  // Only actions stored in FAcoesMenu are shown or hidden by AplicarMenus. The others keep only
  // the enabling NovaAcao gave them.
  FAcoesMenu[int(TAcaoMenu::NovoEmpresa)] = NovaAcao(novo, QStringLiteral("actNovaEmpresa"), QStringLiteral("&Empresa"));
  FAcoesMenu[int(TAcaoMenu::NovoTrabalhador)] = NovaAcao(novo, QStringLiteral("actNovoTrabalhador"), QStringLiteral("&Trabalhador"));
  FAcoesMenu[int(TAcaoMenu::Alterar)] = NovaAcao(arquivo, QStringLiteral("actAlterar"), QStringLiteral("Al&terar"), QStringLiteral("F8"));
  FAcoesMenu[int(TAcaoMenu::Excluir)] = NovaAcao(arquivo, QStringLiteral("actExcluir"), QStringLiteral("Excl&uir"), QStringLiteral("F9"));
  arquivo->addSeparator();
  NovaAcao(arquivo, QStringLiteral("actImportarFolha"), QStringLiteral("&Importar Folha"));
  arquivo->addSeparator();
  NovaAcao(arquivo, QStringLiteral("actSair"), QStringLiteral("&Sair"));
  // &Editar
  QMenu* editar = barra->addMenu(QStringLiteral("&Editar"));
  editar->setObjectName(QStringLiteral("mnEditar"));
  FAcoesMenu[int(TAcaoMenu::EditarMarcar)] = NovaAcao(editar, QStringLiteral("actEditarMarcar"), QStringLiteral("Marcar Participação"));
  FAcoesMenu[int(TAcaoMenu::EditarDesmarcar)] = NovaAcao(editar, QStringLiteral("actEditarDesmarcar"), QStringLiteral("Desmarcar Participação"));
  FAcoesMenu[int(TAcaoMenu::EditarRetirar)] = NovaAcao(editar, QStringLiteral("actEditarRetirar"), QStringLiteral("&Retirar Fechamento"));
  editar->addSeparator();
  NovaAcao(editar, QStringLiteral("actEditarLocalizar"), QStringLiteral("&Localizar"));
  // Before opening, "&Editar" recomputes its items for the current node and tab.
  connect(editar, &QMenu::aboutToShow, this, &TfrmPrincipal::AtualizarMenus);
  // E&xibir
  QMenu* exibir = barra->addMenu(QStringLiteral("E&xibir"));
  NovaAcao(exibir, QStringLiteral("actArquivosGerados"), QStringLiteral("Arquivos &Gerados para Envio à VELSA"));
  NovaAcao(exibir, QStringLiteral("actSaldoRescisorio"), QStringLiteral("&Saldo Rescisório"));
  // &Relatórios
  QMenu* relatorios = barra->addMenu(QStringLiteral("&Relatórios"));
  FMenuRelatorios = relatorios;
  QMenu* cadastro = relatorios->addMenu(QStringLiteral("&Cadastro"));
  NovaAcao(cadastro, QStringLiteral("actRelEmpresa"), QStringLiteral("&Empresa"));
  NovaAcao(cadastro, QStringLiteral("actRelTrabalhador"), QStringLiteral("&Trabalhador"));
  NovaAcao(cadastro, QStringLiteral("actRelAlteracaoCadastral"), QStringLiteral("&Alteração Cadastral"));
  QMenu* inconsistencia = relatorios->addMenu(QStringLiteral("&Inconsistência"));
  NovaAcao(inconsistencia, QStringLiteral("actInconsistenciaFolha"), QStringLiteral("&Folha de Pagamento"));
  NovaAcao(inconsistencia, QStringLiteral("actInconsistenciaFechamento"), QStringLiteral("Fe&chamento"));
  NovaAcao(inconsistencia, QStringLiteral("actInconsistenciaSaldo"), QStringLiteral("&Arquivo de Saldo &Rescisório"));
  NovaAcao(inconsistencia, QStringLiteral("actInconsistenciaGuias"), QStringLiteral("Arquivo Guias &Processadas na VELSA"));
  NovaAcao(relatorios, QStringLiteral("actOcorrenciaSaldo"), QStringLiteral("&Ocorrência Arquivo Saldo Rescisório"));
  NovaAcao(relatorios, QStringLiteral("actOcorrenciaChave"), QStringLiteral("Oco&rrência Chave Identificação"));
  QMenu* guias = relatorios->addMenu(QStringLiteral("&Guias"));
  NovaAcao(guias, QStringLiteral("actPorGuias"), QStringLiteral("Por &Guias"));
  NovaAcao(guias, QStringLiteral("actGuiasProtocolo"), QStringLiteral("Por &Protocolo"));
  // &Ferramentas
  QMenu* ferramentas = barra->addMenu(QStringLiteral("&Ferramentas"));
  QMenu* carga = ferramentas->addMenu(QStringLiteral("&Carga"));
  NovaAcao(carga, QStringLiteral("actCargaGuias"), QStringLiteral("Guias &Processadas na VELSA"));
  NovaAcao(carga, QStringLiteral("actCargaSaldo"), QStringLiteral("&Valor para Fins Rescisórios"));
  NovaAcao(carga, QStringLiteral("actCargaChave"), QStringLiteral("Ocorrência Chave Identificação"));
  NovaAcao(carga, QStringLiteral("actCargaIndices"), QStringLiteral("&Índices do FGTS"));
  NovaAcao(carga, QStringLiteral("actCargaConsignataria"), QStringLiteral("Instituição Consig&natária "));
  QMenu* gerar = ferramentas->addMenu(QStringLiteral("&Gerar"));
  NovaAcao(gerar, QStringLiteral("actSolicitacaoSaldo"), QStringLiteral("Solicitação de Saldo &Rescisório"));
  NovaAcao(gerar, QStringLiteral("actSolicitacaoReenvio"), QStringLiteral("Solicitação de Reenvio de Guias &Processadas na VELSA"));
  ferramentas->addSeparator();
  NovaAcao(ferramentas, QStringLiteral("actBackup"), QStringLiteral("&Fazer Backup"));
  NovaAcao(ferramentas, QStringLiteral("actRestaurarBackup"), QStringLiteral("&Restaurar Backup"));
  // Kept hidden and disabled, but NovaAcao still records it in FAcoes.
  QAction* antigo = NovaAcao(ferramentas, QStringLiteral("actRestaurarBackup133"), QStringLiteral("Restaurar Backup versão 1.3.3"));
  antigo->setVisible(false);
  antigo->setEnabled(false);
  // A&juda
  QMenu* ajuda = barra->addMenu(QStringLiteral("A&juda"));
  NovaAcao(ajuda, QStringLiteral("actSiteVelsa"), QStringLiteral("Site da &VELSA"));
  NovaAcao(ajuda, QStringLiteral("actSobre"), QStringLiteral("&Sobre ..."));
  // HabilitarJanela uses this list to switch whole top-level menus on and off.
  FMenusPrincipais = {arquivo, editar, exibir, relatorios, ferramentas, ajuda};

  // Pop-up actions of the tree (participation commands come with the movement).
  FAcoesMenu[int(TAcaoMenu::Marcar)] = NovaAcao(nullptr, QStringLiteral("actMarcar"), QStringLiteral("Marcar Participação"));
  FAcoesMenu[int(TAcaoMenu::Desmarcar)] = NovaAcao(nullptr, QStringLiteral("actDesmarcar"), QStringLiteral("Desmarcar Participação"));
  FAcoesMenu[int(TAcaoMenu::Retirar)] = NovaAcao(nullptr, QStringLiteral("actRetirarParticipacao"), QStringLiteral("Retirar Participação de Movimento"));
  FAcoesMenu[int(TAcaoMenu::Simulacao)] = NovaAcao(nullptr, QStringLiteral("actSimulacao"), QStringLiteral("Simulação"));
  FAcoesMenu[int(TAcaoMenu::Localizar)] = NovaAcao(nullptr, QStringLiteral("actLocalizar"), QStringLiteral("&Localizar"));
  FAcoesMenu[int(TAcaoMenu::ImprimirGuia)] = NovaAcao(nullptr, QStringLiteral("actImprimirGuiaProcessada"), QStringLiteral("Imprimir Guia Processada"));
  // Empty until AplicarMenus fills it from the chosen actions. Actions created with a null menu
  // appear only there or on the tool bar.
  FPopup = new QMenu(this);
  FPopup->setObjectName(QStringLiteral("pmArvore"));

  // Tool bar.
  tbPrincipal = addToolBar(QStringLiteral("Principal"));
  tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
  tbPrincipal->setMovable(false);
  tbPrincipal->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // These actions exist only on the tool bar; the loop below adds them in this order.
  FAcoesMenu[int(TAcaoMenu::BotaoNovo)] = NovaAcao(nullptr, QStringLiteral("btnNovo"), QStringLiteral("Novo"));
  FAcoesMenu[int(TAcaoMenu::BotaoAlterar)] = NovaAcao(nullptr, QStringLiteral("btnAlterar"), QStringLiteral("Alterar"));
  FAcoesMenu[int(TAcaoMenu::BotaoExcluir)] = NovaAcao(nullptr, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
  FAcoesMenu[int(TAcaoMenu::BotaoImportarFolha)] = NovaAcao(nullptr, QStringLiteral("btnImportarFolha"), QStringLiteral("Importar Folha"));
  FAcoesMenu[int(TAcaoMenu::BotaoLocalizar)] = NovaAcao(nullptr, QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"));
  FAcoesMenu[int(TAcaoMenu::BotaoRelatorios)] = NovaAcao(nullptr, QStringLiteral("btnRelatorios"), QStringLiteral("Relatórios"));
  FAcoesMenu[int(TAcaoMenu::BotaoAjuda)] = NovaAcao(nullptr, QStringLiteral("btnAjuda"), QStringLiteral("Ajuda"), QStringLiteral("F1"));
  FAcoesMenu[int(TAcaoMenu::BotaoSair)] = NovaAcao(nullptr, QStringLiteral("btnSair"), QStringLiteral("Sair"));
  for (TAcaoMenu b : {TAcaoMenu::BotaoNovo, TAcaoMenu::BotaoAlterar, TAcaoMenu::BotaoExcluir, TAcaoMenu::BotaoImportarFolha,
                      TAcaoMenu::BotaoLocalizar, TAcaoMenu::BotaoRelatorios, TAcaoMenu::BotaoAjuda, TAcaoMenu::BotaoSair}) {
    // Separators split the buttons into Novo/Alterar/Excluir, Importar Folha/Localizar/Relatórios,
    // and Ajuda/Sair.
    if (b == TAcaoMenu::BotaoImportarFolha || b == TAcaoMenu::BotaoAjuda) tbPrincipal->addSeparator();
    tbPrincipal->addAction(FAcoesMenu.value(int(b)));
  }
  // F1 and "A&juda" menu's help press the "Ajuda" button.
  addAction(FAcoesMenu.value(int(TAcaoMenu::BotaoAjuda)));
}

// ---------------------------------------------------------------- selection and panels

TIdNo TfrmPrincipal::NoSelecionado() const { return TModeloArvore::IdDe(tvCadastro->currentIndex()); }

// 0 is "&Cadastro" and 1 is "&Movimento", in the order the tabs were added.
int TfrmPrincipal::Aba() const { return TabTreeView->currentIndex(); }

// A node the model can't find is ignored. LocalizarNo is called here as well because
// setCurrentIndex emits nothing when the node is already current.
void TfrmPrincipal::SelecionarNo(TIdNo no) {
  const QModelIndex i = Modelo->IndiceDe(no);
  if (!i.isValid()) return;
  tvCadastro->setCurrentIndex(i);
  tvCadastro->scrollTo(i);
  Arvore.LocalizarNo(no);
}

// Row 0 at the top is the root. NoMudou is called directly because re-selecting the current root
// emits no change.
void TfrmPrincipal::SelecionarPrimeiro() {
  const QModelIndex raiz = Modelo->index(0, 0);
  if (!raiz.isValid()) return;
  tvCadastro->expand(raiz);
  tvCadastro->setCurrentIndex(raiz);
  NoMudou();
}

// An empty selection changes neither the frame nor the menus.
void TfrmPrincipal::NoMudou() {
  const TIdNo no = NoSelecionado();
  if (!no) return;
  Arvore.LocalizarNo(no);
  if (Aba() == 0) MostrarCadastro(no);
  else MostrarMovimento(no);
  AtualizarMenus();
}

// Unlike NoMudou, the menus are recomputed even with nothing selected; AtualizarMenus itself stops
// when no record is found.
void TfrmPrincipal::MostrarSelecionado() {
  const TIdNo no = NoSelecionado();
  if (no) {
    Arvore.LocalizarNo(no);
    if (Aba() == 0) MostrarCadastro(no);
    else MostrarMovimento(no);
  }
  AtualizarMenus();
}

// The new index is ignored because Aba() already reads it.
void TfrmPrincipal::TabTreeViewChange(int) {
  const TIdNo no = NoSelecionado();
  if (no) {
    Arvore.LocalizarNo(no);
    if (Aba() == 0) MostrarCadastro(no);
    else MostrarMovimento(no);
  }
  AtualizarMenus();
}

// If the node has no record, the panel stays as it was. Otherwise the (tab, level) key picks a
// registered frame or falls back to the summary.
void TfrmPrincipal::MostrarPainel(int aba, TIdNo no) {
  TRecArvore r;
  if (!Arvore.Registro(no, r)) return;
  const auto chave = std::make_pair(aba, r.Nivel);
  const auto registro = Paineis().find(chave);
  if (registro == Paineis().end()) {
    FResumo->setText(TextoResumo(r));
    pnlDireito->setCurrentWidget(FResumo);
    return;
  }
  // A new key default-initialises to nullptr, and the reference lets creation store straight into
  // the map.
  QWidget*& painel = FPaineis[chave];
  if (!painel) {
    // Created, with its lists filled, on its first display.
    TAmpulheta a;
    painel = registro->second.Criar(*this);
    pnlDireito->addWidget(painel);
  }
  // Mostrar is optional. Without it, the frame is shown as it was left.
  if (registro->second.Mostrar) registro->second.Mostrar(painel, *this, r);
  pnlDireito->setCurrentWidget(painel);
  // Focus goes back to the tree only for companies and links.
  if (r.Nivel == 1 || r.Nivel == 2) tvCadastro->setFocus();
}

void TfrmPrincipal::MostrarCadastro(TIdNo no) { MostrarPainel(0, no); }

void TfrmPrincipal::MostrarMovimento(TIdNo no) { MostrarPainel(1, no); }

// ---------------------------------------------------------------- menus

void TfrmPrincipal::AtualizarMenus() {
  // With no record, the menus keep their previous state.
  TRecArvore r;
  if (!Arvore.Registro(NoSelecionado(), r)) return;
  TSituacaoMenus s;
  s.Aba = Aba();
  s.Nivel = r.Nivel;
  s.Imagem = r.Imagem;
  s.AlgumEstado0 = Arvore.ContarEstados({0}, true) > 0;
  s.AlgumEstado1 = Arvore.ContarEstados({1}, true) > 0;
  s.AlgumEstado23 = Arvore.ContarEstados({2, 3}, true) > 0;
  // The company flags are set only when EmpresaDo finds a company; otherwise they keep
  // TSituacaoMenus's defaults.
  if (const TIdNo empresa = EmpresaDo(r)) {
    s.EmpresaTemVinculos = Arvore.ContarVinculos(empresa) > 0;
    s.EmpresaTemEstado23 = Arvore.ContarEstadosEmpresa(empresa, {2, 3}) > 0;
  }
  // The global qualifier reaches the free function, which the member of the same name would
  // otherwise hide.
  AplicarMenus(::AtualizarMenus(s));
}

void TfrmPrincipal::AplicarMenus(const TMenus& m) {
  for (auto it = FAcoesMenu.begin(); it != FAcoesMenu.end(); ++it) {
    QAction* a = it.value();
    // Each key is a TAcaoMenu value and is used directly as an index into m.Acoes.
    const TEstadoAcao& e = m.Acoes[static_cast<size_t>(it.key())];
    a->setVisible(e.Visivel);
    // "indisponivel" overrides the computed state, so a command-less action can be shown but never
    // enabled.
    a->setEnabled(e.Habilitado && !a->property("indisponivel").toBool());
  }
  // The pop-up is rebuilt in m.Popup's order on every update.
  FPopup->clear();
  for (TAcaoMenu a : m.Popup) FPopup->addAction(FAcoesMenu.value(int(a)));
}

// A right click first makes the row under the mouse current, which runs NoMudou, so the menu fits
// that node. Blank space or an empty pop-up shows nothing.
void TfrmPrincipal::AbrirPopup(const QPoint& posicao) {
  const QModelIndex i = tvCadastro->indexAt(posicao);
  if (!i.isValid()) return;
  tvCadastro->setCurrentIndex(i);
  AtualizarMenus();
  if (!FPopup->isEmpty()) FPopup->popup(tvCadastro->viewport()->mapToGlobal(posicao));
}

// Switching off disables tabs, tree, top menus and tool bar; the right panel stays on only when
// painelDireito is true, so a frame can keep editing. Switching on always enables the right panel,
// whatever the flag.
void TfrmPrincipal::HabilitarJanela(bool ligar, bool painelDireito) {
  TabTreeView->setEnabled(ligar);
  tvCadastro->setEnabled(ligar);
  for (QMenu* m : FMenusPrincipais) m->menuAction()->setEnabled(ligar);
  tbPrincipal->setEnabled(ligar);
  if (ligar) {
    pnlDireito->setEnabled(true);
    // Focus is set only when the window is visible.
    if (isVisible()) tvCadastro->setFocus();
  } else {
    pnlDireito->setEnabled(painelDireito);
  }
}

// ---------------------------------------------------------------- commands

void TfrmPrincipal::Localizar() {
  // Modal. If no row was under the cursor when it closed, nothing else happens.
  TfrmLocalizarCadastro dialogo(this);
  dialogo.exec();
  TResultadoBusca r;
  if (!dialogo.Resultado(r)) return;
  // TipoBusca 0 searches companies by registration number. Any other value searches links by the
  // listed fields, with "F" passed fixed.
  const bool achou = r.TipoBusca == 0 ? Arvore.LocalizarEmpresa(r.Inscricao)
                                      : Arvore.LocalizarVinculo(r.TipoInscricao, r.Categoria, QStringLiteral("F"),
                                                                r.Admissao, r.PIS, r.Inscricao);
  if (!achou) return;
  // A successful search leaves the found record as the tree's current one.
  const TIdNo no = Arvore.RegistroAtual().IdNo;
  SelecionarNo(no);
  // Selection alone doesn't open the node, so it is expanded to show its children.
  tvCadastro->expand(Modelo->IndiceDe(no));
}

// With no file given, a dialog asks for one. Cancelling, or a path made only of spaces, ends the
// command.
void TfrmPrincipal::ImportarRecibo(QString arquivo) {
  if (arquivo.isEmpty())
    arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo de Protocolo"), PastaPrograma(),
                                           QStringLiteral("Arquivo de Protocolo (*.xml)"));
  if (arquivo.trimmed().isEmpty()) return;
  TResultadoRecibo r;
  QString codigo;
  {
    TAmpulheta a;
    // The hourglass covers only the import, so it is gone before the message or the guide screen
    // appears.
    codigo = ::ImportarReciboArquivo(arquivo, r);
  }
  // A non-empty code means failure. It is shown with the "FE" prefix, and no guide screen opens.
  if (!codigo.isEmpty()) {
    Utilitarios.Mensagem(QStringLiteral("FE") + codigo, TTipoDialogo::Erro, mbOK);
    return;
  }
  // The file's guides, as informative ones; none: FE0087.
  TFiltroGuias filtro;
  filtro.Tipo = TTipoGuias::Informativas;
  filtro.Arquivo = r.Identificador;
  TfrmConsultaGuia::Abrir(filtro, this, QStringLiteral("FE"));
}

// FSaiu makes the release run only once, because the close() below calls closeEvent again.
void TfrmPrincipal::Sair() {
  if (FSaiu) return;
  FSaiu = true;
  // Frames first, then the temporary files, then the session; errors end the command silently.
  try {
    // Deleting a frame also takes it out of the stack. Clearing the map leaves no dangling
    // pointers.
    for (auto& [chave, painel] : FPaineis) delete painel;
    FPaineis.clear();
    const QString temp = CaminhoPrograma(QStringLiteral("TEMP"));
    if (QDir(temp).exists()) TUtilitarios::ApagarArquivosPasta(temp);
    if (Sessao) Sessao->Desconectar();
  } catch (...) {
  }
  // The window closes even if a release step threw.
  close();
}

// Closing by the title bar goes through the same release. The close is always accepted.
void TfrmPrincipal::closeEvent(QCloseEvent* evento) {
  if (!FSaiu) Sair();
  evento->accept();
}

void TfrmPrincipal::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // Runs only on the first show. At 830 px the split is 45*830/100 = 373 and 55*830/100 = 456; if
  // CaberNaTela shrank the window, the smaller width is used.
  if (!FMostrada) {
    FMostrada = true;
    resize(830, 620);
    CaberNaTela(this);
    FDivisor->setSizes({45 * width() / 100, 55 * width() / 100});
    // The institution list is brought up to date in the background, without delaying the window.
    QTimer::singleShot(0, this, [this] {
      TfrmImportInstConsig::AtualizarInstituicoes(true, this, [this] { MostrarSelecionado(); });
    });
  }
}
