#!/usr/bin/env bash
# check_signing.sh SOURCE_DIR X64_TREE X86_TREE: packages with a throwaway
# self-signed code-signing certificate through scripts/package.sh, as
# `make SIGN_PFX=... SIGN_PASS_FILE=...` does; every shipped PE file and the
# package verify against the certificate, and one changed byte fails.
set -uo pipefail
src=${1:?usage: check_signing.sh SOURCE_DIR X64_TREE X86_TREE}; x64=${2:?}; x86=${3:?}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

openssl rand -hex 24 > pass.txt
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Powerkeep test signing" -addext extendedKeyUsage=codeSigning 2>/dev/null \
  && openssl pkcs12 -export -inkey key.pem -in cert.pem -out sign.pfx -passout file:pass.txt \
  || { echo "FAIL: cannot make the test certificate"; exit 1; }
rm key.pem

mkdir dist
cp "$x64/bin/PowerkeepMain.exe" "$x86/bin/Menuglot.dll" dist/
SIGN_PFX=$PWD/sign.pfx SIGN_PASS_FILE=$PWD/pass.txt bash "$src/scripts/package.sh" "$x86" dist >out.txt 2>&1 \
  || { cat out.txt; echo "FAIL: package.sh failed"; exit 1; }
cat out.txt
grep -qF "$(cat pass.txt)" out.txt && fail "the password shows in the output"
grep -q 'signed (PE files and package)' out.txt || fail "package.sh does not report signing"

msi=$(ls dist/Powerkeep-*.msi)
mkdir inside
(cd inside && msiinfo extract "$work/$msi" Binary.SetupAction > PowerkeepSetupAction.dll)
msiextract -C inside "$msi" >/dev/null
files=(dist/PowerkeepMain.exe dist/Menuglot.dll "$msi" inside/PowerkeepSetupAction.dll
       "$(find inside -name PowerkeepMain.exe)" "$(find inside -name Menuglot.dll)")
for f in "${files[@]}"; do
  if ! out=$(osslsigncode verify -CAfile cert.pem -in "$f" 2>&1); then
    fail "$f does not verify: $(tail -n 3 <<<"$out")"
  elif ! grep -q 'Text description: Powerkeep\|Description: Powerkeep' <<<"$out"; then
    fail "$f carries no description 'Powerkeep'"
  elif ! grep -qi 'sha256' <<<"$out"; then
    fail "$f is not signed with SHA-256"
  fi
done

# One changed byte in the signed content: the signature no longer matches.
for f in dist/PowerkeepMain.exe "$msi"; do
  cp "$f" tampered
  size=$(stat -c %s tampered)
  printf '\xA5' | dd of=tampered bs=1 seek=$((size / 3)) conv=notrunc 2>/dev/null
  cmp -s "$f" tampered && { fail "could not change a byte of $f"; continue; }
  osslsigncode verify -CAfile cert.pem -in tampered >/dev/null 2>&1 && fail "$f with a changed byte still verifies"
done

if [ $failed = 0 ]; then echo "OK: every file signed and verified"; else exit 1; fi
