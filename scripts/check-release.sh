#!/usr/bin/env bash
# check-release.sh RELEASE CA TSA_CA X64_TREE X86_TREE: checks a signed,
# time-stamped release as a verifier does, and against this commit's build.
# RELEASE is a release folder (the package and the signed binaries beside
# it, as `make SIGN_PFX=...` writes it) or a package alone, wherever it
# lies; CA the certificate (PEM) its signatures must chain to, TSA_CA that of
# the time-stamp authority. The package, every shipped binary inside it and
# every one beside it must
# - carry a signature that verifies (osslsigncode's exit status: its chain
#   ends at CA, and it covers the file as it is) with a time stamp that
#   verifies against TSA_CA;
# - have the digest, computed from the release's file, of this build: for a
#   binary that of the unsigned one in X64_TREE or X86_TREE, for the package
#   that of the package setup/make-msi.sh of this commit (git HEAD) builds
#   from the signed binaries inside it.
# The checkout must be clean (no change, no untracked file), and the
# variants' settings (PK_WXS, PK_EXTRA_*) are ignored.
# Time stamps make every signed build unique, but these digests repeat.
# Exit code 1 when anything differs, 2 on wrong use.
set -euo pipefail
usage="usage: check-release.sh RELEASE CA TSA_CA X64_TREE X86_TREE"
[ $# = 5 ] || { echo "$usage" >&2; exit 2; }
release=$1; ca=$2; tsa_ca=$3
for f in "$release" "$ca" "$tsa_ca"; do
  [ -e "$f" ] || { echo "check-release: '$f' does not exist ($usage; make check-release RELEASE=... CA=... TSA_CA=...)" >&2; exit 2; }
done
src=$(cd "$(dirname "$0")/.." && pwd)
source "$src/scripts/shipped.sh"
# The settings of the tests' package variants (setup/make-msi.sh) never
# reach the rebuild: what is checked is the shipped package.
unset PK_WXS "${!PK_EXTRA_@}"
declare -A tree=([x64]=$4 [x86]=$5)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

if [ -d "$release" ]; then
  dir=$(realpath "$release")
  mapfile -t found < <(find "$dir" -maxdepth 1 -name 'Powerkeep-*.msi')
  [ ${#found[@]} = 1 ] || { echo "check-release: $release holds ${#found[@]} packages, not one" >&2; exit 2; }
  msi=${found[0]}
else
  dir=; msi=$(realpath "$release")
fi
commit=$(git -C "$src" rev-parse HEAD 2>/dev/null) \
  || { echo "check-release: $src is not a git checkout: check out the release's commit" >&2; exit 2; }
# The build trees are this checkout's build: a checkout with changes or
# untracked files is not the commit, so nothing checked against it says
# anything about the commit.
dirty=$(git -C "$src" status --porcelain --untracked-files=all 2>&1) \
  || { echo "check-release: cannot read the state of $src: $dirty" >&2; exit 2; }
if [ -n "$dirty" ]; then
  echo "check-release: $src differs from $commit (commit, stash or remove these, then build again):" >&2
  head -n 10 <<<"$dirty" >&2
  exit 2
fi

failed=0
differs() { echo "DIFFERS  $*"; failed=1; }
# verified LABEL FILE: the signature verifies against CA, its time stamp
# against TSA_CA (osslsigncode falls back to the current time, and still
# succeeds, when the time stamp does not verify).
verified() {
  local out
  if ! out=$(osslsigncode verify -CAfile "$ca" -TSA-CAfile "$tsa_ca" -in "$2" 2>&1); then
    differs "$1: the signature does not verify:" \
      "$(grep -m2 -i 'MISMATCH\|failed\|error\|no signature' <<<"$out" | tr -s ' \t\n' ' ')"
    return 1
  fi
  grep -q 'Timestamp Server Signature verification: ok' <<<"$out" \
    || { differs "$1: no time stamp that verifies against $tsa_ca"; return 1; }
}
# The digest a signature of the file covers, computed from its content
# (EXTRA: -add-msi-dse); empty when it cannot be computed.
digest_of() {
  rm -f "$work/data.der"
  osslsigncode extract-data -h sha256 ${2:-} -in "$1" -out "$work/data.der" >/dev/null 2>&1 || return 0
  openssl asn1parse -inform DER -in "$work/data.der" | sed -n 's/.*OCTET STRING *\[HEX DUMP\]://p' | tail -n 1
}
# check LABEL FILE BUILT [EXTRA]: FILE verifies and has BUILT's digest.
check() {
  [ -f "$2" ] || { differs "$1: not in the release"; return; }
  verified "$1" "$2" || return 0
  local have want
  have=$(digest_of "$2" ${4:-}); want=$(digest_of "$3" ${4:-})
  if [ -z "$have" ] || [ "$have" != "$want" ]; then
    differs "$1: digest ${have:-(none)}, this build's ${want:-(none)}"
  else
    echo "$have  $1"
  fi
}

# The binaries inside the package: installed files and Binary rows.
mkdir "$work/inside" "$work/bin"
msiextract -C "$work/inside" "$msi" >/dev/null || differs "${msi##*/}: its files cannot be extracted"
while read -r f t place; do
  if [ "$place" = File ]; then
    found=$(find "$work/inside" -name "$f" | head -n 1)
    [ -n "$found" ] && cp "$found" "$work/bin/"
  else
    msiinfo extract "$msi" "$place" > "$work/bin/$f" 2>/dev/null || rm -f "$work/bin/$f"
  fi
  check "$f (in the package)" "$work/bin/$f" "${tree[$t]}/bin/$f"
  [ -z "$dir" ] || [ "$place" != File ] || check "$f" "$dir/$f" "${tree[$t]}/bin/$f"
done < <(shipped)

# The package, rebuilt from this commit's packaging sources and the signed
# binaries it holds.
mkdir "$work/commit"
git -C "$src" archive HEAD | tar -x -C "$work/commit"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
if "$work/commit/setup/make-msi.sh" "$work/rebuilt.msi" "$work/bin" >/dev/null 2>"$work/make-msi.err"; then
  check "${msi##*/}" "$msi" "$work/rebuilt.msi" -add-msi-dse
else
  differs "${msi##*/}: cannot be rebuilt from what it holds: $(tail -n 1 "$work/make-msi.err")"
fi
echo "check-release: $([ $failed = 0 ] && echo "the release verifies and is this build ($commit)" || echo "NOT this build, or not intact")"
exit $failed
