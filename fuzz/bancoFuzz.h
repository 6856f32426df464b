#pragma once
// The database of a fuzz target: a copy of the test database (VORN_FUZZ_BANCO, default the one
// of the build) in a temporary folder, with the session opened on it. The rules' reference
// lookups and whatever a target stores run there, inside transactions the entry points roll back.
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline void AbrirBancoFuzz(const char* bancoPadrao) {
  static QTemporaryDir pasta;
  QString origem = qEnvironmentVariable("VORN_FUZZ_BANCO");
  if (origem.isEmpty()) origem = QString::fromUtf8(bancoPadrao);
  const QString destino = QDir(pasta.path()).filePath(QStringLiteral("VORN.FDB"));
  if (!QFile::copy(origem, destino)) {
    qFatal("não foi possível copiar o banco %s", qPrintable(origem));
  }
  qputenv("FIREBIRD_LOCK", QDir(pasta.path()).filePath(QStringLiteral("lock")).toLocal8Bit());
  auto* sessao = new TIbxUtils();
  sessao->NomeBanco = destino;
  sessao->Senha = QStringLiteral("vantorlid");
  sessao->Conectar();
  Sessao = sessao;
}
