#pragma once
// Ending on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed terminal).
// The signals are blocked in every thread and taken by one thread of ours, which only notes
// the signal and writes its number to a pipe; the programme ends from its own code: the GUI
// leaves its event loops through a notifier on the pipe, the CLI's job unwinds at its next
// statement on the database. Either way the open work is rolled back and the database
// detached before the process exits with 128 + the signal.
//
// The embedded database engine installs handlers of its own for SIGINT and SIGTERM when it is
// first attached (they start its shutdown and leave the process running), and a signal taken
// by a handler while the engine's threads wait leaves its detach spinning. So Instalar runs
// first thing in main, before any thread exists: every later thread inherits the blocked
// signals. A handler of ours also notes a signal that reaches a thread started earlier;
// AbrirBanco applies it again over the engine's.
#include "unExcecoes.h"

namespace Sinais {

// Blocks the signals and starts the thread that takes them (first call), and applies our
// handlers (again).
void Instalar();
bool Instalados();
// Restores the default handlers and forgets a received signal (the signals stay blocked).
void Desinstalar();

// A child process inherits the blocked signals across exec: a process started from the
// programme must unblock them (QProcess::setChildProcessModifier(Sinais::DesbloquearNoFilho));
// a plain fork() does it by itself (pthread_atfork).
void DesbloquearNoFilho();

// The signal received since the handlers were installed, 0 while none.
int Recebido();
// Read end of the pipe: readable once a signal arrived (one byte, the signal number, per signal).
int DescritorLeitura();
// Empties the pipe (after the notifier fired).
void Consumir();

// With true, every statement on the database raises EInterrompido once a signal arrived:
// the job unwinds through its transaction scopes.
void InterromperBanco(bool sim);
// Raises EInterrompido when a signal arrived and InterromperBanco is on.
void VerificarInterrupcao();

// Waits up to the given milliseconds, or until a signal arrives; answers false on a signal.
bool Aguardar(int milissegundos);

// A hold for the tests: when the environment variable VORN_TESTE_PAUSA names this point, says
// "pausa: <ponto>" on stderr and waits for a signal (60 s at most), then VerificarInterrupcao.
void PausaDeTeste(const char* ponto);

} // namespace Sinais

// The work was interrupted by a signal.
class EInterrompido : public EVorn {
public:
  explicit EInterrompido(int sinal);
  QString Classe() const override { return QStringLiteral("EInterrompido"); }
  int Sinal;
};
