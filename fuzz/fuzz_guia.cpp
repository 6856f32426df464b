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
#include <cstddef>
#include <cstdint>

VORN_ALVO_FUZZ(ExaminarGuia)
