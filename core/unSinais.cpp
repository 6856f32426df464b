/*
 * Turns SIGTERM, SIGINT and SIGHUP into a noted signal number plus one byte on a non-blocking
 * pipe, so the programme can stop from its own code. Instalar blocks the signals, starts a
 * detached thread that takes them with sigwait, and applies a handler for threads started earlier;
 * both paths end in Anotar. Recebido, Aguardar and VerificarInterrupcao read the shared first
 * signal, while the pipe's read end wakes a poll or notifier and Consumir drains it.
 */
#include "unSinais.h"
#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

volatile sig_atomic_t sinalRecebido = 0;
int tubo[2] = {-1, -1};
bool instalados = false;
bool interromperBanco = false;
constexpr int SinaisTratados[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t Conjunto() {
  sigset_t c;
  sigemptyset(&c);
  for (int s : SinaisTratados) sigaddset(&c, s);
  return c;
}

void Anotar(int sinal) {
  // Only the first signal is kept: a SIGINT after a SIGTERM still writes its byte, but Recebido
  // stays SIGTERM.
  if (sinalRecebido == 0) sinalRecebido = sinal;
  const unsigned char byte = static_cast<unsigned char>(sinal);
  // On a full pipe the write fails at once; unread bytes already keep the read end readable.
  [[maybe_unused]] const ssize_t n = ::write(tubo[1], &byte, 1);
}

// For a thread that was started before the signals were blocked.
void Tratador(int sinal) {
  // write can change errno, which the interrupted code must find unchanged.
  const int erro = errno;
  Anotar(sinal);
  errno = erro;
}

// The signals stay blocked in every thread (the engine's too, which are started later and
// inherit the mask), so no system call of the engine is ever interrupted by them; this thread
// alone takes them, synchronously.
void Vigiar() {
  const sigset_t conjunto = Conjunto();
  for (;;) {
    int sinal = 0;
    if (::sigwait(&conjunto, &sinal) == 0) Anotar(sinal);
  }
}

} // namespace

EInterrompido::EInterrompido(int sinal)
    : EVorn(QStringLiteral("Interrompido pelo sinal %1 (%2).").arg(sinal).arg(QString::fromLocal8Bit(strsignal(sinal)))),
      Sinal(sinal) {}

namespace Sinais {

void Instalar() {
  if (tubo[0] < 0) {
    // On failure no thread is started; Anotar's write on -1 then fails, but the flag is still set.
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
      tubo[0] = tubo[1] = -1;
      return;
    }
    // Blocked before the thread starts, so the thread inherits the mask that sigwait requires.
    const sigset_t conjunto = Conjunto();
    ::pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
    ::pthread_atfork(nullptr, nullptr, DesbloquearNoFilho);
    std::thread(Vigiar).detach();
  }
  struct sigaction acao {};
  acao.sa_handler = Tratador;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  for (int s : SinaisTratados) ::sigaction(s, &acao, nullptr);
  instalados = true;
}

bool Instalados() { return instalados; }

void DesbloquearNoFilho() {
  const sigset_t conjunto = Conjunto();
  ::pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
}

void Desinstalar() {
  struct sigaction acao {};
  acao.sa_handler = SIG_DFL;
  sigemptyset(&acao.sa_mask);
  for (int s : SinaisTratados) ::sigaction(s, &acao, nullptr);
  instalados = false;
  interromperBanco = false;
  // Drops the bytes of earlier signals so a later notifier does not fire for them.
  Consumir();
  sinalRecebido = 0;
}

int Recebido() { return sinalRecebido; }

int DescritorLeitura() { return tubo[0]; }

void Consumir() {
  if (tubo[0] < 0) return;
  unsigned char lixo[64];
  // The non-blocking read fails once the pipe is empty, which ends the loop.
  while (::read(tubo[0], lixo, sizeof lixo) > 0) {
  }
}

void InterromperBanco(bool sim) { interromperBanco = sim; }

void VerificarInterrupcao() {
  if (interromperBanco && sinalRecebido != 0) throw EInterrompido(sinalRecebido);
}

bool Aguardar(int milissegundos) {
  if (sinalRecebido != 0) return false;
  if (tubo[0] < 0) {
    ::usleep(static_cast<useconds_t>(milissegundos) * 1000);
    return sinalRecebido == 0;
  }
  pollfd p{tubo[0], POLLIN, 0};
  ::poll(&p, 1, milissegundos);
  return sinalRecebido == 0;
}

void PausaDeTeste(const char* ponto) {
  if (qgetenv("VORN_TESTE_PAUSA") != ponto) return;
  std::fprintf(stderr, "pausa: %s\n", ponto);
  std::fflush(stderr);
  // 600 rounds of 100 ms cap the hold at 60 s.
  for (int i = 0; i < 600 && Aguardar(100); ++i) {
  }
  VerificarInterrupcao();
}

} // namespace Sinais
