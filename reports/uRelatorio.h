#pragma once
// The report engine. A report prepares all of its pages first, as a list of drawing items
// (texts, lines, rectangles, images) in tenths of a millimetre on its own page size; the
// preview, the printer and the PDF writer replay that list unchanged, so "PAG:" knows the total
// and every output shows the same pages. Only QtGui is used here (QPainter, QPdfWriter), so
// the command-line tool writes PDFs without a display; preview and printing live in the GUI
// library (uQReportPreview).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;
class QIODevice;

// One drawing item of a prepared page. Coordinates in tenths of a millimetre from the page's
// top-left corner.
struct TItemRelatorio {
  enum Tipo { Texto, Linha, Retangulo, Imagem };
  Tipo tipo = Texto;
  QRectF area;          // Linha: from topLeft to bottomRight
  QString texto;        // Texto: a single line, never wrapped again on replay
  QFont fonte;          // Texto: pixel size in tenths of a millimetre
  int alinhamento = 0;  // Texto: Qt::Alignment flags inside the area
  double espessura = 2; // Linha / Retangulo outline (tenths of a millimetre); 0 for none
  QColor cor = Qt::black;
  bool preenchido = false; // Retangulo: filled with cor (bar codes)
  QImage imagem;           // Imagem: scaled into the area
};

struct TPaginaRelatorio {
  std::vector<TItemRelatorio> itens;
  // The texts of the page in drawing order (what tests and the command line look at).
  QStringList Textos() const;
};

// Commands of the preview window that a report may disable.
enum TBotaoPreview : unsigned {
  bpImprimir = 1u << 0,
  bpPrimeiraPagina = 1u << 1,
  bpPaginaAnterior = 1u << 2,
  bpProximaPagina = 1u << 3,
  bpUltimaPagina = 1u << 4,
  bpMaisZoom = 1u << 5,
  bpMenosZoom = 1u << 6,
  bpZoom = 1u << 7,
  bpExportar = 1u << 8,
  bpFechar = 1u << 9,
};
using TEnabledButtons = unsigned;
inline constexpr TEnabledButtons TodosBotoesPreview = (1u << 10) - 1;

class TRelatorio {
public:
  // Units per millimetre of the page coordinates.
  static constexpr double UnidadesPorMm = 10.0;

  TRelatorio(const QPageSize& tamanho, QPageLayout::Orientation orientacao);
  virtual ~TRelatorio();
  TRelatorio(const TRelatorio&) = delete;
  TRelatorio& operator=(const TRelatorio&) = delete;

  // Title of the report; the preview window is titled by it ("Relatório" when empty).
  QString Titulo;
  QString TituloJanela() const;
  // Preview commands left enabled.
  TEnabledButtons BotoesHabilitados = TodosBotoesPreview;
  // Events around the preview and the printing, for the calling report.
  std::function<void()> AntesVisualizar, AposVisualizar, AntesImprimir, AposImprimir;

  QPageLayout LayoutPagina() const;
  // Page size in tenths of a millimetre, oriented.
  QSizeF TamanhoPagina() const;

  // Prepares every page again (page numbering restarts).
  void Preparar();
  const std::vector<TPaginaRelatorio>& Paginas() const { return FPaginas; }
  int QuantidadePaginas() const { return static_cast<int>(FPaginas.size()); }

  // Replays page `indice` on the painter; `escala` device pixels per tenth of a millimetre.
  void DesenharPagina(QPainter& painter, int indice, double escala) const;
  // The page as an image at the given scale (preview).
  QImage ImagemPagina(int indice, double escala) const;
  // Writes every prepared page as a PDF document to the device / to the file (through
  // QSaveFile: the old file stays intact unless the new one is complete). Answers success and
  // leaves the reason in `erro`.
  bool GravarPdf(QIODevice& dispositivo) const;
  bool GravarPdf(const QString& arquivo, QString* erro = nullptr) const;

  // Shows the prepared report through the presenter (the preview in the GUI), with the
  // before/after preview events.
  void Visualizar();

  // The fonts of the reports: DejaVu Sans (embedded), size in points.
  static QFont Fonte(double pontos, bool negrito = false);
  // The logo picture.
  static QImage Logo();
  // The text broken into lines no wider than `largura` (tenths of a millimetre).
  static QStringList QuebrarLinhas(const QString& texto, const QFont& fonte, double largura);
  static double AlturaLinha(const QFont& fonte);
  static double LarguraTexto(const QString& texto, const QFont& fonte);

protected:
  // Draws the report on pages created with NovaPagina.
  virtual void Montar() = 0;
  // Called after Montar, with every page known (page numbers).
  virtual void Concluir() {}
  // A new empty page; the report draws on it through the operations below.
  virtual void NovaPagina();
  TPaginaRelatorio& PaginaAtual() { return FPaginas.back(); }
  TPaginaRelatorio& Pagina(int indice) { return FPaginas[static_cast<size_t>(indice)]; }

  // A single-line text in the area with the alignment; answers the item's index on its page.
  int Texto(const QRectF& area, const QString& texto, const QFont& fonte, int alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
  // The text wrapped in the width from the point; answers the height used.
  double TextoQuebrado(double x, double y, double largura, const QString& texto, const QFont& fonte,
                       int alinhamento = Qt::AlignLeft);
  void Linha(double x1, double y1, double x2, double y2, double espessura = 2);
  void Retangulo(const QRectF& area, bool preenchido, double espessura = 2, const QColor& cor = Qt::black);
  void Imagem(const QRectF& area, const QImage& imagem);

private:
  QPageSize FTamanho;
  QPageLayout::Orientation FOrientacao;
  std::vector<TPaginaRelatorio> FPaginas;
};
