#pragma once
// One process at a time on a programme folder. The embedded engine lets one process open a
// database file, and a second one would only get a database error; the lock says plainly who
// holds the folder. It is a lock file in the folder that records the holder's process id; a
// lock left by a process that died is taken over. A database on a server ("host:/path" in
// BD_CAMINHO) takes no lock: many clients attach to it at once.
//
// A lock file whose holder cannot be read (empty or garbled: what a power loss right after its
// creation leaves) or whose process is gone is stale and taken over.
//
// The holder of a GUI also listens on a local socket named after the folder, so that a second
// start on the folder can ask it to bring its window to the front instead.
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;

class TTravaPasta {
public:
  enum TResultado {
    Obtida,     // this process holds the folder
    Dispensada, // no lock needed: the database is on a server, or the folder has no QELM.ini
    Ocupada,    // another living process holds it (PidDono)
    Falhou      // the lock file cannot be written (a read-only folder): going on without it
  };

  explicit TTravaPasta(const QString& pasta);
  ~TTravaPasta();
  TTravaPasta(const TTravaPasta&) = delete;
  TTravaPasta& operator=(const TTravaPasta&) = delete;

  // Takes the lock, waiting up to the given milliseconds for the folder to be free (a signal
  // ends the wait).
  TResultado Obter(int esperaMs = 0);
  // The process id recorded by the holder (after Ocupada; 0 when unknown).
  qint64 PidDono() const { return FPidDono; }
  QString Pasta() const { return FPasta; }
  // Name of the lock file in the folder.
  static QString NomeArquivo();

  // Whether the folder's configuration names a database on a server.
  static bool BancoEmServidor(const QString& pasta);

  // Listens for the requests of a second start; the callback runs in the event loop.
  bool Escutar(std::function<void()> aoPedirJanela);
  // The local socket's name for a folder.
  static QString NomeCanal(const QString& pasta);
  // Asks the process holding the folder to bring its window to the front; answers whether it
  // confirmed within the time.
  static bool PedirJanela(const QString& pasta, int esperaMs = 3000);

  // Full path of the folder's lock file.
  QString CaminhoTrava() const;

private:
  // Removes a lock file no living process holds: one whose holder cannot be read (empty, garbled,
  // a directory) once it is more than a moment old, or whose process on this machine is gone.
  bool RemoverTravaAbandonada();
  QString FPasta;
  std::unique_ptr<QLockFile> FTrava;
  std::unique_ptr<QLocalServer> FServidor;
  qint64 FPidDono = 0;
};
