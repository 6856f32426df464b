// libFuzzer target: bytes -> the index-package reader (archive within bounds, entry names,
// check codes, every data line through the INSERT parser) and, the same bytes, the
// institution-list parser. Nothing is run on a database.
//
//   build-fuzz/fuzz/fuzz_indices fuzz/corpus-indices -max_len=65536
#include "entradaIndices.h"
#include <QCoreApplication>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  ExaminarPacoteIndices(bytes);
  ExaminarListaInstituicoes(bytes);
  return 0;
}
