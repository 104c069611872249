#!/usr/bin/env bash
# package.sh X86_TREE DIST
# Builds the shipped package DIST/Powerkeep-<version>.msi from the staged
# PowerkeepMain.exe and Menuglot.dll and the x86 custom action. With
# SIGN_PFX (a PKCS#12 file) and SIGN_PASS_FILE (a file holding its password)
# in the environment, signs every PE file before packaging, then the package.
set -euo pipefail
x86=$1; dist=$2
src=$(cd "$(dirname "$0")/.." && pwd)
version=$("$src/setup/make-msi.sh" --version)
msi="$dist/Powerkeep-$version.msi"

signing=0
if [ -n "${SIGN_PFX:-}" ] || [ -n "${SIGN_PASS_FILE:-}" ]; then
  [ -f "${SIGN_PFX:-}" ] && [ -f "${SIGN_PASS_FILE:-}" ] \
    || { echo "package: SIGN_PFX and SIGN_PASS_FILE must both name existing files" >&2; exit 1; }
  signing=1
fi

# Signs a file in place: SHA-256, the product's name as description; the
# password is read from its file, never passed on the command line. The
# signing time is SOURCE_DATE_EPOCH when set, so that such builds repeat
# byte for byte.
sign() {
  local extra=()
  [[ $1 == *.msi ]] && extra=(-add-msi-dse)
  [ -n "${SOURCE_DATE_EPOCH:-}" ] && extra+=(-time "$SOURCE_DATE_EPOCH")
  osslsigncode sign -pkcs12 "$SIGN_PFX" -readpass "$SIGN_PASS_FILE" -h sha256 -n Powerkeep \
    "${extra[@]}" -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cp "$dist/PowerkeepMain.exe" "$dist/Menuglot.dll" "$x86/bin/PowerkeepSetupAction.dll" "$work/"
if [ $signing = 1 ]; then
  for f in "$work"/*; do sign "$f"; done
  # What dist/ holds is what the package installs.
  cp "$work/PowerkeepMain.exe" "$work/Menuglot.dll" "$dist/"
fi
"$src/setup/make-msi.sh" "$msi" "$work" >/dev/null
if [ $signing = 1 ]; then
  sign "$msi"
  echo "package: $msi, signed (PE files and package)"
else
  echo "package: $msi, unsigned (set SIGN_PFX and SIGN_PASS_FILE to sign)"
fi
