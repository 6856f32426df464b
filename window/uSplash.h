#pragma once
#include <QDialog>
class QLabel;
class QProgressBar;

// Shown while the main window builds itself.
class TfrmSplash : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSplash(QWidget* pai = nullptr);
  void Mensagem(const QString& texto);
  QLabel* lblMensagemSplash;
  QProgressBar* Progresso;
};
