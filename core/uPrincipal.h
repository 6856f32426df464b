#pragma once
#include <QMainWindow>

// Main window: the registration and movement trees and every command.
class TfrmPrincipal : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmPrincipal(QWidget* pai = nullptr);
  ~TfrmPrincipal() override;

protected:
  void closeEvent(QCloseEvent* evento) override;

private slots:
  void Sobre();
};
