/*
 * Shows a simulation result in a modal dialog with two sortable grids. One lists the companies;
 * the other lists the workers of the company in the current row. Each company row stores its index
 * in FSimulacao.Empresas, so after any sort the worker grid still finds the right company. Every
 * cell sorts by a hidden key instead of its text. The worker grid is rebuilt from the whole worker
 * list each time the current company row changes.
 */
#include "uSimulaMovimento.h"
#include "unUtilitarios.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using U = TUtilitarios;

// A cell that sorts by a hidden key (an amount, a date, digits) instead of its text.
class TCelula : public QTableWidgetItem {
public:
  TCelula(const QString& texto, const QVariant& chave) : QTableWidgetItem(texto) {
    setData(Qt::UserRole, chave);
    setFlags(flags() & ~Qt::ItemIsEditable);
  }
  bool operator<(const QTableWidgetItem& outro) const override {
    const QVariant a = data(Qt::UserRole), b = outro.data(Qt::UserRole);
    // When this cell's key is a string, both keys are compared as strings by locale. Otherwise
    // both are compared as numbers, so amounts and dates sort by value.
    if (a.typeId() == QMetaType::QString) return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
  }
};

// Type 1 is shown as a CNPJ built from 14 zero-padded digits. Any other type is 12 zero-padded
// digits: 123 gives "000000000123".
QString Inscricao(int tipo, qint64 numero) {
  return tipo == 1 ? U::FormatarCNPJ(QString::number(numero).rightJustified(14, QLatin1Char('0')))
                   : QString::number(numero).rightJustified(12, QLatin1Char('0'));
}
// Dates of zero or below are shown empty.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

QTableWidget* Grade(QWidget* pai, const char* nome, const QStringList& titulos) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
  g->setObjectName(QLatin1String(nome));
  g->setHorizontalHeaderLabels(titulos);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  g->horizontalHeader()->setSortIndicatorShown(true);
  return g;
}

} // namespace

TfrmSimulaMovimento::TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai)
    : QDialog(pai), FSimulacao(simulacao) {
  setObjectName(QStringLiteral("frmSimulaMovimento"));
  setWindowTitle(QStringLiteral("Simulação de Cálculo VORN"));
  resize(760, 420);
  auto* layout = new QVBoxLayout(this);
  pgcSimulacao = new QTabWidget(this);
  pgcSimulacao->setObjectName(QStringLiteral("pgcSimulacao"));
  grdEmpresa = Grade(this, "grdEmpresa", {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                          QStringLiteral("Data Prevista Pgto"), QStringLiteral("Valor a Recolher")});
  grdTrabalhador = Grade(this, "grdTrabalhador", {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"),
                                                  QStringLiteral("Admissão"), QStringLiteral("Valor")});
  pgcSimulacao->addTab(grdEmpresa, QStringLiteral("Empresa"));
  pgcSimulacao->addTab(grdTrabalhador, QStringLiteral("Trabalhador"));
  layout->addWidget(pgcSimulacao);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnDetalhes = new QPushButton(QStringLiteral("&Detalhes"), this);
  btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
  btnDetalhes->setEnabled(false); // the per-worker detail window is not there yet
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  botoes->addWidget(btnDetalhes);
  botoes->addWidget(btnFechar);
  layout->addLayout(botoes);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

  grdEmpresa->setRowCount(static_cast<int>(FSimulacao.Empresas.size()));
  for (int i = 0; i < grdEmpresa->rowCount(); ++i) {
    const TEmpresaSimulada& e = FSimulacao.Empresas[static_cast<size_t>(i)];
    auto* primeira = new TCelula(Inscricao(e.TipoInscricao, e.Inscricao),
                                 QStringLiteral("%1%2").arg(e.TipoInscricao).arg(e.Inscricao, 14, 10, QLatin1Char('0')));
    primeira->setData(Qt::UserRole + 1, i); // the company's index in the result
    grdEmpresa->setItem(i, 0, primeira);
    grdEmpresa->setItem(i, 1, new TCelula(e.RazaoSocial, e.RazaoSocial));
    grdEmpresa->setItem(i, 2, new TCelula(Data(FSimulacao.DataPagamento), FSimulacao.DataPagamento));
    auto* valor = new TCelula(U::FormatarValor(e.Subtotal), e.Subtotal);
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdEmpresa->setItem(i, 3, valor);
  }
  // By inscription at first, the workers by name.
  grdEmpresa->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  grdTrabalhador->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
  // Sorting is turned on only after filling, so the rows stay in the result's order while items
  // are set by index.
  grdEmpresa->setSortingEnabled(true);
  grdTrabalhador->setSortingEnabled(true);
  grdEmpresa->resizeColumnsToContents();
  connect(grdEmpresa, &QTableWidget::currentCellChanged, this,
          [this](int linha, int, int, int) { MostrarTrabalhadores(linha); });
  // With no companies, no row is selected. The direct call then finds no item and just leaves the
  // worker grid empty.
  if (grdEmpresa->rowCount() > 0) grdEmpresa->selectRow(0);
  MostrarTrabalhadores(0);
}

void TfrmSimulaMovimento::MostrarTrabalhadores(int linha) {
  // Sorting is off while rows are built, or each row would move as its cells are set.
  grdTrabalhador->setSortingEnabled(false);
  grdTrabalhador->setRowCount(0);
  // A row with no item leaves the worker grid empty. This covers no companies at all, and -1 when
  // the current cell is cleared.
  const QTableWidgetItem* item = grdEmpresa->item(linha, 0);
  if (item) {
    // Uses the index stored at construction, not the visual row, because the visual row changes
    // with sorting.
    const TEmpresaSimulada& e = FSimulacao.Empresas[static_cast<size_t>(item->data(Qt::UserRole + 1).toInt())];
    for (const TTrabalhadorSimulado& t : FSimulacao.Trabalhadores) {
      // Workers match their company by inscription type and number. The whole worker list is
      // scanned for each company shown.
      if (t.Tipo_Inscricao != e.TipoInscricao || t.Nu_inscricao != e.Inscricao) continue;
      const int i = grdTrabalhador->rowCount();
      grdTrabalhador->insertRow(i);
      grdTrabalhador->setItem(i, 0, new TCelula(U::FormatarPIS(QString::number(t.Nu_pis).rightJustified(11, QLatin1Char('0'))),
                                                static_cast<double>(t.Nu_pis)));
      grdTrabalhador->setItem(i, 1, new TCelula(t.NomeTrabalhador, t.NomeTrabalhador));
      grdTrabalhador->setItem(i, 2, new TCelula(Data(t.Dt_admissao), t.Dt_admissao));
      auto* valor = new TCelula(U::FormatarValor(t.Val_Tot_Rec), t.Val_Tot_Rec);
      valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdTrabalhador->setItem(i, 3, valor);
    }
  }
  grdTrabalhador->setSortingEnabled(true);
  grdTrabalhador->resizeColumnsToContents();
}
