// libFuzzer target: bytes -> lines -> the payroll file's three validation
// passes (fuzz/entradaFolha.h). The rules' reference lookups run on a copy of the test
// database (VORN_FUZZ_BANCO, default the one of the build) in a temporary folder, inside a
// transaction rolled back after every input.
//
//   build-fuzz/fuzz/fuzz_folha fuzz/corpus_folha -max_len=20000
#include "entradaFolha.h"
#include "bancoFuzz.h"
#include <cstddef>
#include <cstdint>

VORN_ALVO_FUZZ(ExaminarFolha)
