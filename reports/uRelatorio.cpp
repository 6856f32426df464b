/*
 * Runs the report engine. Preparar has the subclass record each page as a list of items through
 * NovaPagina and the drawing operations, then calls Concluir once the page count is known.
 * DesenharPagina replays one page's items on any QPainter at a scale. ImagemPagina uses it for
 * preview images and GravarPdf for the PDF at scale 1. Fonts and measurements are sized in tenths
 * of a millimetre, so the widths measured while wrapping match the drawn coordinates.
 */
#include "uRelatorio.h"
#include "unApresentador.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>
#include <mutex>

namespace {

// The fonts travel inside the programme, so accented texts look and export the same everywhere.
void CarregarFontes() {
  // call_once registers the embedded fonts only once, however many times Fonte is called and from
  // whichever thread.
  static std::once_flag feito;
  std::call_once(feito, [] {
    QFontDatabase::addApplicationFont(QStringLiteral(":/relatorios/DejaVuSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/relatorios/DejaVuSans-Bold.ttf"));
  });
}

} // namespace

QStringList TPaginaRelatorio::Textos() const {
  QStringList r;
  for (const TItemRelatorio& i : itens)
    if (i.tipo == TItemRelatorio::Texto) r << i.texto;
  return r;
}

TRelatorio::TRelatorio(const QPageSize& tamanho, QPageLayout::Orientation orientacao)
    : FTamanho(tamanho), FOrientacao(orientacao) {}

TRelatorio::~TRelatorio() = default;

QString TRelatorio::TituloJanela() const {
  // A title of only blanks gives "Relatório"; any other title is returned untrimmed.
  return Titulo.trimmed().isEmpty() ? QStringLiteral("Relatório") : Titulo;
}

// With zero margins, item coordinates start at the page's physical corner.
QPageLayout TRelatorio::LayoutPagina() const { return QPageLayout(FTamanho, FOrientacao, QMarginsF(0, 0, 0, 0)); }

QSizeF TRelatorio::TamanhoPagina() const {
  // A4 is 210 × 297 mm, so landscape A4 becomes 297 × 210 mm, that is 2970 × 2100 units.
  const QSizeF mm = FTamanho.size(QPageSize::Millimeter);
  const QSizeF s = FOrientacao == QPageLayout::Landscape ? mm.transposed() : mm;
  return s * UnidadesPorMm;
}

void TRelatorio::Preparar() {
  // The pages are cleared first so that a second Preparar does not append to the first run.
  FPaginas.clear();
  Montar();
  // A report that draws nothing still gets one blank page, so the preview, the PDF and PaginaAtual
  // always have a page 0.
  if (FPaginas.empty()) NovaPagina();
  Concluir();
}

void TRelatorio::NovaPagina() { FPaginas.emplace_back(); }

QFont TRelatorio::Fonte(double pontos, bool negrito) {
  CarregarFontes();
  QFont f(QStringLiteral("DejaVu Sans"));
  // Points become millimetres and then units: 8 pt = 8 × 25.4 / 72 ≈ 2.82 mm, which is 28 units,
  // with a minimum of 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pontos * 25.4 / 72.0 * UnidadesPorMm))));
  f.setBold(negrito);
  // With hinting and kerning off, the advances measured here do not depend on the grid of the
  // output device.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

QImage TRelatorio::Logo() { return QImage(QStringLiteral(":/relatorios/logo.png")); }

double TRelatorio::AlturaLinha(const QFont& fonte) { return QFontMetricsF(fonte).height(); }

double TRelatorio::LarguraTexto(const QString& texto, const QFont& fonte) {
  return QFontMetricsF(fonte).horizontalAdvance(texto);
}

QStringList TRelatorio::QuebrarLinhas(const QString& texto, const QFont& fonte, double largura) {
  const QFontMetricsF m(fonte);
  QStringList linhas;
  // Each "\n" starts a new paragraph. An empty paragraph still adds one empty line, so "" gives
  // one line.
  for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
    QString linha;
    const QStringList palavras = paragrafo.split(QLatin1Char(' '));
    for (qsizetype k = 0; k < palavras.size(); ++k) {
      QString palavra = palavras[k];
      const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
      // Words are added while the trial line fits. Words are split on single spaces, so runs of
      // spaces are kept in the line.
      if (m.horizontalAdvance(tentativa) <= largura) {
        linha = tentativa;
        continue;
      }
      if (!linha.isEmpty()) linhas << linha;
      linha.clear();
      // A word wider than the column is cut where it no longer fits.
      while (m.horizontalAdvance(palavra) > largura && palavra.size() > 1) {
        qsizetype n = 1;
        while (n < palavra.size() && m.horizontalAdvance(palavra.left(n + 1)) <= largura) ++n;
        linhas << palavra.left(n);
        palavra = palavra.mid(n);
      }
      linha = palavra;
    }
    linhas << linha;
  }
  return linhas;
}

int TRelatorio::Texto(const QRectF& area, const QString& texto, const QFont& fonte, int alinhamento) {
  TItemRelatorio i;
  i.tipo = TItemRelatorio::Texto;
  i.area = area;
  i.texto = texto;
  i.fonte = fonte;
  i.alinhamento = alinhamento;
  PaginaAtual().itens.push_back(std::move(i));
  // The index lets the report find this item again through Pagina() once every page is known.
  return static_cast<int>(PaginaAtual().itens.size()) - 1;
}

double TRelatorio::TextoQuebrado(double x, double y, double largura, const QString& texto, const QFont& fonte,
                                 int alinhamento) {
  const double h = AlturaLinha(fonte);
  const QStringList linhas = QuebrarLinhas(texto, fonte, largura);
  // Empty lines are not drawn but still count in the height returned, lines × h.
  for (qsizetype k = 0; k < linhas.size(); ++k)
    if (!linhas[k].isEmpty()) Texto(QRectF(x, y + k * h, largura, h), linhas[k], fonte, alinhamento | Qt::AlignVCenter);
  return h * static_cast<double>(linhas.size());
}

void TRelatorio::Linha(double x1, double y1, double x2, double y2, double espessura) {
  TItemRelatorio i;
  i.tipo = TItemRelatorio::Linha;
  // The two end points are stored as the rectangle's corners in the order given. Replay draws from
  // topLeft to bottomRight, so the direction of the line is kept.
  i.area = QRectF(QPointF(x1, y1), QPointF(x2, y2));
  i.espessura = espessura;
  PaginaAtual().itens.push_back(std::move(i));
}

void TRelatorio::Retangulo(const QRectF& area, bool preenchido, double espessura, const QColor& cor) {
  TItemRelatorio i;
  i.tipo = TItemRelatorio::Retangulo;
  i.area = area;
  i.preenchido = preenchido;
  i.espessura = espessura;
  i.cor = cor;
  PaginaAtual().itens.push_back(std::move(i));
}

void TRelatorio::Imagem(const QRectF& area, const QImage& imagem) {
  TItemRelatorio i;
  i.tipo = TItemRelatorio::Imagem;
  i.area = area;
  i.imagem = imagem;
  PaginaAtual().itens.push_back(std::move(i));
}

void TRelatorio::DesenharPagina(QPainter& p, int indice, double escala) const {
  // An index out of range draws nothing, so ImagemPagina then gives a blank white page.
  if (indice < 0 || indice >= QuantidadePaginas()) return;
  p.save();
  // The scale maps units to device pixels. save and restore leave the painter as it was for the
  // next page.
  p.scale(escala, escala);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const TItemRelatorio& i : FPaginas[static_cast<size_t>(indice)].itens) {
    switch (i.tipo) {
    case TItemRelatorio::Texto:
      p.setPen(i.cor);
      p.setFont(i.fonte);
      // The text stays on one unclipped line and is never wrapped again, so a long text may run
      // outside its area.
      p.drawText(i.area, i.alinhamento | Qt::TextSingleLine | Qt::TextDontClip, i.texto);
      break;
    case TItemRelatorio::Linha:
      p.setPen(QPen(i.cor, i.espessura));
      p.drawLine(i.area.topLeft(), i.area.bottomRight());
      break;
    case TItemRelatorio::Retangulo:
      p.setPen(i.espessura > 0 ? QPen(i.cor, i.espessura) : QPen(Qt::NoPen));
      p.setBrush(i.preenchido ? QBrush(i.cor) : QBrush(Qt::NoBrush));
      p.drawRect(i.area);
      p.setBrush(Qt::NoBrush);
      break;
    case TItemRelatorio::Imagem: p.drawImage(i.area, i.imagem); break;
    }
  }
  p.restore();
}

QImage TRelatorio::ImagemPagina(int indice, double escala) const {
  // At scale 0.5, landscape A4 becomes 1485 × 1050 pixels. Both sides round up and are at least 1.
  const QSizeF s = TamanhoPagina() * escala;
  QImage img(std::max(1, static_cast<int>(std::ceil(s.width()))), std::max(1, static_cast<int>(std::ceil(s.height()))),
             QImage::Format_RGB32);
  // The image is filled white first, since a new RGB32 image holds no defined pixels.
  img.fill(Qt::white);
  QPainter p(&img);
  DesenharPagina(p, indice, escala);
  return img;
}

bool TRelatorio::GravarPdf(QIODevice& dispositivo) const {
  QPdfWriter pdf(&dispositivo);
  pdf.setTitle(TituloJanela());
  pdf.setCreator(TituloAplicacao);
  pdf.setPageLayout(LayoutPagina());
  // One device pixel per tenth of a millimetre: the items are drawn at scale 1.
  pdf.setResolution(static_cast<int>(std::lround(25.4 * UnidadesPorMm)));
  QPainter p;
  if (!p.begin(&pdf)) return false;
  for (int i = 0; i < QuantidadePaginas(); ++i) {
    // Each page after the first needs newPage. A failure there stops the write and answers false.
    if (i > 0 && !pdf.newPage()) return false;
    DesenharPagina(p, i, 1.0);
  }
  return p.end();
}

bool TRelatorio::GravarPdf(const QString& arquivo, QString* erro) const {
  QSaveFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) {
    if (erro) *erro = f.errorString();
    return false;
  }
  if (!GravarPdf(f)) {
    // cancelWriting discards the temporary file, so an existing PDF stays as it was. The writer
    // gives no reason, so a fixed text goes to erro.
    f.cancelWriting();
    if (erro) *erro = QStringLiteral("Falha ao gerar o PDF");
    return false;
  }
  if (!f.commit()) {
    if (erro) *erro = f.errorString();
    return false;
  }
  return true;
}

void TRelatorio::Visualizar() {
  // Both events are optional and run only when set.
  if (AntesVisualizar) AntesVisualizar();
  ApresentadorAtual().MostrarRelatorio(*this);
  if (AposVisualizar) AposVisualizar();
}
