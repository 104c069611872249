#!/usr/bin/env bash
# check_signing.sh SOURCE_DIR X64_TREE X86_TREE: builds releases through
# scripts/package.sh, as `make SIGN_PFX=... SIGN_PASS_FILE=... SIGN_TS_URL=...`
# does, with a throwaway code-signing certificate valid for one day and time
# stamps from a throwaway RFC 3161 authority on 127.0.0.1 (tsa_server.py).
# Every shipped PE file and the package verify; three days later (faketime),
# with the certificate expired, the time-stamped ones still do and an
# unstamped build does not. A release stays as signed when the unsigned
# build is made again, and is never rewritten. scripts/check-release.sh
# passes the release and fails on each change made after signing, on
# another issuer or authority, on another build and on a test variant's
# settings, and refuses a checkout with changes. A release folder that
# fills up while the build signs gets no release inside it. A time-stamp server
# that does not answer fails the build, the next one in the list is used,
# and a busy one is asked again; half-given signing settings and a
# signature that does not verify stop the build.
set -uo pipefail
src=${1:?usage: check_signing.sh SOURCE_DIR X64_TREE X86_TREE}; x64=${2:?}; x86=${3:?}
source "$src/scripts/shipped.sh"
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

# cert NAME USE [FAKETIME]: a self-signed certificate NAME.pem with its key
# NAME.key, for USE (codeSigning, timeStamping), valid from now (or from the
# time faketime gives) for one day (30 days for an authority).
cert() {
  local days=1 clock=(); [ "$2" = timeStamping ] && days=30
  [ -n "${3:-}" ] && clock=(faketime "$3")
  "${clock[@]}" openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days $days \
    -subj "/CN=Powerkeep test $1" -addext "extendedKeyUsage=critical,$2" 2>/dev/null
}
openssl rand -hex 24 > pass.txt
cert sign codeSigning && cert other codeSigning && cert expired codeSigning '-3 days' \
  && cert tsa timeStamping && cert other_tsa timeStamping \
  && openssl pkcs12 -export -inkey sign.key -in sign.pem -out sign.pfx -passout file:pass.txt \
  && openssl pkcs12 -export -inkey expired.key -in expired.pem -out expired.pfx -passout file:pass.txt \
  || { echo "FAIL: cannot make the test certificates"; exit 1; }
rm sign.key other.key expired.key other_tsa.key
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
# url_NAME, a port it holds closed in closed_NAME, and its requests in
# NAME.log; it ends by itself after ten minutes. The wait is for the
# server's own line, and ends early when the server ends.
start_tsa() {
  local fd ports
  exec {fd}< <(exec python3 "$src/tests/setup/tsa_server.py" "$work/tsa.cnf" "$1.log" "$2" 600 2>"$1.err")
  servers+=($!)
  read -r -t 120 -u "$fd" ports || { cat "$1.err"; echo "FAIL: the time-stamp server $1 did not start"; exit 1; }
  exec {fd}<&-
  printf -v "url_$1" 'http://127.0.0.1:%s' "${ports% *}"
  printf -v "closed_$1" 'http://127.0.0.1:%s' "${ports#* }"
}
start_tsa good 0
closed=$closed_good

# package NAME [VAR=VALUE...]: package.sh with the test certificate and the
# given settings: the unsigned build into NAME.dist/, which holds a stale
# package of an earlier build, the release into NAME/; its output in NAME.out.
version=$("$src/setup/make-msi.sh" --version)
msi_name=Powerkeep-$version.msi
package() {
  local name=$1; shift
  mkdir "$name.dist"
  echo stale > "$name.dist/$msi_name"
  signing_env "$@" bash "$src/scripts/package.sh" "$x64" "$x86" "$name.dist" "$work/$name" >"$name.out" 2>&1
}
# signing_env [VAR=VALUE...] COMMAND...: COMMAND with the test certificate
# and the given settings.
signing_env() {
  env SIGN_PFX="$work/sign.pfx" SIGN_PASS_FILE="$work/pass.txt" SIGN_TS_CA="$work/tsa.pem" \
    SIGN_TS_TRIES=2 SIGN_TS_WAIT=0 "$@"
}
# The files of a release: the package, the binaries beside it and those
# inside it.
files_of() {
  local f _ place
  mkdir "$1.inside"
  msiextract -C "$1.inside" "$1/$msi_name" >/dev/null
  echo "$1/$msi_name"
  while read -r f _ place; do
    if [ "$place" = File ]; then
      echo "$1/$f"
      find "$1.inside" -name "$f"
    else
      msiinfo extract "$1/$msi_name" "$place" > "$1.inside/$f"
      echo "$1.inside/$f"
    fi
  done < <(shipped)
}
# verify WHEN FILE: osslsigncode verify, now or with the clock set WHEN.
verify() {
  local clock=(); [ "$1" = now ] || clock=(faketime "$1")
  "${clock[@]}" osslsigncode verify -CAfile sign.pem -TSA-CAfile tsa.pem -in "$2" 2>&1
}
sums() { (cd "$1" && sha256sum $(ls -A)); }

# The release: the first server does not answer, the second stamps.
package stamped SIGN_TS_URL="$closed $url_good" \
  || { cat stamped.out; echo "FAIL: package.sh failed with a time-stamp server"; exit 1; }
cat stamped.out
grep -q "stamped/$msi_name, signed and time-stamped (PE files and package), verified" stamped.out \
  || fail "package.sh does not report a verified, time-stamped release"
grep -q "stamped.dist/$msi_name, unsigned" stamped.out || fail "package.sh does not report the unsigned build"
[ "$(grep -c "no time stamp from $closed .*(try 2 of 2)" stamped.out)" = 4 ] \
  || fail "the closed port was not asked twice for each of the four files"
stamps=$(cat good.log 2>/dev/null | grep -c stamped)
[ "$stamps" = 4 ] || fail "the second server stamped $stamps files, not 4"
# The same build without a time stamp.
package unstamped || { cat unstamped.out; echo "FAIL: package.sh failed without a time stamp"; exit 1; }
grep -q 'signed (PE files and package), verified' unstamped.out || fail "package.sh does not report signing"
[ "$(grep -c 'no time stamp (SIGN_TS_URL unset): the signatures stop verifying when the certificate expires' \
     unstamped.out)" = 1 ] || fail "an unstamped build does not say once that its signatures expire"
grep -qF "$(cat pass.txt)" stamped.out unstamped.out && fail "the password shows in the output"
for d in stamped.dist unstamped.dist; do
  osslsigncode extract-signature -in "$d/$msi_name" -out "$d.sig" >/dev/null 2>&1 \
    && fail "$d/$msi_name, the unsigned build, carries a signature"
done

mapfile -t stamped < <(files_of stamped)
mapfile -t unstamped < <(files_of unstamped)
[ ${#stamped[@]} = 6 ] || fail "the release holds ${#stamped[@]} signed files, not 6: ${stamped[*]}"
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

# The release stays as signed: staging and packaging the unsigned build
# again (what `make`, `make test` and `make demo` do) leave it alone, and a
# second signed build does not rewrite it.
before=$(sums stamped)
bash "$src/scripts/stage.sh" "$x64" "$x86" again.dist >/dev/null \
  && SIGN_PFX= SIGN_PASS_FILE= bash "$src/scripts/package.sh" "$x64" "$x86" again.dist "$work/stamped" >again.out 2>&1 \
  || fail "the unsigned build beside a release failed: $(cat again.out)"
mkdir resigned.dist
SIGN_PFX="$work/sign.pfx" SIGN_PASS_FILE="$work/pass.txt" SIGN_TS_CA="$work/tsa.pem" SIGN_TS_URL="$url_good" \
  bash "$src/scripts/package.sh" "$x64" "$x86" resigned.dist "$work/stamped" >resigned.out 2>&1 \
  && fail "a second signed build into the release's folder passed"
grep -q 'already holds a release, which is never rewritten' resigned.out \
  || fail "no message that the release is kept: $(tail -n 2 resigned.out)"
[ "$(sums stamped)" = "$before" ] || fail "the release changed: $(diff <(echo "$before") <(sums stamped))"

# check-release on the release and on copies changed after signing.
# tamper KIND DIR: one change in the release folder DIR.
tamper() {
  local msi=$2/$msi_name
  case $1 in
    binary)  # one byte of the program beside the package
      printf '\xA5' | dd of="$2/PowerkeepMain.exe" bs=1 seek=$(($(stat -c %s "$2/PowerkeepMain.exe") / 3)) \
        conv=notrunc 2>/dev/null ;;
    row)     # one value in the package's Property table
      msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = 'Norvalf' WHERE \`Property\` = 'Manufacturer'" ;;
    catalogue)  # one byte of a catalogue, in the cabinet inside the package
      local cab; cab=$(msiinfo export "$msi" Media | tr -d '\r' | awk -F'\t' 'NR > 3 && $4 ~ /^#/ {print substr($4, 2)}')
      mkdir "$2.cab"
      msiinfo extract "$msi" "$cab" > "$2.cab.in" && (cd "$2.cab" && gcab -x ../"${2##*/}.cab.in" >/dev/null) || return 1
      local ini; ini=$(ls "$2.cab" | grep -m1 PWKMSG)
      printf 'x' | dd of="$2.cab/$ini" bs=1 seek=100 conv=notrunc 2>/dev/null
      # The cabinet again, its files in their order.
      (cd "$2.cab" && gcab -c -z ../"${2##*/}.cab.out" $(gcab -t ../"${2##*/}.cab.in")) \
        && msibuild "$msi" -a "$cab" "$2.cab.out" ;;
  esac
}
ls_sums() { sha256sum "$1/$msi_name" "$1/PowerkeepMain.exe"; }
# check-release checks against the checkout it lies in, which must be clean:
# a clone of this one holding its files as they are, committed at the time
# of its last commit (the package's date when SOURCE_DATE_EPOCH is unset).
git clone -q --shared --no-checkout "$src" checkout \
  && (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C checkout \
  && git -C checkout add -A \
  && GIT_COMMITTER_DATE="@$(git -C "$src" log -1 --format=%ct)" git -C checkout -c user.name=test \
       -c user.email=test@localhost commit -q --allow-empty -m "the checkout under test" \
  || { echo "FAIL: cannot make a clean checkout"; exit 1; }
# dirty KIND: one change in that checkout, undone by clean.
dirty() {
  case $1 in
    modified) echo changed >> checkout/README.md ;;
    untracked) echo new > checkout/setup/untracked.txt ;;
  esac
}
clean() { git -C checkout checkout -q -- . && rm -f checkout/setup/untracked.txt; }
# What a test variant of the package (setup/make-msi.sh) takes.
sed '$a <!-- a variant -->' "$src/setup/Powerkeep.wxs" > variant.wxs
echo extra > extra.bin
variant="PK_WXS=$work/variant.wxs PK_EXTRA_BIN=$work/extra.bin PK_EXTRA_PAIRS=Powerkeep.lnk"
# Columns: case, the release (a folder, or its package), a change made to a
# copy of it or to the checkout, CA, TSA_CA, X86 tree, the environment
# (SOURCE_DATE_EPOCH as it is when empty), outcome, what it says.
epoch=${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH}
cases=(
  "the release|stamped|-|sign.pem|tsa.pem|$x86|$epoch|passes|the release verifies and is this build"
  "its package alone|stamped/$msi_name|-|sign.pem|tsa.pem|$x86|$epoch|passes|the release verifies and is this build"
  "a test variant's settings set|stamped|-|sign.pem|tsa.pem|$x86|$epoch $variant|passes|the release verifies and is this build"
  "a byte changed in a signed binary|stamped|binary|sign.pem|tsa.pem|$x86|$epoch|fails|DIFFERS  PowerkeepMain.exe: the signature does not verify"
  "a table row changed|stamped|row|sign.pem|tsa.pem|$x86|$epoch|fails|DIFFERS  $msi_name: the signature does not verify"
  "a byte changed in a catalogue|stamped|catalogue|sign.pem|tsa.pem|$x86|$epoch|fails|DIFFERS  $msi_name: the signature does not verify"
  "a chain to another certificate|stamped|-|other.pem|tsa.pem|$x86|$epoch|fails|DIFFERS  $msi_name: the signature does not verify"
  "another time-stamp authority|stamped|-|sign.pem|other_tsa.pem|$x86|$epoch|fails|DIFFERS  $msi_name: no time stamp that verifies"
  "no time stamp|unstamped|-|sign.pem|tsa.pem|$x86|$epoch|fails|DIFFERS  $msi_name: no time stamp that verifies"
  "another custom action built|stamped|-|sign.pem|tsa.pem|$x64|$epoch|fails|DIFFERS  PowerkeepSetupAction.dll (in the package): digest"
  "another package date|stamped|-|sign.pem|tsa.pem|$x86|SOURCE_DATE_EPOCH=1|fails|DIFFERS  $msi_name: digest"
  "a changed file in the checkout|stamped|modified|sign.pem|tsa.pem|$x86|$epoch|is refused| M README.md"
  "an untracked file in the checkout|stamped|untracked|sign.pem|tsa.pem|$x86|$epoch|is refused|?? setup/untracked.txt"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name rel change ca tsa_ca tree settings outcome says <<<"$c"
  case $change in
    -) ;;
    modified | untracked) dirty "$change" ;;
    *) n=$((n + 1)); cp -r stamped "tampered$n"; rel=${rel/stamped/tampered$n}
       orig=$(ls_sums stamped | cut -d' ' -f1)
       tamper "$change" "tampered$n" || fail "check-release, $name: cannot make the change"
       [ "$(ls_sums "tampered$n" | cut -d' ' -f1)" != "$orig" ] || fail "check-release, $name: nothing changed" ;;
  esac
  read -ra settings <<<"$settings"
  out=$(env -u SOURCE_DATE_EPOCH "${settings[@]}" bash checkout/scripts/check-release.sh "$rel" "$ca" "$tsa_ca" "$x64" "$tree" 2>&1)
  rc=$?
  clean
  case "$outcome $rc" in "passes 0" | "fails 1" | "is refused 2") ;;
    *) fail "check-release, $name: exit code $rc, expected it $outcome: $out" ;;
  esac
  grep -qF -- "$says" <<<"$out" || fail "check-release, $name: no '$says' in: $out"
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
    [ -e "$name" ] && fail "$name: a release is left"
    [ "$refused" = $(( $(wc -w <<<"$urls") * tries )) ] || fail "$name: $refused requests, not $tries for each server"
  else
    [ $rc = 0 ] || fail "$name: the build failed: $(tail -n 2 "$name.out")"
    [ "$refused" = 1 ] || fail "$name: $refused refused requests, not 1"
    verify '+3 days' "$name/PowerkeepMain.exe" >/dev/null || fail "$name: the program carries no time stamp"
  fi
done

# Builds that stop before a release exists. Columns: name, settings, what
# the build says. Half-given signing settings stop it before anything is
# built; a signature that does not verify right after signing, and a wrong
# password, stop it at the first file, without asking a server again.
echo wrong > wrong.txt
cases=(
  "only_SIGN_PFX|SIGN_PASS_FILE=|signing needs SIGN_PFX and SIGN_PASS_FILE, each naming an existing file; SIGN_PASS_FILE is ''"
  "only_SIGN_PASS_FILE|SIGN_PFX=|signing needs SIGN_PFX and SIGN_PASS_FILE, each naming an existing file; SIGN_PFX is ''"
  "no_such_pfx|SIGN_PFX=$work/missing.pfx|SIGN_PFX is '$work/missing.pfx'"
  "stamps_unsigned|SIGN_PFX= SIGN_PASS_FILE= SIGN_TS_URL=$url_good|SIGN_TS_URL needs SIGN_PFX and SIGN_PASS_FILE"
  "expired_certificate|SIGN_PFX=$work/expired.pfx|package: the signature of "
  "untrusted_authority|SIGN_TS_URL=$url_good SIGN_TS_CA=$work/other_tsa.pem|package: the time stamp of "
  "wrong_password|SIGN_PASS_FILE=$work/wrong.txt SIGN_TS_URL=$closed|package: cannot sign"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name settings says <<<"$c"
  read -ra settings <<<"$settings"
  package "$name" "${settings[@]}" && fail "$name: the build passed"
  grep -qF "$says" "$name.out" || fail "$name: no '$says' in: $(tail -n 3 "$name.out")"
  grep -q 'no time stamp from' "$name.out" && fail "$name: a server was asked"
  [ -e "$name" ] && fail "$name: a release is left"
  # Settings refused before anything is built: the check `make` runs before
  # building and staging refuses them too, with the same words.
  case $name in only_SIGN_PFX | only_SIGN_PASS_FILE | no_such_pfx | stamps_unsigned)
    [ "$(cat "$name.dist/$msi_name")" = stale ] || fail "$name: the build went on before refusing"
    signing_env "${settings[@]}" bash "$src/scripts/package.sh" --check "$work/$name" >"$name.check" 2>&1 \
      && fail "$name: the settings check passed"
    grep -qF "$says" "$name.check" || fail "$name: the settings check says: $(tail -n 3 "$name.check")"
  esac
done
# The check passes good settings and none, and refuses a release folder
# that holds a release; it writes nothing.
signing_env SIGN_TS_URL="$url_good" bash "$src/scripts/package.sh" --check "$work/checked" >checked.out 2>&1 \
  || fail "the settings check refused good settings: $(cat checked.out)"
SIGN_PFX= SIGN_PASS_FILE= bash "$src/scripts/package.sh" --check "$work/checked" >>checked.out 2>&1 \
  || fail "the settings check refused an unsigned build: $(cat checked.out)"
[ -e checked ] && fail "the settings check made a release folder"
signing_env bash "$src/scripts/package.sh" --check "$work/stamped" >>checked.out 2>&1 \
  && fail "the settings check passed a release folder that holds a release"

# A release folder, empty when the build starts, that fills up while the
# files are signed (another build writing there): the release is not put
# inside it, and the build fails.
mkdir wrap filling filling.dist
printf '#!/bin/sh\n[ "$1" = sign ] && echo other > "%s"\nexec "%s" "$@"\n' \
  "$work/filling/other" "$(command -v osslsigncode)" > wrap/osslsigncode
chmod +x wrap/osslsigncode
PATH="$work/wrap:$PATH" signing_env bash "$src/scripts/package.sh" "$x64" "$x86" filling.dist "$work/filling" \
  >filling.out 2>&1 && fail "a release folder that filled up during signing: the build passed"
grep -qF "$work/filling is no longer empty" filling.out || fail "no message that the release folder filled up: $(tail -n 2 filling.out)"
[ "$(ls -A filling)" = other ] || fail "the release folder holds '$(ls -A filling | paste -sd' ')', not only what another wrote there"
compgen -G "$work/.release.*" >/dev/null && fail "a staging folder is left: $(ls -d "$work"/.release.*)"

if [ $failed = 0 ]; then echo "OK: every file signed, time-stamped and verified; the release kept and checked"; else exit 1; fi
