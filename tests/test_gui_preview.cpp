// The preview window, driven offscreen: title, the ten commands with their hints, menus, the
// zoom list and its steps, page moves with the status line, enabled buttons, PDF export
// through the save dialog, printing with its events, and the GUI presenter's hook.
#include "URel_Padrao.h"
#include "apoio.h"
#include "uApresentadorGui.h"
#include "uQReportPreview.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// A landscape report whose detail band writes a fixed number of pages with one line of text each,
// so the preview has a known page count to step through.
class TRelPaginas : public TRelPadraoPaisagem {
public:
  explicit TRelPaginas(int paginas) : FPaginas(paginas) {}

protected:
  // NovaPagina is called only for i > 0, so the first text lands on the page the report already
  // has: FPaginas 3 gives pages 1, 2 and 3, and 0 writes nothing.
  void MontarDetalhe() override {
    for (int i = 0; i < FPaginas; ++i) {
      if (i > 0) NovaPagina();
      Texto(QRectF(Esquerda(), Y, Largura(), 60), QStringLiteral("Página de teste %1 — ação").arg(i + 1), Fonte(10));
    }
  }

private:
  int FPaginas;
};

// Runs f on the next modal dialog that opens.
void NoProximoModal(std::function<void(QWidget*)> f) {
  // The timer has no parent and polls every 20 ms; once a matching modal widget exists, it stops
  // and schedules its own deletion.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    // The preview itself may be the active modal widget, so it is skipped. f runs on the first
    // other modal widget, which lets the caller block in the dialog's modal loop while f drives
    // it.
    if (QWidget* w = QApplication::activeModalWidget(); w && !qobject_cast<TQReportPreview*>(w)) {
      timer->stop();
      timer->deleteLater();
      f(w);
    }
  });
  // It has to be started before the call that opens the dialog, because that call does not return
  // until the dialog closes.
  timer->start(20);
}

} // namespace

class TesteGuiPreview : public QObject {
  Q_OBJECT
private slots:
  void Comandos() {
    TPastaTeste p;
    TRelPaginas r(3);
    r.Preparar();
    TQReportPreview v(r);
    QCOMPARE(v.windowTitle(), QStringLiteral("Relatório"));
    const QList<QPair<const char*, const char*>> dicas{
        {"btnImprimir", "Imprimir"},           {"btnPrimeiraPagina", "Primeira Página"},
        {"btnPaginaAnterior", "Página Anterior"}, {"btnProximaPagina", "Próxima Página"},
        {"btnUltimaPagina", "Última Página"},  {"btnMaisZoom", "Mais Zoom"},
        {"btnMenosZoom", "Menos Zoom"},        {"btnExportar", "Exportar para PDF"},
        {"btnFechar", "Fechar Relatório"}};
    for (const auto& [nome, dica] : dicas) {
      auto* b = v.findChild<QToolButton*>(QLatin1String(nome));
      QVERIFY2(b, nome);
      QCOMPARE(b->toolTip(), QString::fromUtf8(dica));
    }
    auto* zoom = v.findChild<QComboBox*>(QStringLiteral("cmbZoom"));
    QVERIFY(zoom);
    QCOMPARE(zoom->toolTip(), QStringLiteral("Zoom"));
    QStringList itens;
    for (int i = 0; i < zoom->count(); ++i) itens << zoom->itemText(i);
    // The zoom buttons step along these list positions, not by a fixed amount: Mais Zoom from 100
    // goes to 200, and two Menos Zoom steps from 200 go to 100 and then 85.
    QCOMPARE(itens, (QStringList{"10%", "25%", "40%", "55%", "70%", "85%", "100%", "200%", "300%", "400%", "500%"}));
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    // Menus.
    auto* menus = v.findChild<QMenuBar*>();
    QVERIFY(menus);
    QStringList textos;
    for (QAction* a : menus->actions()) {
      textos << a->text();
      // Each top-level menu-bar action is expected to carry a submenu; the list interleaves each
      // menu title with its items.
      for (QAction* s : a->menu()->actions()) textos << s->text();
    }
    QCOMPARE(textos, (QStringList{"&Arquivo", "&Imprimir...", "Sai&r", "&Visualizar", "Mais zoom", "Menos zoom"}));

    // Pages and the status line.
    v.show();
    QVERIFY(v.windowState() & Qt::WindowMaximized);
    auto* status = v.findChild<QLabel*>(QStringLiteral("StatusPagina"));
    QCOMPARE(status->text(), QStringLiteral("Página 1 de 3"));
    auto* anterior = v.findChild<QToolButton*>(QStringLiteral("btnPaginaAnterior"));
    // The enabled state follows the current page at both ends: previous is off on page 1 of 3, and
    // next is off on page 3.
    QVERIFY(!anterior->isEnabled());
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("btnProximaPagina")), Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Página 2 de 3"));
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("btnUltimaPagina")), Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Página 3 de 3"));
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnProximaPagina"))->isEnabled());
    QTest::mouseClick(anterior, Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Página 2 de 3"));
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("btnPrimeiraPagina")), Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Página 1 de 3"));

    // Zoom steps along the list; the page image follows.
    auto* imagem = v.findChild<QLabel*>(QStringLiteral("ImagemPagina"));
    // This is the width at 100%, kept as the baseline for the 200% image; 2 px of slack absorbs
    // rounding.
    const int largura100 = imagem->pixmap().width();
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("btnMaisZoom")), Qt::LeftButton);
    QCOMPARE(v.Zoom(), 200);
    QCOMPARE(zoom->currentText(), QStringLiteral("200%"));
    QVERIFY(std::abs(imagem->pixmap().width() - 2 * largura100) <= 2);
    v.MenosZoom();
    v.MenosZoom();
    QCOMPARE(v.Zoom(), 85);
    // 500 and 10 are the list's last and first entries, so at each of them the matching zoom
    // button has no step left and is disabled.
    v.DefinirZoom(500);
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnMaisZoom"))->isEnabled());
    v.DefinirZoom(10);
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnMenosZoom"))->isEnabled());
    QTest::mouseClick(v.findChild<QToolButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
    QVERIFY(!v.isVisible());
  }

  void UmaPaginaEBotoesHabilitados() {
    TPastaTeste p;
    TRelPaginas r(1);
    r.Titulo = QStringLiteral("RELATÓRIO X");
    // Clearing the export and print bits from the full mask disables only those two buttons.
    // Fechar stays on, and with a single page the last-page button is off.
    r.BotoesHabilitados = TodosBotoesPreview & ~(bpExportar | bpImprimir);
    r.Preparar();
    TQReportPreview v(r);
    QCOMPARE(v.windowTitle(), QStringLiteral("RELATÓRIO X"));
    QCOMPARE(v.TextoStatus(), QStringLiteral("Página 1 de 1"));
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnExportar"))->isEnabled());
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnImprimir"))->isEnabled());
    QVERIFY(v.findChild<QToolButton*>(QStringLiteral("btnFechar"))->isEnabled());
    QVERIFY(!v.findChild<QToolButton*>(QStringLiteral("btnUltimaPagina"))->isEnabled());
  }

  void ExportarPdf() {
    TPastaTeste p;
    TRelPaginas r(2);
    r.Preparar();
    TQReportPreview v(r);
    v.show();
    // The dialog as specified; cancelling writes nothing.
    QString titulo, proposto, filtro, pasta;
    // The first dialog is only inspected and rejected, so ExportarPdf returns an empty string and
    // the proposed file must not exist afterwards.
    NoProximoModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      titulo = d->windowTitle();
      proposto = d->selectedFiles().value(0);
      filtro = d->nameFilters().join(QLatin1Char(';'));
      pasta = d->directory().absolutePath();
      d->reject();
    });
    QCOMPARE(v.ExportarPdf(), QString());
    QCOMPARE(titulo, QStringLiteral("Exportar relatório para formato pdf"));
    QCOMPARE(QFileInfo(proposto).fileName(), QStringLiteral("RelatorioVORN.pdf"));
    QCOMPARE(filtro, QStringLiteral("*.pdf"));
    QCOMPARE(pasta, QDir(p.Pasta()).absolutePath());
    QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("RelatorioVORN.pdf"))));
    // Confirming writes every page.
    const QString destino = p.Caminho(QStringLiteral("saída.pdf"));
    NoProximoModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      // selectFile leaves the name field alone once it has the focus, so type into it instead.
      auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(nome);
      nome->setText(destino);
      static_cast<QDialog*>(d)->accept(); // accept() is protected in QFileDialog
    });
    QCOMPARE(v.ExportarPdf(), destino);
    QFile f(destino);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A PDF file begins with the "%PDF" header, so this checks the output type without parsing it.
    QVERIFY(f.readAll().startsWith("%PDF"));
  }

  void Imprimir() {
    TPastaTeste p;
    TRelPaginas r(3);
    QStringList eventos;
    r.AntesImprimir = [&] { eventos << "antes"; };
    r.AposImprimir = [&] { eventos << "depois"; };
    r.Preparar();
    TQReportPreview v(r);
    QPrinter impressora;
    // Printing into a PDF file runs the whole print path without a device; the size check below
    // shows that pages were emitted.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(p.Caminho(QStringLiteral("impresso.pdf")));
    QVERIFY(v.ImprimirEm(impressora));
    QCOMPARE(eventos, (QStringList{"antes", "depois"}));
    QVERIFY(QFileInfo(p.Caminho(QStringLiteral("impresso.pdf"))).size() > 0);
  }

  void ApresentadorGui() {
    TPastaTeste p;
    TApresentadorGui gui;
    // With the GUI presenter installed, Visualizar shows the preview as a modal dialog; the test's
    // own presenter is put back before the checks.
    DefinirApresentador(&gui);
    TRelPaginas r(2);
    QStringList eventos;
    r.AntesVisualizar = [&] { eventos << "antes"; };
    r.AposVisualizar = [&] { eventos << "depois"; };
    r.Preparar();
    QString status;
    auto* timer = new QTimer;
    // Unlike NoProximoModal, this timer waits for the preview itself. It reads the status and
    // rejects the preview, which ends the modal run inside Visualizar.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      if (auto* v = qobject_cast<TQReportPreview*>(QApplication::activeModalWidget())) {
        timer->stop();
        timer->deleteLater();
        status = v->TextoStatus();
        v->reject();
      }
    });
    timer->start(20);
    // Blocks until the timer's handler has rejected the preview.
    r.Visualizar();
    DefinirApresentador(&p.Apresentador);
    QCOMPARE(status, QStringLiteral("Página 1 de 2"));
    QCOMPARE(eventos, (QStringList{"antes", "depois"}));
  }
};

QTEST_MAIN(TesteGuiPreview)
#include "test_gui_preview.moc"
