#!/usr/bin/env bash
# package.sh X86_TREE DIST
# Builds the shipped package DIST/Powerkeep-<version>.msi from the staged
# PowerkeepMain.exe and Menuglot.dll and the x86 custom action. With
# SIGN_PFX (a PKCS#12 file) and SIGN_PASS_FILE (a file holding its password)
# in the environment, signs every PE file before packaging, then the package.
# With SIGN_TS_URL (one or more RFC 3161 time-stamp servers, separated by
# spaces, tried in order) every signature also gets a time stamp; each server
# is asked up to SIGN_TS_TRIES times (3), SIGN_TS_WAIT seconds apart (10).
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
read -ra ts_urls <<<"${SIGN_TS_URL:-}"
ts_tries=${SIGN_TS_TRIES:-3}; ts_wait=${SIGN_TS_WAIT:-10}
if [ ${#ts_urls[@]} -gt 0 ]; then
  [ $signing = 1 ] || { echo "package: SIGN_TS_URL needs SIGN_PFX and SIGN_PASS_FILE" >&2; exit 1; }
  for url in "${ts_urls[@]}"; do
    [[ $url =~ ^https?:// ]] || { echo "package: '$url' in SIGN_TS_URL is not an http(s) URL" >&2; exit 1; }
  done
  [[ $ts_tries =~ ^[1-9][0-9]?$ && $ts_wait =~ ^[0-9]+$ ]] \
    || { echo "package: SIGN_TS_TRIES must be 1 to 99 and SIGN_TS_WAIT a number of seconds" >&2; exit 1; }
fi

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Signs a file in place: SHA-256, the product's name as description; the
# password is read from its file, never passed on the command line. Without
# a time stamp the signing time is SOURCE_DATE_EPOCH when set, so that such
# builds repeat byte for byte. A file no time-stamp server stamps fails the
# build: nothing is shipped with a signature that dies with its certificate
# when a time stamp was asked for.
sign() {
  local extra=() url try
  [[ $1 == *.msi ]] && extra=(-add-msi-dse)
  if [ ${#ts_urls[@]} = 0 ]; then
    [ -n "${SOURCE_DATE_EPOCH:-}" ] && extra+=(-time "$SOURCE_DATE_EPOCH")
    osslsign "$1" "${extra[@]}" || cannot_sign "$1"
    return
  fi
  local rc
  for url in "${ts_urls[@]}"; do
    for ((try = 1; try <= ts_tries; try++)); do
      osslsign "$1" "${extra[@]}" -ts "$url" && return
      rc=$?
      # Only the time stamp is worth asking again; a wrong password is not.
      [ $rc = 124 ] || grep -q 'timestamping failed' "$work/sign.err" || cannot_sign "$1"
      echo "package: no time stamp from $url for $(basename "$1") (try $try of $ts_tries):" \
        "$([ $rc = 124 ] && echo 'no answer in 60 s' || grep -m1 'HTTP failure\|timestamping failed' "$work/sign.err")" >&2
      [ $try = "$ts_tries" ] || sleep "$ts_wait"
    done
  done
  echo "package: no time-stamp server answered for $(basename "$1"); the build stops" >&2
  exit 1
}
# One signing, its messages in sign.err; a server that never answers is
# given up after a minute (exit code 124).
osslsign() {
  local f=$1; shift
  rm -f "$f.signed"
  timeout 60 osslsigncode sign -pkcs12 "$SIGN_PFX" -readpass "$SIGN_PASS_FILE" -h sha256 -n Powerkeep \
    "$@" -in "$f" -out "$f.signed" >/dev/null 2>"$work/sign.err" || return
  mv "$f.signed" "$f"
}
cannot_sign() {
  cat "$work/sign.err" >&2
  echo "package: cannot sign $1" >&2
  exit 1
}

mkdir "$work/bin"
cp "$dist/PowerkeepMain.exe" "$dist/Menuglot.dll" "$x86/bin/PowerkeepSetupAction.dll" "$work/bin/"
# An earlier package never stays behind when this one fails.
rm -f "$msi"
if [ $signing = 1 ]; then
  for f in "$work"/bin/*; do sign "$f"; done
  # What dist/ holds is what the package installs.
  cp "$work/bin/PowerkeepMain.exe" "$work/bin/Menuglot.dll" "$dist/"
fi
"$src/setup/make-msi.sh" "$work/${msi##*/}" "$work/bin" >/dev/null
if [ $signing = 1 ]; then sign "$work/${msi##*/}"; fi
mv "$work/${msi##*/}" "$msi"
if [ $signing = 0 ]; then
  echo "package: $msi, unsigned (set SIGN_PFX and SIGN_PASS_FILE to sign)"
elif [ ${#ts_urls[@]} = 0 ]; then
  echo "package: $msi, signed (PE files and package)"
  echo "package: no time stamp (SIGN_TS_URL unset): the signatures stop verifying when the certificate expires"
else
  echo "package: $msi, signed and time-stamped (PE files and package)"
fi
