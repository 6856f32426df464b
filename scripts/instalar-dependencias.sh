#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Used by the README's commands, by .ci/run and by a fresh machine alike.
set -euo pipefail

PACOTES=(
  # build
  g++ make cmake pkgconf ccache lld
  qt6-base-dev libqt6sql6-ibase
  firebird-dev libfbclient2 firebird3.0-server-core
  libzint-dev libzip-dev libssl-dev fonts-dejavu-core
  qt6-translations-l10n
  # tests and checks (screenshots, PDF text, bar-code decoding, archives, HTTP, certificates)
  xvfb xauth imagemagick x11-apps poppler-utils zbar-tools unzip zip python3 openssl
  # the Debian package (cpack's dependency computation and strip, the package checks)
  dpkg-dev file binutils lintian desktop-file-utils
)

faltando=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done

if [ ${#faltando[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  # An ordinary user needs sudo to install; a Debian installed with a root password has none.
  if ! command -v sudo >/dev/null 2>&1; then
    cat >&2 <<FIM
Faltam pacotes do Debian: ${faltando[*]}
Instalá-los exige o usuário root, e o sudo não está instalado nesta máquina.
Rode este script como root, por exemplo:
    su -c 'bash $(cd "$(dirname "$0")" && pwd)/instalar-dependencias.sh'
e depois repita o comando como o seu usuário. Nada foi alterado.
FIM
    exit 1
  fi
  SUDO="sudo"
fi
echo "Instalando: ${faltando[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${faltando[@]}"
