// libFuzzer target: bytes -> lines -> the balance file's structure pass, totals walk and
// record walk (fuzz/entradaSaldo.h). The rules' lookups and the accounts stored run on a copy
// of the test database (VORN_FUZZ_BANCO, default the one of the build) in a temporary folder,
// inside a transaction rolled back after every input.
//
//   build-fuzz/fuzz/fuzz_saldo fuzz/corpus_saldo -max_len=20000
#include "entradaSaldo.h"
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
  ExaminarSaldo(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
  return 0;
}
