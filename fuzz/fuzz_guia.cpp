// libFuzzer target: bytes -> lines -> the processed-guide parser and its three validation
// passes (fuzz/entradaGuia.h). The rules' reference lookups run on a copy of the test
// database (VORN_FUZZ_BANCO, default the one of the build) in a temporary folder, inside a
// transaction rolled back after every input.
//
//   CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_guia
//   mkdir -p build-fuzz/corpus
//   build-fuzz/fuzz/fuzz_guia build-fuzz/corpus fuzz/corpus -max_len=20000
#include "entradaGuia.h"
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
  ExaminarGuia(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
  return 0;
}
