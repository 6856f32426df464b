/*
 * Two dialogs for looking up the guides sent to the bank: a filter that picks processed, payable
 * or all guides and opens the query screen, and the query screen with a company tab and a worker
 * tab. The company grid is filled from TGuiaEmpresa queries, and each row keeps its guide's
 * digitable line in a hidden column; marks, the worker tab, printing and deletion all find the
 * guide again through that key. Clicking a header reloads from the database in the new order
 * rather than sorting the grid. A selection dialog lists the guides when a PIS search matches more
 * than one.
 */
#include "uConsultaGuia.h"
#include "uJanelas.h"
#include "uRelGuia.h"
#include "unExclusaoGuias.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

using U = TUtilitarios;

// Dates not above 0, the null date included, give an empty cell; the others are formatted with the
// pattern dd/mm/yyyy.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

// Every display cell is enabled and selectable but never editable, so the grids only show data.
QTableWidgetItem* Item(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* i = new QTableWidgetItem(texto);
  i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  i->setTextAlignment(alinhamento);
  return i;
}

// The only user-checkable cell the file builds; its state is what LinhasMarcadas, Imprimir and the
// select-all buttons read.
QTableWidgetItem* Marca(bool marcada) {
  auto* i = new QTableWidgetItem;
  i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
  return i;
}

// Shared grid setup: one column per title, whole-row single selection, no row numbers and
// clickable headers, which the query screen connects to its sorting slots.
QTableWidget* Grade(QWidget* pai, const QStringList& titulos, const char* nome) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
  g->setObjectName(QLatin1String(nome));
  g->setHorizontalHeaderLabels(titulos);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setSectionsClickable(true);
  g->horizontalHeader()->setHighlightSections(false);
  g->setAlternatingRowColors(true);
  return g;
}

// Shows a message by code and returns the button pressed, which Excluir compares with mrYes.
int Mostrar(const QString& codigo, TTipoDialogo tipo, TBotoes botoes = mbOK, TBotao padrao = mbOK) {
  return Utilitarios.Mensagem(codigo, tipo, botoes, padrao);
}

// The grid rows of the company query's current row.
void LinhaEmpresa(QTableWidget* g, int r, TGuiaEmpresa& guia, bool marcada) {
  // A guide counts as settled when its settlement date is above 0.
  const bool quitada = guia.DataQuitacao > 0;
  g->setItem(r, TfrmConsultaGuia::ceMarca, Marca(marcada));
  // The flag ("S" settled, "N" not) is shown by its icon only.
  auto* q = Item(QString(), Qt::AlignCenter);
  q->setData(Qt::UserRole, quitada ? QStringLiteral("S") : QStringLiteral("N"));
  q->setIcon(QApplication::style()->standardIcon(quitada ? QStyle::SP_DialogApplyButton : QStyle::SP_FileDialogDetailedView));
  q->setToolTip(quitada ? QStringLiteral("Guia Processada") : QStringLiteral("Guia Validada"));
  g->setItem(r, TfrmConsultaGuia::ceQuitada, q);
  const TEmpresa& e = guia.Empresa();
  // Inscription kind 1 is shown as a CNPJ; any other kind is read as a 64-bit integer and padded
  // to 12 digits, so "12345" shows as 000000012345.
  g->setItem(r, TfrmConsultaGuia::ceInscricao,
             Item(e.TipoInscricao == 1 ? U::FormatarCNPJ(e.Inscricao) : QString::number(U::TextoParaInteiro64(e.Inscricao)).rightJustified(12, QLatin1Char('0'))));
  g->setItem(r, TfrmConsultaGuia::ceRazaoSocial, Item(e.RazaoSocial));
  g->setItem(r, TfrmConsultaGuia::ceVencimento, Item(Data(guia.DataRecolhimento), Qt::AlignCenter));
  // The text is for display only; Imprimir rebuilds the total from the UserRole value, so 10.5 is
  // kept as 1050 and read back as 10.5.
  auto* valor = Item(U::FormatarValor(guia.Total), Qt::AlignRight | Qt::AlignVCenter);
  valor->setData(Qt::UserRole, static_cast<qlonglong>(std::llround(guia.Total * 100))); // the stored amount, in cents
  g->setItem(r, TfrmConsultaGuia::ceValor, valor);
  // The digitable line, hidden in both grids that use this helper, is the key every action reads
  // to find the guide.
  g->setItem(r, TfrmConsultaGuia::ceLinha, Item(guia.LinhaDigitavel));
  g->setItem(r, TfrmConsultaGuia::ceTipo, Item(QString::number(e.TipoInscricao)));
}

} // namespace

// ====================================================================== filter

TfrmFiltroGuia::TfrmFiltroGuia(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmFiltroGuia"));
  setWindowTitle(QStringLiteral("Filtro de Pesquisa de Guia"));
  setModal(true);
  AlargarParaTitulo(this);
  auto* grupo = new QGroupBox(QStringLiteral("Pesquisar"), this);
  rbProcessadas = new QRadioButton(QStringLiteral("Guias Processadas na VELSA"), grupo);
  rbProcessadas->setObjectName(QStringLiteral("rbProcessadas"));
  rbInformativas = new QRadioButton(QStringLiteral("Guias de Recolhimento para pagamento"), grupo);
  rbInformativas->setObjectName(QStringLiteral("rbInformativas"));
  rbTodas = new QRadioButton(QStringLiteral("Todas Guias"), grupo);
  rbTodas->setObjectName(QStringLiteral("rbTodas"));
  auto* opcoes = new QVBoxLayout(grupo);
  opcoes->addWidget(rbProcessadas);
  opcoes->addWidget(rbInformativas);
  opcoes->addWidget(rbTodas);
  btnConsultar = new QPushButton(QStringLiteral("&Consultar"), this);
  btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
  btnConsultar->setDefault(true);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnConsultar);
  botoes->addWidget(btnFechar);
  auto* tudo = new QVBoxLayout(this);
  tudo->addWidget(grupo);
  tudo->addLayout(botoes);
  connect(btnConsultar, &QPushButton::clicked, this, &TfrmFiltroGuia::btnConsultarClick);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFiltroGuia::btnConsultarClick() {
  TFiltroGuias filtro;
  // Only guides that were sent are queried, whatever option is chosen.
  filtro.SomenteEnviadas = true;
  // No option starts checked, so pressing Consultar before choosing one only warns with QE0264 and
  // leaves the dialog open.
  if (rbProcessadas->isChecked())
    filtro.Tipo = TTipoGuias::Processadas;
  else if (rbInformativas->isChecked())
    filtro.Tipo = TTipoGuias::Informativas;
  else if (rbTodas->isChecked())
    filtro.Tipo = TTipoGuias::Todas;
  else {
    Mostrar(QStringLiteral("QE0264"), TTipoDialogo::Aviso);
    return;
  }
  // Runs modally over this dialog, which stays open afterwards so another query can be made.
  TfrmConsultaGuia::Abrir(filtro, this);
}

// ====================================================================== query screen

TfrmConsultaGuia::TfrmConsultaGuia(const TFiltroGuias& filtro, QWidget* pai) : QDialog(pai), FFiltro(filtro) {
  setObjectName(QStringLiteral("frmConsultaGuia"));
  QString titulo = QStringLiteral("Consulta de Guias");
  // Todas adds nothing to the title.
  if (filtro.Tipo == TTipoGuias::Processadas) titulo += QStringLiteral(" - Guias Processadas ");
  if (filtro.Tipo == TTipoGuias::Informativas) titulo += QStringLiteral(" - Guias Validadas ");
  setWindowTitle(titulo);
  setModal(true);
  // OrdemEmpresas is copied into the filter here and again before every load, so header clicks
  // decide the order of the next query.
  FFiltro.Ordem = OrdemEmpresas;

  pgcGuias = new QTabWidget(this);
  pgcGuias->setObjectName(QStringLiteral("pgcGuias"));

  auto* abaEmpresa = new QWidget(pgcGuias);
  abaEmpresa->setObjectName(QStringLiteral("tabEmpresa"));
  grdEmpresas = Grade(abaEmpresa, {QString(), QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                   QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Linha"), QStringLiteral("Tipo")},
                      "grdEmpresas");
  // Linha and Tipo stay in the grid but hidden: Linha holds the key the actions read, Tipo the
  // inscription kind.
  grdEmpresas->setColumnHidden(ceLinha, true);
  grdEmpresas->setColumnHidden(ceTipo, true);
  grdEmpresas->setColumnWidth(ceMarca, 28);
  grdEmpresas->setColumnWidth(ceQuitada, 36);
  grdEmpresas->setColumnWidth(ceInscricao, 150);
  grdEmpresas->setColumnWidth(ceRazaoSocial, 260);
  grdEmpresas->horizontalHeader()->setStretchLastSection(false);
  btnSelecionarTodas = new QPushButton(QStringLiteral("&Selecionar Todas"), abaEmpresa);
  btnSelecionarTodas->setObjectName(QStringLiteral("btnSelecionarTodas"));
  auto* le = new QVBoxLayout(abaEmpresa);
  le->addWidget(grdEmpresas);
  auto* be = new QHBoxLayout;
  be->addWidget(btnSelecionarTodas);
  be->addStretch();
  le->addLayout(be);
  pgcGuias->addTab(abaEmpresa, QStringLiteral("Empresa"));

  auto* abaTrabalhador = new QWidget(pgcGuias);
  abaTrabalhador->setObjectName(QStringLiteral("tabTrabalhador"));
  lblInscricao = new QLabel(abaTrabalhador);
  lblInscricao->setObjectName(QStringLiteral("lblInscricao"));
  lblRazaoSocial = new QLabel(abaTrabalhador);
  lblRazaoSocial->setObjectName(QStringLiteral("lblRazaoSocial"));
  grdTrabalhadores = Grade(abaTrabalhador, {QString(), QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                            QStringLiteral("Categoria"), QStringLiteral("Valor"), QStringLiteral("Linha")},
                           "grdTrabalhadores");
  // Category and line stay in the worker grid for the rows but are not shown.
  grdTrabalhadores->setColumnHidden(ctCategoria, true);
  grdTrabalhadores->setColumnHidden(ctLinha, true);
  grdTrabalhadores->setColumnWidth(ctMarca, 28);
  grdTrabalhadores->setColumnWidth(ctPIS, 130);
  grdTrabalhadores->setColumnWidth(ctNome, 260);
  btnSelecionarTodos = new QPushButton(QStringLiteral("&Selecionar Todos"), abaTrabalhador);
  btnSelecionarTodos->setObjectName(QStringLiteral("btnSelecionarTodos"));
  auto* lt = new QVBoxLayout(abaTrabalhador);
  auto* cab = new QHBoxLayout;
  cab->addWidget(new QLabel(QStringLiteral("Inscrição:"), abaTrabalhador));
  cab->addWidget(lblInscricao);
  cab->addSpacing(20);
  cab->addWidget(new QLabel(QStringLiteral("Razão Social:"), abaTrabalhador));
  cab->addWidget(lblRazaoSocial, 1);
  lt->addLayout(cab);
  lt->addWidget(grdTrabalhadores);
  auto* bt = new QHBoxLayout;
  bt->addWidget(btnSelecionarTodos);
  bt->addStretch();
  lt->addLayout(bt);
  pgcGuias->addTab(abaTrabalhador, QStringLiteral("Trabalhador"));

  cmbLocalizarPor = new QComboBox(this);
  cmbLocalizarPor->setObjectName(QStringLiteral("cmbLocalizarPor"));
  edtLocalizar = new QLineEdit(this);
  edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
  btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
  btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
  btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  btnExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
  btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  auto* localizar = new QHBoxLayout;
  localizar->addWidget(new QLabel(QStringLiteral("Localizar por"), this));
  localizar->addWidget(cmbLocalizarPor);
  localizar->addWidget(edtLocalizar, 1);
  localizar->addWidget(btnLocalizar);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnImprimir);
  botoes->addWidget(btnExcluir);
  botoes->addWidget(btnFechar);
  auto* tudo = new QVBoxLayout(this);
  tudo->addWidget(pgcGuias);
  tudo->addLayout(localizar);
  tudo->addLayout(botoes);
  resize(760, 480);

  // Marks every row; rows already marked stay marked.
  connect(btnSelecionarTodas, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < grdEmpresas->rowCount(); ++r) grdEmpresas->item(r, ceMarca)->setCheckState(Qt::Checked);
  });
  connect(btnSelecionarTodos, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < grdTrabalhadores->rowCount(); ++r) grdTrabalhadores->item(r, ctMarca)->setCheckState(Qt::Checked);
  });
  // Header clicks re-query in the new order; the grids' own sorting is never turned on.
  connect(grdEmpresas->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsultaGuia::OrdenarEmpresas);
  connect(grdTrabalhadores->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsultaGuia::OrdenarTrabalhadores);
  connect(pgcGuias, &QTabWidget::currentChanged, this, &TfrmConsultaGuia::TrocarAba);
  connect(btnLocalizar, &QPushButton::clicked, this, &TfrmConsultaGuia::Localizar);
  connect(edtLocalizar, &QLineEdit::returnPressed, this, &TfrmConsultaGuia::Localizar);
  connect(btnImprimir, &QPushButton::clicked, this, &TfrmConsultaGuia::Imprimir);
  connect(btnExcluir, &QPushButton::clicked, this, &TfrmConsultaGuia::Excluir);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  // Sets up the combo and buttons for the company tab once, before any tab change has fired.
  TrocarAba(0);
}

TfrmConsultaGuia::~TfrmConsultaGuia() = default;

// Loads the companies before showing anything: with no guide for the filter only the "0087"
// message under the given prefix appears and false is returned; otherwise the screen runs modally
// and true is returned once it closes.
bool TfrmConsultaGuia::Abrir(const TFiltroGuias& filtro, QWidget* pai, const QString& prefixo) {
  TfrmConsultaGuia tela(filtro, pai);
  if (tela.CarregarEmpresas() == 0) {
    Mostrar(U::CodigoTela(prefixo, QStringLiteral("0087")), TTipoDialogo::Informacao);
    return false;
  }
  tela.exec();
  return true;
}

// Messages of this screen are built by U::CodigoTela from the prefix QE and the four-digit code.
void TfrmConsultaGuia::Mensagem(const QString& codigo, TTipoDialogo tipo) { Mostrar(U::CodigoTela(QStringLiteral("QE"), codigo), tipo); }

// Digitable lines of the marked company rows in grid order; empty when nothing is marked.
QStringList TfrmConsultaGuia::LinhasMarcadas() const {
  QStringList r;
  for (int i = 0; i < grdEmpresas->rowCount(); ++i)
    if (grdEmpresas->item(i, ceMarca)->checkState() == Qt::Checked) r << grdEmpresas->item(i, ceLinha)->text();
  return r;
}

int TfrmConsultaGuia::CarregarEmpresas() {
  // Marks are remembered by digitable line, so a guide marked before a reload (new order,
  // deletion) is marked again if it comes back.
  const QStringList marcadas = grdEmpresas->rowCount() ? LinhasMarcadas() : QStringList();
  grdEmpresas->setRowCount(0);
  FFiltro.Ordem = OrdemEmpresas;
  TGuiaEmpresa guia;
  // A failed query shows an error only when it set a message code; otherwise the grid simply stays
  // empty and the caller reacts to the count.
  if (guia.ConsultarEmpresas(FFiltro)) {
    for (guia.Primeiro(); !guia.Fim(); guia.Proximo()) {
      const int r = grdEmpresas->rowCount();
      grdEmpresas->insertRow(r);
      LinhaEmpresa(grdEmpresas, r, guia, marcadas.contains(guia.LinhaDigitavel));
    }
  } else if (!guia.CodigoMensagem.isEmpty()) {
    Mensagem(guia.CodigoMensagem, TTipoDialogo::Erro);
  }
  // Puts the cursor on the first row when the reload left none current.
  if (grdEmpresas->rowCount() > 0 && grdEmpresas->currentRow() < 0) grdEmpresas->setCurrentCell(0, ceInscricao);
  // Abrir and Excluir test this count for an empty result.
  return grdEmpresas->rowCount();
}

// Only the inscription and name headers sort; other headers are ignored. A first click on a column
// sorts ascending, a second click descending, a third ascending again; switching to another column
// always starts ascending.
void TfrmConsultaGuia::OrdenarEmpresas(int coluna) {
  TColunaGuiaEmpresa c;
  if (coluna == ceInscricao)
    c = TColunaGuiaEmpresa::Inscricao;
  else if (coluna == ceRazaoSocial)
    c = TColunaGuiaEmpresa::RazaoSocial;
  else
    return;
  // The same header again turns the direction.
  OrdemEmpresas.Sentido = OrdemEmpresas.Coluna == c && OrdemEmpresas.Sentido == TSentidoOrdem::Crescente
                              ? TSentidoOrdem::Decrescente
                              : TSentidoOrdem::Crescente;
  OrdemEmpresas.Coluna = c;
  CarregarEmpresas();
}

// Same toggling as OrdenarEmpresas over PIS, name and admission date; the worker grid reloads for
// the guide already open.
void TfrmConsultaGuia::OrdenarTrabalhadores(int coluna) {
  TColunaGuiaTrabalhador c;
  if (coluna == ctPIS)
    c = TColunaGuiaTrabalhador::PIS;
  else if (coluna == ctNome)
    c = TColunaGuiaTrabalhador::Nome;
  else if (coluna == ctAdmissao)
    c = TColunaGuiaTrabalhador::DataAdmissao;
  else
    return;
  OrdemTrabalhadores.Sentido = OrdemTrabalhadores.Coluna == c && OrdemTrabalhadores.Sentido == TSentidoOrdem::Crescente
                                   ? TSentidoOrdem::Decrescente
                                   : TSentidoOrdem::Crescente;
  OrdemTrabalhadores.Coluna = c;
  CarregarTrabalhadores();
}

// Entering the worker tab needs exactly one marked company: with none or several, message 0229 is
// shown and the tab is moved back to the companies. FTrocando keeps setCurrentIndex, which emits
// currentChanged again, from re-entering this slot.
void TfrmConsultaGuia::TrocarAba(int aba) {
  if (FTrocando) return;
  // A key already set means AbrirTrabalhadores has loaded the workers, so the marks are not
  // checked.
  if (aba == 1 && FLinhaTrabalhadores.isEmpty()) {
    const QStringList marcadas = LinhasMarcadas();
    if (marcadas.size() != 1) {
      Mensagem(QStringLiteral("0229"));
      FTrocando = true;
      pgcGuias->setCurrentIndex(0);
      FTrocando = false;
      aba = 0;
    } else {
      FLinhaTrabalhadores = marcadas.first();
      CarregarTrabalhadores();
    }
  }
  // Leaving for the company tab forgets the guide, so the next visit to the worker tab checks the
  // marks again.
  if (aba == 0) FLinhaTrabalhadores.clear();
  // The search fields change with the tab; PIS/PASEP is offered on both.
  cmbLocalizarPor->clear();
  if (aba == 0)
    cmbLocalizarPor->addItems({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("PIS/PASEP")});
  else
    cmbLocalizarPor->addItems({QStringLiteral("PIS/PASEP"), QStringLiteral("Nome")});
  // Deletion works on the marked companies, so it is only offered on the company tab.
  btnExcluir->setEnabled(aba == 0);
  // The worker demonstrative is not available yet: printing from this tab stays off.
  btnImprimir->setEnabled(aba == 0);
}

// Opens the worker tab for a guide found by PIS, whatever is marked: the key is set and loaded
// first, the tab is changed with FTrocando raised so the slot does nothing, then TrocarAba(1) runs
// once with the key already set and only refreshes the combo and buttons.
void TfrmConsultaGuia::AbrirTrabalhadores(const QString& linha) {
  FLinhaTrabalhadores = linha;
  CarregarTrabalhadores();
  FTrocando = true;
  pgcGuias->setCurrentIndex(1);
  FTrocando = false;
  TrocarAba(1);
}

// Fills the worker grid for FLinhaTrabalhadores in OrdemTrabalhadores; every row starts unmarked.
void TfrmConsultaGuia::CarregarTrabalhadores() {
  grdTrabalhadores->setRowCount(0);
  TGuiaEmpresa guia;
  guia.LinhaDigitavel = FLinhaTrabalhadores;
  if (guia.ConsultarGuia()) {
    const TEmpresa& e = guia.Empresa();
    // CNPJ formatting for kind 1; other inscriptions are shown as stored, without the padding of
    // the company grid.
    lblInscricao->setText(e.TipoInscricao == 1 ? U::FormatarCNPJ(e.Inscricao) : e.Inscricao);
    lblRazaoSocial->setText(e.RazaoSocial);
  }
  TGuiaTrabalhador t;
  t.LinhaDigitavel = FLinhaTrabalhadores;
  // An empty filter with the current order; when the query fails the grid is left empty.
  if (!t.ConsultarTrabalhadoresGuia({}, OrdemTrabalhadores)) return;
  for (t.Primeiro(); !t.Fim(); t.Proximo()) {
    const int r = grdTrabalhadores->rowCount();
    grdTrabalhadores->insertRow(r);
    grdTrabalhadores->setItem(r, ctMarca, Marca(false));
    grdTrabalhadores->setItem(r, ctPIS, Item(U::FormatarPIS(t.Trabalhador().PIS)));
    grdTrabalhadores->setItem(r, ctNome, Item(t.Trabalhador().Nome));
    grdTrabalhadores->setItem(r, ctAdmissao, Item(Data(t.Vinculo().DataAdmissao), Qt::AlignCenter));
    grdTrabalhadores->setItem(r, ctCategoria, Item(QString::number(t.Vinculo().Categoria)));
    grdTrabalhadores->setItem(r, ctValor, Item(U::FormatarValor(t.Total()), Qt::AlignRight | Qt::AlignVCenter));
    grdTrabalhadores->setItem(r, ctLinha, Item(t.LinhaDigitavel));
  }
  grdTrabalhadores->setCurrentCell(0, ctPIS);
}

// Searches the current tab by the chosen field. A PIS search from the company tab queries the
// database; every other search walks the grid and puts the cursor on the first row whose cell
// starts with the text.
void TfrmConsultaGuia::Localizar() {
  const QString texto = edtLocalizar->text().trimmed();
  if (texto.isEmpty()) return;
  const QString por = cmbLocalizarPor->currentText();
  const bool pis = por == QLatin1String("PIS/PASEP");
  if (pis && pgcGuias->currentIndex() == 0) {
    // Over every guide of the screen's kind, not only the listed ones.
    TFiltroGuias filtro = FFiltro;
    // Only the digits of the typed PIS are used; text with no digits is reported as not found with
    // 0092.
    filtro.PIS = U::SomenteDigitos(texto);
    TGuiaEmpresa guias;
    if (filtro.PIS.isEmpty() || !guias.ConsultarEmpresas(filtro)) {
      Mensagem(QStringLiteral("0092"));
      return;
    }
    // The result set is counted by walking it, then rewound so the single-guide case and the
    // selection dialog both start from its first row.
    int n = 0;
    for (guias.Primeiro(); !guias.Fim(); guias.Proximo()) ++n;
    guias.Primeiro();
    if (n == 1) {
      AbrirTrabalhadores(guias.LinhaDigitavel);
      return;
    }
    // The dialog reads its rows from the same result set.
    TfrmSelecaoConsultaGuia selecao(guias, this);
    if (selecao.exec() == QDialog::Accepted && !selecao.LinhaEscolhida().isEmpty()) AbrirTrabalhadores(selecao.LinhaEscolhida());
    return;
  }
  QTableWidget* g = pgcGuias->currentIndex() == 0 ? grdEmpresas : grdTrabalhadores;
  int coluna;
  bool digitos = false;
  if (pgcGuias->currentIndex() == 0) {
    // Inscription and PIS are compared on digits only: "12.345" typed becomes "12345" and matches
    // a cell showing 12.345.678/0001-90, read as "12345678000190".
    digitos = por == QStringLiteral("Inscrição");
    coluna = digitos ? ceInscricao : ceRazaoSocial;
  } else {
    digitos = pis;
    coluna = pis ? ctPIS : ctNome;
  }
  const QString procurado = digitos ? U::SomenteDigitos(texto) : texto;
  for (int r = 0; r < g->rowCount(); ++r) {
    const QString celula = g->item(r, coluna)->text();
    const QString comparado = digitos ? U::SomenteDigitos(celula) : celula;
    // A digits-only search that leaves no digits, such as "abc" for Inscrição, matches nothing and
    // falls through to 0092; names match case-insensitively by prefix.
    if (!procurado.isEmpty() && comparado.startsWith(procurado, Qt::CaseInsensitive)) {
      g->setCurrentCell(r, coluna);
      g->scrollToItem(g->item(r, coluna));
      return;
    }
  }
  Mensagem(QStringLiteral("0092"));
}

// Prints the totalizing report for the marked companies. Each entry carries the guide's digitable
// line, the total rebuilt from the cents in the value cell, and the number of workers counted by
// walking that guide's worker query.
void TfrmConsultaGuia::Imprimir() {
  if (pgcGuias->currentIndex() != 0) return;
  TListaDadoEmpresa selecao;
  for (int r = 0; r < grdEmpresas->rowCount(); ++r) {
    if (grdEmpresas->item(r, ceMarca)->checkState() != Qt::Checked) continue;
    TDadoEmpresa d;
    d.LinhaDigitavel = grdEmpresas->item(r, ceLinha)->text();
    // Cents back to the amount: 1050 gives 10.5.
    d.Total = static_cast<double>(grdEmpresas->item(r, ceValor)->data(Qt::UserRole).toLongLong()) / 100.0;
    TGuiaTrabalhador t;
    t.LinhaDigitavel = d.LinhaDigitavel;
    // A failed worker query leaves the count at 0 for that guide.
    if (t.ConsultarTrabalhadoresGuia())
      for (t.Primeiro(); !t.Fim(); t.Proximo()) ++d.QuantidadeTrabalhadores;
    selecao.push_back(d);
  }
  if (selecao.empty()) {
    Mensagem(QStringLiteral("0116"));
    return;
  }
  TRelGuiaTotalizadora relatorio;
  // The report's false answer is shown as 0087, as an information.
  if (!relatorio.ImprimirGuias(selecao, OrdemEmpresas)) Mensagem(QStringLiteral("0087"), TTipoDialogo::Informacao);
}

// Deletes the marked guides after a confirmation whose default is No; the wait cursor covers only
// the deletion call.
void TfrmConsultaGuia::Excluir() {
  if (pgcGuias->currentIndex() != 0) return;
  const QStringList linhas = LinhasMarcadas();
  if (linhas.isEmpty()) {
    Mensagem(QStringLiteral("0116"));
    return;
  }
  if (Mostrar(QStringLiteral("QE0430"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbNo) != mrYes) return;
  TExclusaoGuias exclusao;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool feito = exclusao.Excluir(linhas);
  QApplication::restoreOverrideCursor();
  if (!feito) Mensagem(exclusao.CodigoMensagem, TTipoDialogo::Erro);
  // The grid is reloaded even when the deletion failed, so it shows what is left; an empty result
  // is reported with 0087.
  if (CarregarEmpresas() == 0) Mensagem(QStringLiteral("0087"), TTipoDialogo::Informacao);
}

// ====================================================================== selection

TfrmSelecaoConsultaGuia::TfrmSelecaoConsultaGuia(TGuiaEmpresa& guias, QWidget* pai) : QDialog(pai) {
  // Walks the given set from its first row, leaving its cursor at the end. The mark, line and kind
  // columns are hidden, so only the settled icon, inscription, name, due date and value show.
  setObjectName(QStringLiteral("frmSelecaoConsultaGuia"));
  setWindowTitle(QStringLiteral("Seleção de Consulta de Guias"));
  setModal(true);
  auto* abas = new QTabWidget(this);
  auto* aba = new QWidget(abas);
  grdGuias = Grade(aba, {QString(), QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Vencimento"),
                         QStringLiteral("Valor"), QStringLiteral("Linha"), QStringLiteral("Tipo")},
                   "grdGuias");
  grdGuias->setColumnHidden(TfrmConsultaGuia::ceMarca, true);
  grdGuias->setColumnHidden(TfrmConsultaGuia::ceLinha, true);
  grdGuias->setColumnHidden(TfrmConsultaGuia::ceTipo, true);
  grdGuias->setColumnWidth(TfrmConsultaGuia::ceQuitada, 36);
  grdGuias->setColumnWidth(TfrmConsultaGuia::ceInscricao, 150);
  grdGuias->setColumnWidth(TfrmConsultaGuia::ceRazaoSocial, 230);
  grdGuias->setColumnWidth(TfrmConsultaGuia::ceVencimento, 95);
  grdGuias->setColumnWidth(TfrmConsultaGuia::ceValor, 110);
  for (guias.Primeiro(); !guias.Fim(); guias.Proximo()) {
    const int r = grdGuias->rowCount();
    grdGuias->insertRow(r);
    LinhaEmpresa(grdGuias, r, guias, false);
  }
  if (grdGuias->rowCount() > 0) grdGuias->setCurrentCell(0, TfrmConsultaGuia::ceInscricao);
  auto* l = new QVBoxLayout(aba);
  l->addWidget(grdGuias);
  abas->addTab(aba, QStringLiteral("Empresa"));
  btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
  btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
  btnSelecionar->setDefault(true);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnSelecionar);
  botoes->addWidget(btnFechar);
  auto* tudo = new QVBoxLayout(this);
  tudo->addWidget(abas);
  tudo->addLayout(botoes);
  resize(720, 320);
  connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
  // A double click on any cell accepts, just like Selecionar.
  connect(grdGuias, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The hidden line of the current row, or empty when no row is current, in which case Localizar
// opens nothing.
QString TfrmSelecaoConsultaGuia::LinhaEscolhida() const {
  const int r = grdGuias->currentRow();
  return r < 0 ? QString() : grdGuias->item(r, TfrmConsultaGuia::ceLinha)->text();
}
