#pragma once
// The preview window of every report: one prepared report in a maximised window titled by it,
// with the ten commands as buttons (print, first/prior/next/last page, zoom in/out, the zoom
// list, export to PDF, close), the menus "&Arquivo" and "&Visualizar" and the status line
// "Página n de total". The report's TEnabledButtons decides which commands stay enabled.
#include "uRelatorio.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

class TQReportPreview : public QDialog {
  Q_OBJECT
public:
  explicit TQReportPreview(TRelatorio& relatorio, QWidget* pai = nullptr);

  // Zoom factors of the list, in per cent; the window starts at 100.
  static const QList<int>& Zooms();
  int Zoom() const { return FZoom; }
  int PaginaAtual() const { return FPagina; } // 0-based
  QString TextoStatus() const;

  void IrParaPagina(int pagina);
  void DefinirZoom(int zoom);
  void MaisZoom();
  void MenosZoom();
  // Asks for the printer, then prints every page with the progress window.
  void Imprimir();
  // Prints every page on the printer, with the progress window "Progresso de Impressão";
  // "Cancelar" stops between pages. Answers whether every page was printed.
  bool ImprimirEm(QPrinter& impressora);
  // The save dialog, then the PDF; answers the file written ("" when nothing was written).
  QString ExportarPdf();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void Atualizar();
  TRelatorio& FRelatorio;
  int FPagina = 0;
  int FZoom = 100;
  QScrollArea* FRolagem;
  QLabel* FImagem;
  QLabel* FStatus;
  QComboBox* FListaZoom;
  QToolButton *FImprimir, *FPrimeira, *FAnterior, *FProxima, *FUltima, *FMaisZoom, *FMenosZoom, *FExportar, *FFechar;
};
