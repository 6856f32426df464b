#include "uTMaskEdicao.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

QString SoDigitos(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
  return r;
}

// The places of the mask that take input, in display positions. Escaped characters ("\\")
// and the case switches ("<", ">", "!") are not places.
QList<bool> LugaresEditaveis(const QString& mascara) {
  static const QString entrada = QStringLiteral("AaNnXx90Dd#HhBb");
  QList<bool> lugares;
  const QString m = mascara.section(QLatin1Char(';'), 0, 0);
  for (qsizetype i = 0; i < m.size(); ++i) {
    const QChar c = m[i];
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      lugares << false;
      continue;
    }
    lugares << entrada.contains(c);
  }
  return lugares;
}

QChar CaractereVazio(const QString& mascara) {
  const int p = mascara.lastIndexOf(QLatin1Char(';'));
  return p >= 0 && p + 1 < mascara.size() ? mascara[p + 1] : QLatin1Char(' ');
}

} // namespace

TMaskEdicao::TMaskEdicao(QWidget* pai) : QLineEdit(pai) {}

QString TMaskEdicao::Digitos() const { return SoDigitos(text()); }

void TMaskEdicao::DefinirDigitos(const QString& texto) { setText(inputMask().isEmpty() ? texto : SoDigitos(texto)); }

int TMaskEdicao::PrimeiraPosicaoVazia() const {
  const QString mascara = inputMask();
  if (mascara.isEmpty()) return static_cast<int>(text().size());
  const QList<bool> lugares = LugaresEditaveis(mascara);
  const QString exibido = displayText();
  const QChar vazio = CaractereVazio(mascara);
  for (qsizetype i = 0; i < lugares.size() && i < exibido.size(); ++i)
    if (lugares[i] && exibido[i] == vazio) return static_cast<int>(i);
  return static_cast<int>(exibido.size());
}

void TMaskEdicao::CursorNoVazio() {
  if (inputMask().isEmpty() || hasSelectedText()) return;
  const int vazio = PrimeiraPosicaoVazia();
  if (cursorPosition() > vazio) setCursorPosition(vazio);
}

void TMaskEdicao::focusInEvent(QFocusEvent* evento) {
  QLineEdit::focusInEvent(evento);
  // A mouse click places the cursor itself (mousePressEvent).
  if (evento->reason() != Qt::MouseFocusReason) CursorNoVazio();
}

void TMaskEdicao::mousePressEvent(QMouseEvent* evento) {
  QLineEdit::mousePressEvent(evento);
  if (evento->button() == Qt::LeftButton) CursorNoVazio();
}

void TMaskEdicao::mouseReleaseEvent(QMouseEvent* evento) {
  QLineEdit::mouseReleaseEvent(evento);
  if (evento->button() == Qt::LeftButton) CursorNoVazio();
}

void TMaskEdicao::keyPressEvent(QKeyEvent* evento) {
  if (!inputMask().isEmpty() && evento->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) Colar();
    evento->accept();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

void TMaskEdicao::contextMenuEvent(QContextMenuEvent* evento) {
  QMenu* menu = createStandardContextMenu();
  if (!inputMask().isEmpty()) {
    if (QAction* colar = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      disconnect(colar, &QAction::triggered, nullptr, nullptr);
      connect(colar, &QAction::triggered, this, &TMaskEdicao::Colar);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(evento->globalPos());
}

void TMaskEdicao::Colar() {
  if (inputMask().isEmpty()) {
    paste();
    return;
  }
  const QString digitos = SoDigitos(QGuiApplication::clipboard()->text());
  if (digitos.isEmpty()) return;
  // An empty or wholly selected field takes the pasted number from its first place.
  const bool tudo = hasSelectedText() && selectionStart() == 0 && selectionLength() >= displayText().size();
  if (tudo || Digitos().isEmpty()) selectAll();
  insert(digitos);
}
