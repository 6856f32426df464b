#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a scratch root (no root
# rights needed) and runs the unpacked programme as an installed one: the user's folder is laid
# out under a scratch HOME and the version printed; "criar-pasta" works from there; the menu entry
# validates; lintian reports no error.
#   pacote.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
versao="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/pacote" > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb="$tmp/pacote/vorn_${versao}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb"; ls -l "$tmp/pacote"; exit 1; }

depende="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depende"
for p in firebird3.0-server-core fonts-dejavu-core libqt6widgets6 libfbclient2; do
  case ", $depende," in *", $p"[\ ,]*) ;; *) echo "Depends lacks $p"; exit 1 ;; esac
done

raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"
for f in usr/bin/vorn usr/bin/vorn-cli usr/lib/vorn/libptxselo.so usr/lib/vorn/QELM.ini usr/lib/vorn/BD/VORN.FDB \
         usr/share/applications/vorn.desktop usr/share/icons/hicolor/128x128/apps/vorn.png; do
  [ -f "$raiz/$f" ] || { echo "missing /$f"; exit 1; }
done

export HOME="$tmp/casa"
unset XDG_DATA_HOME
mkdir -p "$HOME"
# "versao" prints the system version with its date ("3.3.9  - 19/02/2018").
saida="$("$raiz/usr/bin/vorn-cli" versao)"
case "$saida" in "$versao" | "$versao "*) ;; *) echo "versao printed '$saida', expected '$versao'"; exit 1 ;; esac
for f in QELM.ini BD/VORN.FDB; do
  [ -f "$HOME/.local/share/VORN/$f" ] || { echo "the user's folder lacks $f"; exit 1; }
done
# A second start uses the folder laid out, as it is.
[ "$("$raiz/usr/bin/vorn-cli" versao)" = "$saida" ]
"$raiz/usr/bin/vorn-cli" criar-pasta "$tmp/outra" > /dev/null
[ -f "$tmp/outra/BD/VORN.FDB" ] || { echo "criar-pasta made no database"; exit 1; }

desktop-file-validate "$raiz/usr/share/applications/vorn.desktop"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package $deb: ok"
