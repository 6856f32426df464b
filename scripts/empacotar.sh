#!/usr/bin/env bash
# Installs the dependencies, builds the programme and makes the Debian package
# build/vorn_<version>_amd64.deb (install it with: sudo apt install ./build/vorn_*.deb).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
build="${BUILD_DIR:-$raiz/build}"
cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZAR=OFF
cmake --build "$build" -j "$(nproc)" --target vorn vorn-cli ptxselo vorn_banco
(cd "$build" && cpack -G DEB)
ls "$build"/vorn_*_amd64.deb
