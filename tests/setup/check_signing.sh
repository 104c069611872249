#!/usr/bin/env bash
# check_signing.sh SOURCE_DIR X64_TREE X86_TREE: packages through
# scripts/package.sh, as `make SIGN_PFX=... SIGN_PASS_FILE=... SIGN_TS_URL=...`
# does, with a throwaway code-signing certificate valid for one day and time
# stamps from a throwaway RFC 3161 authority on 127.0.0.1 (tsa_server.py).
# Every shipped PE file and the package verify; three days later (faketime),
# with the certificate expired, the time-stamped ones still do and an
# unstamped build does not; one changed byte fails both. A time-stamp server
# that does not answer fails the build, the next one in the list is used,
# and a busy one is asked again.
set -uo pipefail
src=${1:?usage: check_signing.sh SOURCE_DIR X64_TREE X86_TREE}; x64=${2:?}; x86=${3:?}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d); servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

openssl rand -hex 24 > pass.txt
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 \
  -subj "/CN=Powerkeep test signing" -addext extendedKeyUsage=codeSigning 2>/dev/null \
  && openssl pkcs12 -export -inkey key.pem -in cert.pem -out sign.pfx -passout file:pass.txt \
  && openssl req -x509 -newkey rsa:2048 -nodes -keyout tsa.key -out tsa.pem -days 30 \
       -subj "/CN=Powerkeep test time-stamp authority" \
       -addext "extendedKeyUsage=critical,timeStamping" 2>/dev/null \
  || { echo "FAIL: cannot make the test certificates"; exit 1; }
rm key.pem
echo 01 > tsa.serial
cat > tsa.cnf <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
dir = $work
serial = \$dir/tsa.serial
signer_cert = \$dir/tsa.pem
signer_key = \$dir/tsa.key
certs = \$dir/tsa.pem
default_policy = 1.3.6.1.4.1.55555.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
signer_digest = sha256
EOF

# start_tsa NAME FAIL_FIRST: a time-stamp server whose URL lands in
# url_NAME and its requests in NAME.log; it ends by itself after five minutes.
start_tsa() {
  python3 "$src/tests/setup/tsa_server.py" "$work/tsa.cnf" "$1.port" "$1.log" "$2" 300 2>"$1.err" &
  servers+=($!)
  for _ in $(seq 100); do [ -s "$1.port" ] && break; sleep 0.1; done
  [ -s "$1.port" ] || { cat "$1.err"; echo "FAIL: the time-stamp server $1 did not start"; exit 1; }
  printf -v "url_$1" 'http://127.0.0.1:%s' "$(cat "$1.port")"
}
start_tsa good 0
# A port nobody listens on: taken from the system, then let go.
closed=http://127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# package NAME [VAR=VALUE...]: package.sh into NAME/, which holds a stale
# package of an earlier build, with the test certificate and the given
# settings; its output in NAME.out.
version=$("$src/setup/make-msi.sh" --version)
package() {
  local name=$1; shift
  mkdir "$name"
  cp "$x64/bin/PowerkeepMain.exe" "$x86/bin/Menuglot.dll" "$name/"
  echo stale > "$name/Powerkeep-$version.msi"
  env SIGN_PFX="$work/sign.pfx" SIGN_PASS_FILE="$work/pass.txt" SIGN_TS_TRIES=2 SIGN_TS_WAIT=0 "$@" \
    bash "$src/scripts/package.sh" "$x86" "$name" >"$name.out" 2>&1
}
# The files a set holds: both PE files staged, the package, and the three
# PE files inside it.
files_of() {
  local msi; msi=$(ls "$1"/Powerkeep-*.msi)
  mkdir "$1.inside"
  (cd "$1.inside" && msiinfo extract "$work/$msi" Binary.SetupAction > PowerkeepSetupAction.dll)
  msiextract -C "$1.inside" "$msi" >/dev/null
  printf '%s\n' "$1/PowerkeepMain.exe" "$1/Menuglot.dll" "$msi" "$1.inside/PowerkeepSetupAction.dll" \
    "$(find "$1.inside" -name PowerkeepMain.exe)" "$(find "$1.inside" -name Menuglot.dll)"
}
# verify WHEN FILE: osslsigncode verify, now or with the clock set WHEN.
verify() {
  local clock=(); [ "$1" = now ] || clock=(faketime "$1")
  "${clock[@]}" osslsigncode verify -CAfile cert.pem -TSA-CAfile tsa.pem -in "$2" 2>&1
}

# The release: the first server does not answer, the second stamps.
package stamped SIGN_TS_URL="$closed $url_good" \
  || { cat stamped.out; echo "FAIL: package.sh failed with a time-stamp server"; exit 1; }
cat stamped.out
grep -q 'signed and time-stamped (PE files and package)' stamped.out || fail "package.sh does not report time stamps"
[ "$(grep -c "no time stamp from $closed .*(try 2 of 2)" stamped.out)" = 4 ] \
  || fail "the closed port was not asked twice for each of the four files"
stamps=$(cat good.log 2>/dev/null | grep -c stamped)
[ "$stamps" = 4 ] || fail "the second server stamped $stamps files, not 4"
# The same build without a time stamp.
package unstamped || { cat unstamped.out; echo "FAIL: package.sh failed without a time stamp"; exit 1; }
grep -q 'signed (PE files and package)' unstamped.out || fail "package.sh does not report signing"
[ "$(grep -c 'no time stamp (SIGN_TS_URL unset): the signatures stop verifying when the certificate expires' \
     unstamped.out)" = 1 ] || fail "an unstamped build does not say once that its signatures expire"
grep -qF "$(cat pass.txt)" stamped.out unstamped.out && fail "the password shows in the output"

mapfile -t stamped < <(files_of stamped)
mapfile -t unstamped < <(files_of unstamped)
# Today both sets verify; three days on, with the certificate expired, only
# the time-stamped one does.
for f in "${stamped[@]}" "${unstamped[@]}"; do
  if ! out=$(verify now "$f"); then
    fail "$f does not verify: $(tail -n 3 <<<"$out")"
  elif ! grep -q 'Text description: Powerkeep\|Description: Powerkeep' <<<"$out"; then
    fail "$f carries no description 'Powerkeep'"
  elif ! grep -q 'Message digest algorithm *: SHA256' <<<"$out"; then
    fail "$f is not signed with SHA-256"
  fi
done
for f in "${stamped[@]}"; do
  out=$(verify '+3 days' "$f") || fail "$f, time-stamped, does not verify after the certificate expired: $(tail -n 3 <<<"$out")"
  grep -q 'Timestamp Server Signature verification: ok' <<<"$out" || fail "$f carries no verified time stamp"
done
for f in "${unstamped[@]}"; do
  verify '+3 days' "$f" >/dev/null && fail "$f, not time-stamped, still verifies after the certificate expired"
done

# One changed byte in the signed content: the signature no longer matches,
# time stamp or not.
for f in "${stamped[0]}" "${stamped[2]}" "${unstamped[0]}" "${unstamped[2]}"; do
  cp "$f" tampered
  printf '\xA5' | dd of=tampered bs=1 seek=$(($(stat -c %s tampered) / 3)) conv=notrunc 2>/dev/null
  cmp -s "$f" tampered && { fail "could not change a byte of $f"; continue; }
  for when in now '+3 days'; do
    verify "$when" tampered >/dev/null && fail "$f with a changed byte verifies ($when)"
  done
done

# The release against the unsigned build: what its signatures cover is that
# build, unless the custom action (the x64 twin in its place) or the
# package's date differ. Columns: name, X86 tree, SOURCE_DATE_EPOCH, outcome,
# what it says.
mkdir built
cp "$x64/bin/PowerkeepMain.exe" "$x86/bin/Menuglot.dll" built/
cases=(
  "same build|$x86|${SOURCE_DATE_EPOCH:-}|passes|cover this build"
  "other custom action|$x64|${SOURCE_DATE_EPOCH:-}|fails|DIFFERS  PowerkeepSetupAction.dll"
  "other package date|$x86|1|fails|DIFFERS  Powerkeep-$version.msi"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name tree epoch outcome says <<<"$c"
  out=$(env ${epoch:+SOURCE_DATE_EPOCH=$epoch} bash "$src/scripts/check-release.sh" "${stamped[2]}" "$tree" built 2>&1)
  rc=$?
  { [ $outcome = passes ] && [ $rc = 0 ]; } || { [ $outcome = fails ] && [ $rc = 1 ]; } \
    || fail "check-release, $name: exit code $rc, expected it $outcome"
  grep -qF "$says" <<<"$out" || fail "check-release, $name: no '$says' in: $out"
done

# Servers that do not stamp: the build fails unless a later try or a later
# server stamps. Columns: name, SIGN_TS_URL (BUSY: a server of the case's
# own that refuses its first request), SIGN_TS_TRIES, outcome.
cases=(
  "closed_port|$closed|2|fails"
  "closed_ports|$closed $closed|1|fails"
  "busy_once|BUSY|1|fails"
  "busy_then_again|BUSY|2|stamps"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name urls tries outcome <<<"$c"
  if [ "$urls" = BUSY ]; then start_tsa "$name" 1; urls=url_$name; urls=${!urls}; fi
  package "$name" SIGN_TS_URL="$urls" SIGN_TS_TRIES="$tries"; rc=$?
  refused=$(grep -c 'no time stamp from http' "$name.out")
  if [ "$outcome" = fails ]; then
    [ $rc != 0 ] || fail "$name: the build passed without a time stamp"
    grep -q 'no time-stamp server answered for .*; the build stops' "$name.out" \
      || fail "$name: no message that the time stamp failed: $(tail -n 2 "$name.out")"
    ls "$name"/*.msi >/dev/null 2>&1 && fail "$name: a package is left in the folder"
    [ "$refused" = $(( $(wc -w <<<"$urls") * tries )) ] || fail "$name: $refused requests, not $tries for each server"
  else
    [ $rc = 0 ] || fail "$name: the build failed: $(tail -n 2 "$name.out")"
    [ "$refused" = 1 ] || fail "$name: $refused refused requests, not 1"
    verify '+3 days' "$name/PowerkeepMain.exe" >/dev/null || fail "$name: the program carries no time stamp"
  fi
done

# A wrong password is no reason to ask the servers again: the build stops at
# the first file.
echo wrong > wrong.txt
package wrong_password SIGN_PASS_FILE="$work/wrong.txt" SIGN_TS_URL="$closed" \
  && fail "wrong_password: the build passed"
grep -q 'package: cannot sign' wrong_password.out || fail "wrong_password: no message: $(tail -n 2 wrong_password.out)"
grep -q 'no time stamp from' wrong_password.out && fail "wrong_password: the servers were asked"

if [ $failed = 0 ]; then echo "OK: every file signed, time-stamped and verified"; else exit 1; fi
