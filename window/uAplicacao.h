#pragma once
#include <QApplication>

// The GUI application: every error no code handled ends in TratarExcecao, and the event
// loop goes on.
class TAplicacao : public QApplication {
  Q_OBJECT
public:
  TAplicacao(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
};

// Shows the programme's window (the open dialog, else the main window) in front of the others.
void TrazerJanelaParaFrente();

// The start-up sequence of the GUI; answers the process exit code (128 + the signal when a
// signal ended it).
int ExecutarPrograma(TAplicacao& app);
