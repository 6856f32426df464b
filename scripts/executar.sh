#!/usr/bin/env bash
# Installs the dependencies, builds the programme and starts it.
# Without --pasta, it uses a demonstration folder (~/VORN-demo), laid out on first use.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
build="${BUILD_DIR:-$raiz/build}"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target vorn vorn-cli
pasta="${1:-$HOME/VORN-demo}"
if [ ! -f "$pasta/QELM.ini" ]; then
  "$build/programa/vorn-cli" criar-pasta --demonstracao "$pasta"
fi
exec "$build/programa/vorn" --pasta "$pasta"
