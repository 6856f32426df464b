#include "uJanelas.h"
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

int LarguraTitulo(const QWidget* janela) {
  QString titulo = janela->windowTitle();
  const QString programa = QGuiApplication::applicationDisplayName();
  if (!programa.isEmpty() && !titulo.contains(programa)) titulo += QStringLiteral(" — ") + programa;
  // Title bars draw in a bold face; the icon and three buttons take about six title heights.
  QFont fonte = QApplication::font();
  fonte.setBold(true);
  const QFontMetrics m(fonte);
  return m.horizontalAdvance(titulo) + 6 * m.height() + 2 * janela->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void AlargarParaTitulo(QWidget* janela) {
  const int largura = LarguraTitulo(janela);
  if (janela->maximumWidth() < largura) janela->setMaximumWidth(largura);
  if (janela->minimumWidth() < largura) janela->setMinimumWidth(largura);
}

void CaberNaTela(QWidget* janela) {
  const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  if (!tela) return;
  const QRect livre = tela->availableGeometry();
  // Room for the frame the window manager adds around the window.
  const QSize moldura = janela->frameGeometry().size() - janela->geometry().size();
  const QSize cabe = (livre.size() - moldura).boundedTo(janela->size());
  if (cabe != janela->size()) janela->resize(cabe);
  QRect g = janela->frameGeometry();
  if (!livre.contains(g)) {
    g.moveLeft(std::clamp(g.left(), livre.left(), std::max(livre.left(), livre.right() - g.width() + 1)));
    g.moveTop(std::clamp(g.top(), livre.top(), std::max(livre.top(), livre.bottom() - g.height() + 1)));
    janela->move(g.topLeft());
  }
}
