#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test twice: in the ordinary build
# folder, then in a second folder built under AddressSanitizer and UndefinedBehaviorSanitizer
# (only what the tests need), where any sanitizer report fails the run.
#
#   BUILD_DIR=<folder>   the ordinary build folder (default: build); the sanitizer one is <folder>-sanitizador
#   VORN_SANITIZAR=0     skips the sanitizer half for a quick local run (ignored when CI is set)
set -uo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh" || exit 1
build="${BUILD_DIR:-$raiz/build}"
build_san="${build%/}-sanitizador"
jobs="$(nproc)"

sanitizar=1
if [ "${VORN_SANITIZAR:-1}" = 0 ]; then sanitizar=0; fi
case "${CI:-}" in
  "" | 0 | false | False | FALSE) ;;
  *) sanitizar=1 ;;
esac

resumos=()
falhou=0

# metade NOME PASTA ALVO [opções do cmake...]: configures, builds and runs ctest in one folder.
metade() {
  local nome="$1" pasta="$2" alvo="$3"
  shift 3
  local inicio=$SECONDS log="$pasta/ctest.log" resumo
  echo "==== $nome: $pasta"
  mkdir -p "$pasta"
  if cmake -S "$raiz" -B "$pasta" "$@" &&
     cmake --build "$pasta" --target "$alvo" -j "$jobs"; then
    ctest --test-dir "$pasta" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    resumo="$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)"
    [ -n "$resumo" ] || resumo="ctest gave no summary (exit $rc)"
    [ "$rc" -eq 0 ] || falhou=1
  else
    resumo="build failed"
    falhou=1
  fi
  resumos+=("$nome: $resumo ($((SECONDS - inicio)) s)")
}

metade "ordinary build" "$build" all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZAR=OFF
if [ "$sanitizar" = 1 ]; then
  # Debug (-O0 -g, assertions on): compiles faster than an optimised build and keeps every check.
  metade "sanitizer build" "$build_san" vorn_testes -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZAR=ON
else
  resumos+=("sanitizer build: skipped (VORN_SANITIZAR=0)")
fi

echo "==== summary"
printf '%s\n' "${resumos[@]}"
exit "$falhou"
