#pragma once
// The consignment-institution update window "Atualização Instituição Consignatária.": a status
// line and a progress bar that a 500 ms timer repaints from the update; it closes itself when
// the update has finished. Automatic run (silent, each time the main window opens): shown, never
// a message; nothing at all without a connection or without "confServer.txt". Manual run (the
// menu): hidden, hourglass cursor, every outcome shown ("0505", "0507", "0506", "0504", "0078").
#include "unInstituicoes.h"
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmImportInstConsig : public QDialog {
  Q_OBJECT
public:
  explicit TfrmImportInstConsig(QWidget* pai = nullptr);

  TAtualizacaoInstituicoes Atualizacao;
  QLabel* lblStatus = nullptr;
  QProgressBar* pbProgresso = nullptr;
  bool Terminado() const { return FTerminado; }

  // depois runs after a successful update (the selected node's frame again). The automatic run
  // returns at once and answers whether it started; the manual run answers whether it succeeded.
  static bool AtualizarInstituicoes(bool silencioso, QWidget* pai, std::function<void()> depois);

private:
  void Repintar();
  QTimer* FRepintar = nullptr;
  bool FTerminado = false;
};
