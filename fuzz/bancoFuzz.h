#pragma once
// The database of a fuzz target: a copy of the test database (VORN_FUZZ_BANCO, default the one
// of the build) in a temporary folder, with the session opened on it. The rules' reference
// lookups and whatever a target stores run there, inside transactions the entry points roll back.
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QCoreApplication>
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

// The libFuzzer entry points of a target: the database opened once, then every input handed to
// the entry function as bytes. The Firebird client library keeps some allocations until the
// process ends, which the leak checker is told.
#define VORN_ALVO_FUZZ(examinar)                                                                 \
  extern "C" const char* __lsan_default_suppressions() { return "leak:libfbclient.so\n"; }      \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                                  \
    static QCoreApplication app(*argc, *argv);                                                    \
    AbrirBancoFuzz(VORN_BANCO_FUZZ);                                                              \
    return 0;                                                                                     \
  }                                                                                               \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {                   \
    examinar(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));  \
    return 0;                                                                                     \
  }
