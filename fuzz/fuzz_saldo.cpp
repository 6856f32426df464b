// libFuzzer target: bytes -> lines -> the balance file's structure pass, totals walk and
// record walk (fuzz/entradaSaldo.h). The rules' lookups and the accounts stored run on a copy
// of the test database (VORN_FUZZ_BANCO, default the one of the build) in a temporary folder,
// inside a transaction rolled back after every input.
//
//   build-fuzz/fuzz/fuzz_saldo fuzz/corpus_saldo -max_len=20000
#include "entradaSaldo.h"
#include "bancoFuzz.h"
#include <cstddef>
#include <cstdint>

VORN_ALVO_FUZZ(ExaminarSaldo)
