// libFuzzer target: bytes -> lines -> the payroll file's three validation
// passes (fuzz/entradaFolha.h). The rules' reference lookups run on a copy of the test
// database (VORN_FUZZ_BANCO, default the one of the build) in a temporary folder, inside a
// transaction rolled back after every input.
//
//   build-fuzz/fuzz/fuzz_folha fuzz/corpus_folha -max_len=20000
#include "entradaFolha.h"
#include "bancoFuzz.h"
#include <QCoreApplication>

// The Firebird client library keeps some allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfbclient.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  AbrirBancoFuzz(VORN_BANCO_FUZZ);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  ExaminarFolha(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
  return 0;
}
