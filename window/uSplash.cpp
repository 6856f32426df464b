/*
 * Frameless splash dialog of fixed size with a caption, a message line and a busy bar. Mensagem
 * replaces the message and handles pending events, so the new text paints even while the caller's
 * long task blocks the event loop.
 */
#include "uSplash.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* pai) : QDialog(pai, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("Carregando Dados ..."));
  auto* l = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("<h2>VORN Eletrônica</h2><p>Guia de Recolhimento Rescisório do FGTS</p>"), this);
  titulo->setAlignment(Qt::AlignCenter);
  l->addWidget(titulo);
  lblMensagemSplash = new QLabel(this);
  lblMensagemSplash->setObjectName(QStringLiteral("lblMensagemSplash"));
  l->addWidget(lblMensagemSplash);
  Progresso = new QProgressBar(this);
  // A range of 0 to 0 makes the bar an endless busy indicator with no percentage.
  Progresso->setRange(0, 0);
  l->addWidget(Progresso);
  setFixedSize(420, 180);
}

void TfrmSplash::Mensagem(const QString& texto) {
  lblMensagemSplash->setText(texto);
  // Without this the label would not repaint until control returns to the event loop.
  QApplication::processEvents();
}
