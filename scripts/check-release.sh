#!/usr/bin/env bash
# check-release.sh RELEASE.msi X86_TREE DIST: checks a signed (and
# time-stamped) package against this tree's unsigned build of the same
# commit. Time stamps make every signed build unique, but what each
# signature covers, its message digest, repeats: the program, Menuglot and
# the custom action inside the package must carry the digests of DIST's
# PowerkeepMain.exe and Menuglot.dll and of X86_TREE's custom action, and
# the package the digest of the package setup/make-msi.sh builds from those
# three signed files. Signatures themselves are checked by
# `osslsigncode verify`, not here. Exit code 1 when anything differs.
set -euo pipefail
release=$(realpath "${1:?usage: check-release.sh RELEASE.msi X86_TREE DIST}"); x86=${2:?}; dist=${3:?}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# The digest a file's signature covers; empty when it carries none.
signed_digest() {
  osslsigncode verify -in "$1" 2>/dev/null \
    | sed -n 's/^Current \(message digest\|DigitalSignature\) *: *\([0-9A-F]*\).*/\2/p' | head -n 1 || true
}
# The digest a signature of the file would cover (EXTRA: -add-msi-dse).
digest_of() {
  rm -f "$work/data.der"
  osslsigncode extract-data -h sha256 ${2:-} -in "$1" -out "$work/data.der" >/dev/null 2>&1 || return 0
  openssl asn1parse -inform DER -in "$work/data.der" | sed -n 's/.*OCTET STRING *\[HEX DUMP\]://p' | tail -n 1
}

failed=0
mkdir "$work/inside" "$work/bin"
msiextract -C "$work/inside" "$release" >/dev/null
(cd "$work/bin" && msiinfo extract "$release" Binary.SetupAction > PowerkeepSetupAction.dll)
for f in PowerkeepMain.exe Menuglot.dll; do
  found=$(find "$work/inside" -name "$f")
  [ -n "$found" ] && cp "$found" "$work/bin/"
done
for f in PowerkeepMain.exe Menuglot.dll PowerkeepSetupAction.dll; do
  built=$dist/$f; [ $f = PowerkeepSetupAction.dll ] && built=$x86/bin/$f
  [ -f "$work/bin/$f" ] || { echo "DIFFERS  $f: not in the package"; failed=1; continue; }
  have=$(signed_digest "$work/bin/$f"); want=$(digest_of "$built")
  if [ -z "$have" ]; then
    echo "DIFFERS  $f: the package's copy carries no signature"; failed=1
  elif [ "$have" != "$want" ]; then
    echo "DIFFERS  $f: signed digest $have, this build's $want"; failed=1
  else
    echo "$have  $f"
  fi
done
if [ $failed = 0 ]; then
  "$src/setup/make-msi.sh" "$work/rebuilt.msi" "$work/bin" >/dev/null
  have=$(signed_digest "$release"); want=$(digest_of "$work/rebuilt.msi" -add-msi-dse)
  if [ -n "$have" ] && [ "$have" = "$want" ]; then
    echo "$have  ${release##*/}"
  else
    echo "DIFFERS  ${release##*/}: signed digest ${have:-(none)}, rebuilt from its files $want"; failed=1
  fi
fi
echo "check-release: $([ $failed = 0 ] && echo "the package's signatures cover this build" || echo "NOT this build")"
exit $failed
