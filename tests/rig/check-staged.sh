#!/usr/bin/env bash
# check-staged.sh CHECK...: the files a suite reads from dist/ or from the
# other build tree are those of the current build, so that no test runs
# against what an earlier `make` left behind. Each CHECK is one of
#   same STAGED BUILT     STAGED is BUILT as staged: the same bytes (a
#                         signed build writes its release elsewhere)
#   after OUT IN...       OUT was made after each IN, and each IN exists
#                         (the package)
#   lang STAGED_DIR       every file of lang/ lies in STAGED_DIR unchanged
#   built TREE TARGET...  the build tree TREE has nothing left to build
#                         for these targets
# Fails naming every stale file; the remedy is always `make`.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
stale=0
fail() { echo "STALE: $*"; stale=1; }

same() {
  local staged=$1 built=$2
  if [ ! -f "$built" ]; then fail "$built does not exist"
  elif [ ! -f "$staged" ]; then fail "$staged does not exist"
  elif ! cmp -s "$staged" "$built"; then fail "$staged is not the current $built"
  fi
}

after() {
  local out=$1; shift
  [ -f "$out" ] || { fail "$out does not exist"; return; }
  for in in "$@"; do
    if [ ! -e "$in" ]; then fail "$in, an input of $out, does not exist"
    elif [ "$in" -nt "$out" ]; then fail "$out is older than $in"
    fi
  done
}

lang() {
  local f
  while IFS= read -r -d '' f; do
    cmp -s "$src/lang/$f" "$1/$f" || fail "$1/$f is not the current lang/$f"
  done < <(cd "$src/lang" && find . -type f -printf '%P\0')
}

# What the tree's own build would do now: the compile, link and generate
# steps of a dry run (make -n, or ninja -n).
built() {
  local tree=$1; shift
  [ -f "$tree/CMakeCache.txt" ] || { fail "$tree is not configured"; return; }
  local out steps
  if ! out=$(cmake --build "$tree" --target "$@" -- -n 2>&1); then
    fail "$tree: the dry run of its build failed: $(tail -n 3 <<<"$out")"
    return
  fi
  steps=$(grep -oE '(Building [A-Z]+ object|Linking [A-Z]+ [a-z ]+|Generating) [^"]*' <<<"$out" \
            | grep -v 'ninja: no work' | sort -u)
  [ -z "$steps" ] || fail "$tree is not built: $(head -n 3 <<<"$steps" | paste -sd ';' -)"
}

while [ $# -gt 0 ]; do
  check=$1; shift
  args=()
  while [ $# -gt 0 ] && [[ $1 != same && $1 != after && $1 != lang && $1 != built ]]; do
    args+=("$1"); shift
  done
  case $check in
    same|after|lang|built) "$check" "${args[@]}" ;;
    *) echo "check-staged.sh: unknown check '$check'" >&2; exit 2 ;;
  esac
done
if [ $stale = 1 ]; then
  echo "run make: the tests read dist/ and the other build tree, which only make brings up to date"
  exit 1
fi
echo "staged files are current"
