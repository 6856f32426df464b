/*
 * A modal dialog that lists the workers of a TConfirmacaoSaldo, lets the user mark the ones whose
 * termination balance is updated, and hands the marked rows back to it for saving. The caller
 * constructs the dialog, calls Carregar and shows it. Each row keeps its mark as "1" or "0" in the
 * mark cell's user data, and its index into FConfirmacao.Linhas under PapelLinha, so the rows can
 * be mapped back after the user sorts them. Salvar then repaints or reloads the tree from the
 * outcome, and reject tells the confirmation about a cancel.
 */
#include "uConfAtualSaldoRescisorio.h"
#include "uJanelas.h"
#include "unApresentador.h"
#include "unArvore.h"
#include "unGlobais.h"
#include "unModeloArvore.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A cell that sorts by its sort key (the inscription column: type first, then the number).
class TItemOrdenado : public QTableWidgetItem {
public:
  // The key is compared as text, which is why callers zero-pad numbers to a fixed width before
  // passing them in.
  TItemOrdenado(const QString& texto, const QString& chave) : QTableWidgetItem(texto) {
    setData(Qt::UserRole, chave);
  }
  bool operator<(const QTableWidgetItem& outro) const override {
    return data(Qt::UserRole).toString() < outro.data(Qt::UserRole).toString();
  }
};

// Sorting moves the items, so this index is the only link from a grid row back to its entry in
// FConfirmacao.Linhas.
constexpr int PapelLinha = Qt::UserRole + 1; // index of the confirmation row, on column 0

} // namespace

TfrmConfAtualSaldoRescisorio::TfrmConfAtualSaldoRescisorio(TConfirmacaoSaldo& confirmacao, QWidget* pai)
    : QDialog(pai), FConfirmacao(confirmacao) {
  setObjectName(QStringLiteral("frmConfAtualSaldoRescisorio"));
  setWindowTitle(QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  auto* atencao = new QLabel(QStringLiteral("Atenção:"), this);
  QFont negrito = atencao->font();
  negrito.setBold(true);
  atencao->setFont(negrito);
  v->addWidget(atencao);
  v->addWidget(new QLabel(
      QStringLiteral("Os trabalhadores relacionados abaixo encontram-se com movimento Fechado ou Participando."), this));
  v->addWidget(new QLabel(QStringLiteral("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this));

  FGrade = new QTableWidget(0, Colunas, this);
  FGrade->setObjectName(QStringLiteral("grdTrabalhadores"));
  FGrade->setHorizontalHeaderLabels({QString(), QString(), QString(), QStringLiteral("Inscrição"),
                                     QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                     QStringLiteral("Categoria"), QString(), QString()});
  // These three columns hold values for the rows but are never shown.
  for (int c : {ColTipo, ColSituacao, ColConta}) FGrade->setColumnHidden(c, true);
  FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrade->verticalHeader()->setVisible(false);
  FGrade->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
  FGrade->setColumnWidth(ColMarca, 28);
  FGrade->setColumnWidth(ColEstado, 28);
  // Headers sort on a click (the mark and the picture columns do not): sorted once, so that a
  // mark toggled later never moves its row.
  QHeaderView* cabecalho = FGrade->horizontalHeader();
  cabecalho->setSectionsClickable(true);
  cabecalho->setSortIndicatorShown(false);
  // Sorting is done by hand rather than with setSortingEnabled. A click on the column already
  // sorted ascending sorts it descending, and any other click sorts ascending.
  connect(cabecalho, &QHeaderView::sectionClicked, this, [this, cabecalho](int coluna) {
    if (coluna == ColMarca || coluna == ColEstado) return;
    const Qt::SortOrder ordem = cabecalho->isSortIndicatorShown() && cabecalho->sortIndicatorSection() == coluna &&
                                        cabecalho->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    FGrade->sortItems(coluna, ordem);
    cabecalho->setSortIndicator(coluna, ordem);
    cabecalho->setSortIndicatorShown(true);
  });
  // The filter catches Space on the grid, as handled in eventFilter.
  FGrade->installEventFilter(this);
  // A click on the mark column is the only way a click toggles a mark, because the mark items lack
  // ItemIsUserCheckable.
  connect(FGrade, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
    if (coluna == ColMarca) AlternarMarca(linha);
  });
  v->addWidget(FGrade, 1);

  auto* baixo = new QHBoxLayout;
  FTodas = new QCheckBox(QStringLiteral("&Selecionar Todas"), this);
  FTodas->setObjectName(QStringLiteral("chkSelecionarTodas"));
  // Only fires on user clicks. The setChecked calls in AtualizarTodas do not trigger it, so they
  // cannot loop back here.
  connect(FTodas, &QCheckBox::clicked, this, [this](bool marcar) {
    for (int i = 0; i < FGrade->rowCount(); ++i) DefinirMarca(i, marcar);
    AtualizarTodas();
  });
  baixo->addWidget(FTodas);
  baixo->addStretch(1);
  auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
  salvar->setObjectName(QStringLiteral("btnSalvar"));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  salvar->setAutoDefault(false);
  cancelar->setAutoDefault(false);
  connect(salvar, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::Salvar);
  connect(cancelar, &QPushButton::clicked, this, &TfrmConfAtualSaldoRescisorio::Cancelar);
  baixo->addWidget(salvar);
  baixo->addWidget(cancelar);
  v->addLayout(baixo);
  resize(760, 380);
  AlargarParaTitulo(this);
}

bool TfrmConfAtualSaldoRescisorio::Carregar() {
  // Clearing the row count deletes the items of any earlier load. Hiding the indicator makes the
  // next header click sort ascending.
  FGrade->setRowCount(0);
  FGrade->horizontalHeader()->setSortIndicatorShown(false);
  const auto& linhas = FConfirmacao.Linhas;
  FGrade->setRowCount(static_cast<int>(linhas.size()));
  for (int i = 0; i < linhas.size(); ++i) {
    const TConfirmacaoSaldo::TLinha& l = linhas[i];
    const TChaveVinculoGuia& k = l.Chave;
    // The mark starts as "0"; DefinirMarca below sets it from the row's stored mark.
    auto* marca = new TItemOrdenado(QString(), QStringLiteral("0"));
    marca->setData(PapelLinha, i);
    // Leaving out ItemIsUserCheckable keeps the check box for display only, so marks change only
    // through DefinirMarca.
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FGrade->setItem(i, ColMarca, marca);
    auto* estado = new TItemOrdenado(QString(), QString::number(l.EstadoMovimento));
    estado->setIcon(TModeloArvore::Imagem(TArvore::ImagemVinculo(l.EstadoMovimento)));
    FGrade->setItem(i, ColEstado, estado);
    FGrade->setItem(i, ColTipo, new QTableWidgetItem(QString::number(k.TipoInscricao)));
    // Inscription type 1 is padded to 14 digits and formatted with FormatarCNPJ; every other type
    // goes to Numero12Digitos.
    const QString inscricao = k.TipoInscricao == 1
                                  ? TUtilitarios::FormatarCNPJ(QString::number(k.Inscricao).rightJustified(14, QLatin1Char('0')))
                                  : TUtilitarios::Numero12Digitos(k.Inscricao);
    FGrade->setItem(i, ColInscricao,
                    new TItemOrdenado(inscricao, QString::number(k.TipoInscricao) +
                                                     QString::number(k.Inscricao).rightJustified(14, QLatin1Char('0'))));
    FGrade->setItem(i, ColPIS, new QTableWidgetItem(QString::number(k.PIS).rightJustified(11, QLatin1Char('0'))));
    FGrade->setItem(i, ColNome, new QTableWidgetItem(l.Nome));
    FGrade->setItem(i, ColAdmissao, new TItemOrdenado(TUtilitarios::DataTexto(k.DataAdmissao),
                                                      QString::number(static_cast<qint64>(k.DataAdmissao)).rightJustified(8, QLatin1Char('0'))));
    FGrade->setItem(i, ColCategoria, new QTableWidgetItem(QString::number(k.Categoria).rightJustified(2, QLatin1Char('0'))));
    FGrade->setItem(i, ColSituacao, new QTableWidgetItem(QString::number(l.SituacaoConta)));
    FGrade->setItem(i, ColConta, new QTableWidgetItem(QString::number(l.EmpregadoVelsa)));
    DefinirMarca(i, l.Marcada);
  }
  FGrade->resizeColumnToContents(ColInscricao);
  AtualizarTodas();
  if (FGrade->rowCount() > 0) FGrade->selectRow(0);
  // Answers false when there are no rows, so the caller can skip showing an empty dialog.
  return FGrade->rowCount() > 0;
}

bool TfrmConfAtualSaldoRescisorio::Marcada(int linha) const {
  const QTableWidgetItem* i = FGrade->item(linha, ColMarca);
  // A missing item counts as unmarked.
  return i && i->data(Qt::UserRole).toString() == QLatin1String("1");
}

void TfrmConfAtualSaldoRescisorio::DefinirMarca(int linha, bool marcada) {
  QTableWidgetItem* i = FGrade->item(linha, ColMarca);
  if (!i) return;
  i->setData(Qt::UserRole, marcada ? QStringLiteral("1") : QStringLiteral("0"));
  i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

void TfrmConfAtualSaldoRescisorio::AlternarMarca(int linha) {
  if (linha < 0 || linha >= FGrade->rowCount()) return;
  DefinirMarca(linha, !Marcada(linha));
  AtualizarTodas();
}

void TfrmConfAtualSaldoRescisorio::AtualizarTodas() {
  bool todas = FGrade->rowCount() > 0;
  // The loop stops at the first unmarked row. An empty grid leaves the box unchecked.
  for (int i = 0; i < FGrade->rowCount() && todas; ++i) todas = Marcada(i);
  FTodas->setChecked(todas);
}

bool TfrmConfAtualSaldoRescisorio::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == FGrade && evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
    AlternarMarca(FGrade->currentRow());
    // The key is consumed, so the grid does not also act on the Space press.
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

void TfrmConfAtualSaldoRescisorio::Salvar() {
  // The rows in grid order, each with its mark.
  QList<TConfirmacaoSaldo::TLinha> emOrdem;
  bool alguma = false;
  for (int i = 0; i < FGrade->rowCount(); ++i) {
    // Works on copies through PapelLinha, so FConfirmacao.Linhas stays untouched if the user stops
    // below.
    TConfirmacaoSaldo::TLinha l = FConfirmacao.Linhas[FGrade->item(i, ColMarca)->data(PapelLinha).toInt()];
    l.Marcada = Marcada(i);
    alguma = alguma || l.Marcada;
    emOrdem << l;
  }
  // With nothing marked, the message is shown and the dialog stays open.
  if (!alguma) {
    Utilitarios.Mensagem(QStringLiteral("CT0230"), TTipoDialogo::Erro, mbOK);
    return;
  }
  if (ApresentadorAtual().Dialogo(QStringLiteral("Confirmar dados?"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) !=
      mrYes)
    return;
  // The confirmation now holds the rows in the order the user sees, each with its current mark.
  FConfirmacao.Linhas = emOrdem;
  if (!FConfirmacao.Salvar()) {
    // Nothing was stored (the caller shows the code); the tree is read again from what the
    // database kept.
    RecarregarMovimento(0);
  } else {
    // Only the links the confirmation reports in Confirmados are repainted.
    RepintarArvore();
  }
  // The dialog closes whether the save failed or succeeded.
  accept();
}

void TfrmConfAtualSaldoRescisorio::RepintarArvore() {
  for (const TConfirmacaoSaldo::TLinha& l : FConfirmacao.Confirmados) {
    const TChaveVinculoGuia& k = l.Chave;
    const TIdNo no = Arvore.NoDoVinculo(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria, k.DataAdmissao);
    // Links no longer present in the tree are skipped.
    if (!no) continue;
    Arvore.DefinirSituacaoConta(no, l.SituacaoConta);
    // Each confirmed link gets picture and state 0. Its company is then refreshed so the company's
    // state follows its links.
    Arvore.AtualizarNo(no, TArvore::ImagemVinculo(0), 0);
    if (const TIdNo empresa = Arvore.Pai(no)) Arvore.AtualizarSituacaoEmpresa(empresa);
  }
}

// Goes through reject, so the confirmation is cancelled the same way as on Esc.
void TfrmConfAtualSaldoRescisorio::Cancelar() { reject(); }

void TfrmConfAtualSaldoRescisorio::reject() {
  // Closing the window (Esc, the close box) is a cancel too.
  if (!FConfirmacao.Tratado) FConfirmacao.Cancelar();
  QDialog::reject();
}
