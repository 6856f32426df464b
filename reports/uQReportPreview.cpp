/*
 * A maximised dialog that previews a TRelatorio one page at a time as an image, with page
 * navigation, stepped zoom, printing and PDF export. The constructor builds the menu, toolbar,
 * scroll area and status bar, enables actions from the report's BotoesHabilitados, and renders the
 * first page. Every page or zoom change goes through IrParaPagina or DefinirZoom, which clamp the
 * value and call Atualizar to redraw and refresh button states and status text. Printing draws
 * each page directly onto the printer with DesenharPagina, between the report's AntesImprimir and
 * AposImprimir hooks.
 */
#include "uQReportPreview.h"
#include "unGlobais.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

const QList<int>& TQReportPreview::Zooms() {
  // Zoom steps in percent; they must stay ascending, since MaisZoom, MenosZoom and the clamps use
  // the first and last as bounds.
  static const QList<int> z{10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500};
  return z;
}

TQReportPreview::TQReportPreview(TRelatorio& relatorio, QWidget* pai) : QDialog(pai), FRelatorio(relatorio) {
  setObjectName(QStringLiteral("TQReportPreview"));
  setWindowTitle(relatorio.TituloJanela());
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  setWindowState(Qt::WindowMaximized);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* menus = new QMenuBar(this);
  QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
  QAction* imprimir = arquivo->addAction(QStringLiteral("&Imprimir..."), this, &TQReportPreview::Imprimir);
  arquivo->addAction(QStringLiteral("Sai&r"), this, &QDialog::reject);
  QMenu* visualizar = menus->addMenu(QStringLiteral("&Visualizar"));
  QAction* mais = visualizar->addAction(QStringLiteral("Mais zoom"), this, &TQReportPreview::MaisZoom);
  QAction* menos = visualizar->addAction(QStringLiteral("Menos zoom"), this, &TQReportPreview::MenosZoom);
  layout->setMenuBar(menus);

  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("BarraPreview"));
  barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Creates a toolbar button wired to its action and returns it so the constructor can keep it for
  // enabling.
  auto botao = [&](const char* nome, const QString& texto, const QString& dica, QStyle::StandardPixmap icone,
                   auto acao) {
    auto* b = new QToolButton(barra);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setIcon(style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, this, acao);
    barra->addWidget(b);
    return b;
  };
  FImprimir = botao("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
                    QStyle::SP_DialogSaveButton, [this] { Imprimir(); });
  barra->addSeparator();
  FPrimeira = botao("btnPrimeiraPagina", QStringLiteral("Primeira"), QStringLiteral("Primeira Página"),
                    QStyle::SP_MediaSkipBackward, [this] { IrParaPagina(0); });
  FAnterior = botao("btnPaginaAnterior", QStringLiteral("Anterior"), QStringLiteral("Página Anterior"),
                    QStyle::SP_MediaSeekBackward, [this] { IrParaPagina(FPagina - 1); });
  FProxima = botao("btnProximaPagina", QStringLiteral("Próxima"), QStringLiteral("Próxima Página"),
                   QStyle::SP_MediaSeekForward, [this] { IrParaPagina(FPagina + 1); });
  FUltima = botao("btnUltimaPagina", QStringLiteral("Última"), QStringLiteral("Última Página"),
                  QStyle::SP_MediaSkipForward, [this] { IrParaPagina(FRelatorio.QuantidadePaginas() - 1); });
  barra->addSeparator();
  FMaisZoom = botao("btnMaisZoom", QStringLiteral("Mais"), QStringLiteral("Mais Zoom"), QStyle::SP_ArrowUp,
                    [this] { MaisZoom(); });
  FMenosZoom = botao("btnMenosZoom", QStringLiteral("Menos"), QStringLiteral("Menos Zoom"), QStyle::SP_ArrowDown,
                     [this] { MenosZoom(); });
  FListaZoom = new QComboBox(barra);
  FListaZoom->setObjectName(QStringLiteral("cmbZoom"));
  FListaZoom->setToolTip(QStringLiteral("Zoom"));
  // Each item carries its percentage as data, so the handler reads the number instead of parsing
  // the text.
  for (int z : Zooms()) FListaZoom->addItem(QString::number(z) + QStringLiteral("%"), z);
  // activated fires only on a user choice, so Atualizar setting the current index does not trigger
  // it again.
  connect(FListaZoom, &QComboBox::activated, this, [this](int i) { DefinirZoom(FListaZoom->itemData(i).toInt()); });
  barra->addWidget(FListaZoom);
  barra->addSeparator();
  FExportar = botao("btnExportar", QStringLiteral("PDF"), QStringLiteral("Exportar para PDF"),
                    QStyle::SP_FileDialogDetailedView, [this] { ExportarPdf(); });
  FFechar = botao("btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Relatório"),
                  QStyle::SP_DialogCloseButton, [this] { reject(); });
  layout->addWidget(barra);

  FRolagem = new QScrollArea(this);
  FRolagem->setObjectName(QStringLiteral("AreaPagina"));
  FRolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FRolagem->setBackgroundRole(QPalette::Dark);
  FImagem = new QLabel;
  FImagem->setObjectName(QStringLiteral("ImagemPagina"));
  FRolagem->setWidget(FImagem);
  layout->addWidget(FRolagem, 1);

  auto* status = new QStatusBar(this);
  FStatus = new QLabel(status);
  FStatus->setObjectName(QStringLiteral("StatusPagina"));
  status->addWidget(FStatus);
  layout->addWidget(status);

  // These actions do not depend on page or zoom and are enabled once; the navigation and zoom
  // buttons are set in Atualizar.
  const TEnabledButtons b = relatorio.BotoesHabilitados;
  imprimir->setEnabled(b & bpImprimir);
  mais->setEnabled(b & bpMaisZoom);
  menos->setEnabled(b & bpMenosZoom);
  FListaZoom->setEnabled(b & bpZoom);
  FExportar->setEnabled(b & bpExportar);
  FFechar->setEnabled(b & bpFechar);
  FImprimir->setEnabled(b & bpImprimir);
  Atualizar();
}

QString TQReportPreview::TextoStatus() const {
  return QStringLiteral("Página ") + QString::number(FPagina + 1) + QStringLiteral(" de ") +
         QString::number(FRelatorio.QuantidadePaginas());
}

void TQReportPreview::IrParaPagina(int pagina) {
  // The upper bound is kept at 0 or more because std::clamp needs lo not above hi; a report with
  // no pages stays on page 0.
  FPagina = std::clamp(pagina, 0, std::max(0, FRelatorio.QuantidadePaginas() - 1));
  Atualizar();
}

void TQReportPreview::DefinirZoom(int zoom) {
  // Values between steps are accepted: 120 stays 120, and Atualizar then leaves the combo
  // selection unchanged.
  FZoom = std::clamp(zoom, Zooms().first(), Zooms().last());
  Atualizar();
}

void TQReportPreview::MaisZoom() {
  // Picks the first step above the current zoom: 85 becomes 100 and 120 becomes 200; at 500
  // nothing happens.
  for (int z : Zooms())
    if (z > FZoom) return DefinirZoom(z);
}

void TQReportPreview::MenosZoom() {
  // Scans downward for the largest step below the current zoom: 120 becomes 100; at 10 nothing
  // happens.
  for (qsizetype i = Zooms().size() - 1; i >= 0; --i)
    if (Zooms()[i] < FZoom) return DefinirZoom(Zooms()[i]);
}

void TQReportPreview::Atualizar() {
  const int total = FRelatorio.QuantidadePaginas();
  const TEnabledButtons b = FRelatorio.BotoesHabilitados;
  FPrimeira->setEnabled((b & bpPrimeiraPagina) && FPagina > 0);
  FAnterior->setEnabled((b & bpPaginaAnterior) && FPagina > 0);
  // With no pages, total - 1 is -1, so next and last stay disabled.
  FProxima->setEnabled((b & bpProximaPagina) && FPagina < total - 1);
  FUltima->setEnabled((b & bpUltimaPagina) && FPagina < total - 1);
  FMaisZoom->setEnabled((b & bpMaisZoom) && FZoom < Zooms().last());
  FMenosZoom->setEnabled((b & bpMenosZoom) && FZoom > Zooms().first());
  const qsizetype i = Zooms().indexOf(FZoom);
  if (i >= 0) FListaZoom->setCurrentIndex(static_cast<int>(i));
  // 100 % shows the page at its real size on the screen.
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // Converts report units to screen pixels: at 100 % and 96 dpi one millimetre is 96 / 25.4
  // pixels, divided by the units per millimetre.
  const double escala = FZoom / 100.0 * dpi / (25.4 * TRelatorio::UnidadesPorMm);
  FImagem->setPixmap(QPixmap::fromImage(FRelatorio.ImagemPagina(FPagina, escala)));
  // The label takes the pixmap's size so the scroll area can scroll over the whole page.
  FImagem->adjustSize();
  FStatus->setText(TextoStatus());
}

void TQReportPreview::Imprimir() {
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setPageLayout(FRelatorio.LayoutPagina());
  impressora.setDocName(FRelatorio.TituloJanela());
  QPrintDialog dialogo(&impressora, this);
  dialogo.setObjectName(QStringLiteral("DialogoImpressao"));
  // Cancelling the print dialog prints nothing.
  if (dialogo.exec() != QDialog::Accepted) return;
  ImprimirEm(impressora);
}

// Answers true only when every page was sent; false when the painter could not start or the user
// cancelled.
bool TQReportPreview::ImprimirEm(QPrinter& impressora) {
  if (FRelatorio.AntesImprimir) FRelatorio.AntesImprimir();
  const int total = FRelatorio.QuantidadePaginas();
  // The layout is set here too, so a printer passed in directly also gets the report's page; full
  // page makes coordinates start at the paper corner, leaving margins to the report.
  impressora.setPageLayout(FRelatorio.LayoutPagina());
  impressora.setFullPage(true);
  QProgressDialog progresso(QStringLiteral("0% Concluído"), QStringLiteral("Cancelar"), 0, total, this);
  progresso.setObjectName(QStringLiteral("ProgressoImpressao"));
  progresso.setWindowTitle(QStringLiteral("Progresso de Impressão"));
  progresso.setWindowModality(Qt::WindowModal);
  progresso.setMinimumDuration(0);
  progresso.show();
  QPainter p;
  bool completo = p.begin(&impressora);
  // Printer dots per inch over report units per inch gives the dots per report unit.
  const double escala = impressora.resolution() / (25.4 * TRelatorio::UnidadesPorMm);
  for (int i = 0; completo && i < total; ++i) {
    // Lets the progress dialog handle the Cancel click while the loop runs.
    QApplication::processEvents();
    if (progresso.wasCanceled()) { // stops between pages
      completo = false;
      break;
    }
    if (i > 0) impressora.newPage();
    FRelatorio.DesenharPagina(p, i, escala);
    progresso.setValue(i + 1);
    // Page 3 of 4 shows "75% Concluído"; max keeps the divisor at least 1.
    progresso.setLabelText(QString::number((i + 1) * 100 / std::max(1, total)) + QStringLiteral("% Concluído"));
  }
  if (p.isActive()) {
    // A cancelled run aborts the job instead of finishing it; the painter is ended only if it
    // started.
    if (!completo) impressora.abort();
    p.end();
  }
  // Runs after a cancelled or failed run as well.
  if (FRelatorio.AposImprimir) FRelatorio.AposImprimir();
  return completo;
}

// Answers the saved path, or an empty string when the dialog is cancelled, the name is blank or a
// directory, or GravarPdf fails.
QString TQReportPreview::ExportarPdf() {
  QFileDialog dialogo(this, QStringLiteral("Exportar relatório para formato pdf"), PastaPrograma(),
                      QStringLiteral("*.pdf"));
  dialogo.setObjectName(QStringLiteral("DialogoExportarPdf"));
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.selectFile(QStringLiteral("RelatorioVORN.pdf"));
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
  const QString nome = dialogo.selectedFiles().first();
  if (QFileInfo(nome).fileName().trimmed().isEmpty() || QFileInfo(nome).isDir()) return QString();
  QString erro;
  if (!FRelatorio.GravarPdf(nome, &erro)) return QString();
  return nome;
}

void TQReportPreview::showEvent(QShowEvent* evento) {
  // The maximised state is added again at each show, keeping any other window state flags.
  setWindowState(windowState() | Qt::WindowMaximized); // always opens maximised
  QDialog::showEvent(evento);
}
