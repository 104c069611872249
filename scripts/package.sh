#!/usr/bin/env bash
# package.sh X64_TREE X86_TREE DIST [RELEASE_DIR]
# package.sh --check [RELEASE_DIR]: only the checks of the signing settings
# below, which the build runs before it starts, so that a refused signed
# build leaves dist/ as it was.
# Builds the unsigned package DIST/Powerkeep-<version>.msi from the shipped
# binaries of both build trees (setup/shipped-binaries.txt): the build the
# tests, the demo and the benchmarks use.
# With SIGN_PFX (a PKCS#12 file) and SIGN_PASS_FILE (a file holding its
# password) in the environment, it also builds a signed release in
# RELEASE_DIR, a folder of its own that no other step touches and that this
# script never rewrites: the shipped binaries, signed, and the package of
# those signed binaries, signed. With SIGN_TS_URL (one or more RFC 3161
# time-stamp servers, separated by spaces, tried in order) every signature
# also gets a time stamp; each server is asked up to SIGN_TS_TRIES times (3),
# SIGN_TS_WAIT seconds apart (10). Every signature is verified right after
# signing: against the certificates in SIGN_PFX and the system's, its time
# stamp against SIGN_TS_CA (a PEM file; the system's certificates when unset).
set -euo pipefail
if [ "${1:-}" = --check ]; then
  check=1; release=${2:-}
else
  check=0; x64=$1; x86=$2; dist=$3; release=${4:-}
fi
src=$(cd "$(dirname "$0")/.." && pwd)
source "$src/scripts/shipped.sh"
# What ships is the package itself, never a test variant of it.
unset PK_WXS "${!PK_EXTRA_@}"
version=$("$src/setup/make-msi.sh" --version)
name=Powerkeep-$version.msi

signing=0
if [ -n "${SIGN_PFX:-}" ] || [ -n "${SIGN_PASS_FILE:-}" ]; then
  for var in SIGN_PFX SIGN_PASS_FILE; do
    [ -f "${!var:-}" ] || { echo "package: signing needs SIGN_PFX and SIGN_PASS_FILE, each naming an existing file; $var is '${!var:-}'" >&2; exit 1; }
  done
  [ -n "$release" ] || { echo "package: signing needs a release folder (RELEASE_DIR)" >&2; exit 1; }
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
if [ $signing = 1 ] && [ -e "$release" ] && [ -n "$(ls -A "$release")" ]; then
  echo "package: $release already holds a release, which is never rewritten; move it away or name another RELEASE_DIR" >&2
  exit 1
fi
[ $check = 0 ] || exit 0

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
system_ca=/etc/ssl/certs/ca-certificates.crt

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
    verify_signed "$1"
    return
  fi
  local rc
  for url in "${ts_urls[@]}"; do
    for ((try = 1; try <= ts_tries; try++)); do
      osslsign "$1" "${extra[@]}" -ts "$url" && { verify_signed "$1"; return; }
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
# What was just signed verifies, and carries a verified time stamp when one
# was asked for.
verify_signed() {
  local out
  if ! out=$(osslsigncode verify -CAfile "$work/ca.pem" -TSA-CAfile "${SIGN_TS_CA:-$system_ca}" -in "$1" 2>&1); then
    echo "$out" | tail -n 5 >&2
    echo "package: the signature of $(basename "$1") does not verify; the build stops" >&2
    exit 1
  fi
  if [ ${#ts_urls[@]} -gt 0 ] && ! grep -q 'Timestamp Server Signature verification: ok' <<<"$out"; then
    echo "package: the time stamp of $(basename "$1") does not verify; the build stops" >&2
    exit 1
  fi
}

# The binaries, from the tree that builds each.
declare -A tree=([x64]=$x64 [x86]=$x86)
mkdir "$work/bin"
while read -r f t _; do cp "${tree[$t]}/bin/$f" "$work/bin/"; done < <(shipped)

# An earlier package never stays behind when this one fails.
rm -f "$dist/$name"
"$src/setup/make-msi.sh" "$work/$name" "$work/bin" >/dev/null
mv "$work/$name" "$dist/$name"
echo "package: $dist/$name, unsigned"
if [ $signing = 0 ]; then
  echo "package: no release built (set SIGN_PFX and SIGN_PASS_FILE to sign one)"
  exit 0
fi

# The certificates a signature of SIGN_PFX chains to.
openssl pkcs12 -in "$SIGN_PFX" -nokeys -passin "file:$SIGN_PASS_FILE" -out "$work/ca.pem" 2>"$work/sign.err" \
  || cannot_sign "$SIGN_PFX"
[ -f "$system_ca" ] && cat "$system_ca" >> "$work/ca.pem"
# The release is made beside its folder and takes the folder's name at the
# end: a failed build leaves none.
mkdir -p "$(dirname "$release")"
staging=$(mktemp -d "$(dirname "$release")/.release.XXXXXX"); chmod 755 "$staging"
trap 'rm -rf "$work" "$staging"' EXIT
for f in "$work"/bin/*; do sign "$f"; done
"$src/setup/make-msi.sh" "$work/$name" "$work/bin" >/dev/null
sign "$work/$name"
while read -r f _; do cp "$work/bin/$f" "$staging/"; done < <(shipped File)
mv "$work/$name" "$staging/"
# The staging folder takes the release folder's place only while that one
# is missing or empty (-T: never a folder inside it).
if ! mv -T "$staging" "$release" 2>"$work/mv.err"; then
  echo "package: $release is no longer empty, or cannot be replaced ($(cat "$work/mv.err")); no release built" >&2
  exit 1
fi
if [ ${#ts_urls[@]} = 0 ]; then
  echo "package: $release/$name, signed (PE files and package), verified"
  echo "package: no time stamp (SIGN_TS_URL unset): the signatures stop verifying when the certificate expires"
else
  echo "package: $release/$name, signed and time-stamped (PE files and package), verified"
fi
