/*
 * Presents the registration tree to Qt views as a one-column item model and draws its node icons.
 * A model index carries the node identity as its internal id, and every query asks the tree for
 * children, parent, row or record, so the model keeps no copy of the nodes. As the tree's observer
 * it turns the tree's before/after calls around rebuilds, insertions, removals and re-sorts into
 * Qt's reset, row and layout signals. Icons are painted on a 16-unit grid at several sizes and
 * cached by image number.
 */
#include "unModeloArvore.h"
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Pictures drawn on a 16-unit grid at any size: a building for the party and the companies, a
// person for the links, a note for a pending change; the colour says the movement state
// (grey out, green taking part, blue closed, brown guide processed).
void DesenharPredio(QPainter& p, const QColor& cor, bool estrela) {
  // Main block 8 units wide with a lower annex on its right; six windows in a 2 by 3 grid at steps
  // of 3.5 across and 3 down.
  p.setPen(QPen(cor.darker(160), 0.8));
  p.setBrush(cor);
  p.drawRect(QRectF(2.5, 4.5, 8, 10.5));
  p.setBrush(cor.lighter(130));
  p.drawRect(QRectF(10.5, 8.5, 4, 6.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) p.drawRect(QRectF(4 + x * 3.5, 6 + y * 3, 1.8, 1.8));
  // Ten points alternate between outer and inner radius to form a five-pointed star in the
  // top-right corner; only image 0 asks for it.
  if (estrela) {
    QPainterPath s;
    s.moveTo(12.5, 0.5);
    s.lineTo(13.6, 3.3);
    s.lineTo(16, 3.4);
    s.lineTo(14.1, 5.1);
    s.lineTo(14.8, 7.8);
    s.lineTo(12.5, 6.3);
    s.lineTo(10.2, 7.8);
    s.lineTo(10.9, 5.1);
    s.lineTo(9, 3.4);
    s.lineTo(11.4, 3.3);
    s.closeSubpath();
    p.setBrush(QColor(240, 190, 20));
    p.setPen(QPen(QColor(150, 100, 0), 0.5));
    p.drawPath(s);
  }
}

void DesenharPessoa(QPainter& p, const QColor& cor) {
  p.setPen(QPen(cor.darker(170), 0.8));
  p.setBrush(cor.lighter(120));
  p.drawEllipse(QRectF(5, 1.5, 6, 6));
  p.setBrush(cor);
  QPainterPath corpo;
  corpo.moveTo(2.5, 15);
  // With both control points at height 9, the curve rises from the baseline at 15 into rounded
  // shoulders; closing the path returns along the baseline.
  corpo.cubicTo(2.5, 9, 13.5, 9, 13.5, 15);
  corpo.closeSubpath();
  p.drawPath(corpo);
}

void DesenharMarca(QPainter& p, const QColor& cor) {
  // The check is stroked twice, a wider white stroke first, so the coloured stroke stays visible
  // over the building or person beneath it.
  p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath v;
  v.moveTo(9, 11.5);
  v.lineTo(11.3, 14);
  v.lineTo(15.2, 8.8);
  p.drawPath(v);
  p.setPen(QPen(cor, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(v);
}

// A small ruled note in the lower right, drawn over the person for image 25.
void DesenharGuia(QPainter& p) {
  p.setPen(QPen(QColor(90, 60, 20), 0.7));
  p.setBrush(QColor(255, 250, 225));
  p.drawRect(QRectF(9, 7.5, 6.5, 8));
  p.setPen(QPen(QColor(90, 60, 20), 0.6));
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(10.3, 9.5 + i * 2), QPointF(14.2, 9.5 + i * 2));
}

// A ruled yellow note crossed by a red diagonal stroke, the picture for a pending change (image
// 16).
void DesenharAlteracao(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 0), 0.8));
  p.setBrush(QColor(255, 225, 90));
  p.drawRect(QRectF(2.5, 1.5, 10, 13));
  p.setPen(QPen(QColor(120, 90, 0), 0.7));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4.5, 4.5 + i * 2.5), QPointF(10.5, 4.5 + i * 2.5));
  p.setPen(QPen(QColor(200, 40, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 6), QPointF(8.5, 13.5));
}

QImage DesenharImagem(int indice, int lado) {
  // A transparent fill keeps uncovered areas see-through; the scale maps the 16-unit grid onto
  // lado pixels, e.g. 48 / 16 = 3 at 48 pixels.
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(lado / 16.0, lado / 16.0);
  const QColor cinza(150, 150, 150), verde(60, 160, 70), azul(60, 110, 200), marrom(170, 120, 60);
  // Cases follow the numbers the tree stores: 0 root, 1, 9 and 24 from ImagemEmpresa, 3, 11, 23
  // and 25 from ImagemVinculo, 16 a change; any other number gives a blank picture.
  switch (indice) {
  case 0: DesenharPredio(p, QColor(200, 90, 60), true); break;
  case 1: DesenharPredio(p, cinza, false); break;
  case 9: DesenharPredio(p, verde, false); break;
  case 24: DesenharPredio(p, azul, false); DesenharMarca(p, QColor(20, 60, 150)); break;
  case 3: DesenharPessoa(p, cinza); break;
  case 11: DesenharPessoa(p, verde); break;
  case 23: DesenharPessoa(p, azul); DesenharMarca(p, QColor(20, 60, 150)); break;
  case 25: DesenharPessoa(p, marrom); DesenharGuia(p); break;
  case 16: DesenharAlteracao(p); break;
  default: break;
  }
  return img;
}

} // namespace

QIcon TModeloArvore::Imagem(int indice) {
  // Filled on the first request for each image number; later requests reuse the stored icon.
  static QHash<int, QIcon> cache;
  // Pixmaps need a QGuiApplication, so without one an empty icon is returned and nothing is
  // cached.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QIcon();
  auto it = cache.find(indice);
  if (it != cache.end()) return *it;
  QIcon icone;
  // Four sizes let a view pick a sharp pixmap at its own icon size.
  for (int lado : {16, 24, 32, 48}) icone.addPixmap(QPixmap::fromImage(DesenharImagem(indice, lado)));
  cache.insert(indice, icone);
  return icone;
}

TModeloArvore::TModeloArvore(TArvore& arvore, QObject* pai) : QAbstractItemModel(pai), FArvore(arvore) {
  // The tree holds a single observer pointer; the destructor clears it so the tree never calls a
  // destroyed model.
  FArvore.DefinirObservador(this);
}

TModeloArvore::~TModeloArvore() { FArvore.DefinirObservador(nullptr); }

QModelIndex TModeloArvore::index(int linha, int coluna, const QModelIndex& pai) const {
  // Only column 0 exists; an out-of-range row makes Filho answer 0, which becomes an invalid
  // index.
  if (coluna != 0 || linha < 0) return QModelIndex();
  if (pai.isValid() && pai.column() != 0) return QModelIndex();
  const TIdNo id = FArvore.Filho(IdDe(pai), linha);
  return id ? createIndex(linha, 0, static_cast<quintptr>(id)) : QModelIndex();
}

QModelIndex TModeloArvore::parent(const QModelIndex& filho) const {
  if (!filho.isValid()) return QModelIndex();
  const TIdNo pai = FArvore.Pai(IdDe(filho));
  if (!pai) return QModelIndex();
  // The parent's row is its place among its own parent's children; -1 for an unknown node gives an
  // invalid index.
  const int linha = FArvore.Linha(pai);
  return linha < 0 ? QModelIndex() : createIndex(linha, 0, static_cast<quintptr>(pai));
}

int TModeloArvore::rowCount(const QModelIndex& pai) const {
  if (pai.isValid() && pai.column() != 0) return 0;
  return FArvore.QuantidadeFilhos(IdDe(pai));
}

int TModeloArvore::columnCount(const QModelIndex&) const { return 1; }

bool TModeloArvore::hasChildren(const QModelIndex& pai) const { return rowCount(pai) > 0; }

Qt::ItemFlags TModeloArvore::flags(const QModelIndex& indice) const {
  if (!indice.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TModeloArvore::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid()) return QVariant();
  TRecArvore r;
  // A node no longer in the tree gives an empty value for every role.
  if (!FArvore.Registro(IdDe(indice), r)) return QVariant();
  switch (papel) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole: return r.Texto;
  case Qt::DecorationRole: {
    const QIcon icone = Imagem(r.Imagem);
    // An empty QVariant, rather than a null icon, leaves the row without decoration.
    return icone.isNull() ? QVariant() : QVariant(icone);
  }
  case PapelIdNo: return QVariant::fromValue<qulonglong>(r.IdNo);
  case PapelImagem: return r.Imagem;
  case PapelNivel: return r.Nivel;
  case PapelTipoNo: return r.TipoNo;
  default: return QVariant();
  }
}

QModelIndex TModeloArvore::IndiceDe(TIdNo no) const {
  if (!no) return QModelIndex();
  const int linha = FArvore.Linha(no);
  return linha < 0 ? QModelIndex() : createIndex(linha, 0, static_cast<quintptr>(no));
}

void TModeloArvore::AntesRecarregar() { beginResetModel(); }
void TModeloArvore::DepoisRecarregar() { endResetModel(); }
// The tree calls this before the node exists, with the row it will take, as Qt needs new rows
// announced in advance.
void TModeloArvore::AntesInserir(TIdNo pai, int linha) { beginInsertRows(IndiceDe(pai), linha, linha); }
void TModeloArvore::DepoisInserir() { endInsertRows(); }
void TModeloArvore::AntesRemover(TIdNo pai, int linha) { beginRemoveRows(IndiceDe(pai), linha, linha); }
void TModeloArvore::DepoisRemover() { endRemoveRows(); }

void TModeloArvore::AntesReordenar() {
  // Each persistent index is saved with its node identity so that, after the re-sort, it can be
  // moved to that node's new row and selections follow their node.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  FPersistentes.clear();
  FIdsPersistentes.clear();
  for (const QModelIndex& i : persistentIndexList()) {
    FPersistentes << QPersistentModelIndex(i);
    FIdsPersistentes.push_back(IdDe(i));
  }
}

void TModeloArvore::DepoisReordenar() {
  // IndiceDe gives an invalid index for a node that is no longer found, which drops that
  // persistent index.
  for (int i = 0; i < FPersistentes.size(); ++i) changePersistentIndex(FPersistentes[i], IndiceDe(FIdsPersistentes[static_cast<size_t>(i)]));
  FPersistentes.clear();
  FIdsPersistentes.clear();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TModeloArvore::NoAlterado(TIdNo no) {
  // A notice can arrive after its node was removed; the index is then invalid and no signal goes
  // out.
  const QModelIndex i = IndiceDe(no);
  if (i.isValid()) emit dataChanged(i, i);
}
