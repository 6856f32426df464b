#include "unTravaPasta.h"
#include "unFBUtils.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
const QByteArray PedidoJanela = "janela\n";
const QByteArray Confirmacao = "ok\n";
} // namespace

TTravaPasta::TTravaPasta(const QString& pasta) : FPasta(QDir(pasta).absolutePath()) {}

TTravaPasta::~TTravaPasta() {
  if (FServidor) FServidor->close();
  if (FTrava) FTrava->unlock();
}

QString TTravaPasta::NomeArquivo() { return QStringLiteral("vorn.lock"); }

QString TTravaPasta::CaminhoTrava() const { return QDir(FPasta).filePath(NomeArquivo()); }

bool TTravaPasta::BancoEmServidor(const QString& pasta) {
  TConfiguracao c;
  AplicarLinhasConfiguracao(CarregarLinhas(QDir(pasta).filePath(QStringLiteral("QELM.ini"))), c);
  return FB::EhCaminhoServidor(c.Banco);
}

TTravaPasta::TResultado TTravaPasta::Obter(int esperaMs) {
  FPidDono = 0;
  if (FTrava && FTrava->isLocked()) return Obtida;
  // Without QELM.ini nothing opens here: the folder is left untouched.
  if (!QFileInfo::exists(QDir(FPasta).filePath(QStringLiteral("QELM.ini"))) || BancoEmServidor(FPasta)) return Dispensada;
  FTrava = std::make_unique<QLockFile>(CaminhoTrava());
  // Only a dead holder makes the lock stale, never its age: a window stays open for days.
  FTrava->setStaleLockTime(0);
  int restante = esperaMs;
  for (;;) {
    if (FTrava->tryLock(0)) return Obtida;
    if (FTrava->error() != QLockFile::LockFailedError) return Falhou;
    if (RemoverTravaAbandonada()) continue;
    if (restante <= 0 || !Sinais::Aguardar(std::min(restante, 100))) break;
    restante -= 100;
  }
  qint64 pid = 0;
  QString maquina, aplicacao;
  if (FTrava->getLockInfo(&pid, &maquina, &aplicacao)) FPidDono = pid;
  return Ocupada;
}

bool TTravaPasta::RemoverTravaAbandonada() {
  const QString caminho = CaminhoTrava();
  const QFileInfo info(caminho);
  if (!info.exists() && !info.isSymLink()) return false;
  qint64 pid = 0;
  QString maquina, aplicacao;
  const bool legivel = info.isFile() && FTrava->getLockInfo(&pid, &maquina, &aplicacao) && pid > 0;
  if (legivel) {
    // A holder on another machine (a shared folder) cannot be looked at: its lock stands.
    if (!maquina.isEmpty() && maquina != QSysInfo::machineHostName()) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
  } else {
    // Empty, garbled or no file at all (what a power loss right after its creation leaves). A
    // holder writes its id at once after creating the file: only one older than a moment is left over.
    const QDateTime quando = info.lastModified();
    if (quando.isValid() && quando.secsTo(QDateTime::currentDateTime()) < 2) return false;
  }
  if (info.isDir() && !info.isSymLink()) return QDir(caminho).removeRecursively();
  return QFile::remove(caminho);
}

QString TTravaPasta::NomeCanal(const QString& pasta) {
  const QString caminho = QFileInfo(pasta).canonicalFilePath().isEmpty() ? QDir(pasta).absolutePath()
                                                                          : QFileInfo(pasta).canonicalFilePath();
  const QByteArray resumo = QCryptographicHash::hash(caminho.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("vorn-%1-%2").arg(::getuid()).arg(QString::fromLatin1(resumo));
}

bool TTravaPasta::Escutar(std::function<void()> aoPedirJanela) {
  if (!FTrava || !FTrava->isLocked()) return false;
  const QString nome = NomeCanal(FPasta);
  // A socket left by a holder that died; we hold the folder now.
  QLocalServer::removeServer(nome);
  FServidor = std::make_unique<QLocalServer>();
  FServidor->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServidor->listen(nome)) {
    FServidor.reset();
    return false;
  }
  QLocalServer* servidor = FServidor.get();
  QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor, aoPedirJanela] {
    while (QLocalSocket* s = servidor->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QLocalSocket::readyRead, s, [s, aoPedirJanela] {
        if (!s->canReadLine()) return;
        const QByteArray pedido = s->readLine();
        if (pedido == PedidoJanela && aoPedirJanela) aoPedirJanela();
        s->write(Confirmacao);
        s->flush();
        s->disconnectFromServer();
      });
    }
  });
  return true;
}

bool TTravaPasta::PedirJanela(const QString& pasta, int esperaMs) {
  QLocalSocket s;
  s.connectToServer(NomeCanal(pasta));
  if (!s.waitForConnected(esperaMs)) return false;
  s.write(PedidoJanela);
  if (!s.waitForBytesWritten(esperaMs)) return false;
  while (!s.canReadLine())
    if (!s.waitForReadyRead(esperaMs)) return false;
  return s.readLine() == Confirmacao;
}
