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

// The start-up sequence of the GUI; answers the process exit code.
int ExecutarPrograma(TAplicacao& app);
