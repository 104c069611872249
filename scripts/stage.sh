#!/usr/bin/env bash
# stage.sh X64_TREE X86_TREE DIST: collects what ships into DIST. Fails when
# a binary is missing; lang/ comes from the source tree, wherever this runs.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: stage.sh X64_TREE X86_TREE DIST" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/shipped.sh"
declare -A tree=([x64]=$1 [x86]=$2); dist=$3
# The shipped binaries the package installs as files.
files=()
while read -r name t _; do files+=("${tree[$t]}/bin/$name"); done < <(shipped File)
for f in "${files[@]}"; do
  [ -f "$f" ] || { echo "stage: $f is missing (build it first)" >&2; exit 1; }
done
rm -rf "$dist"; mkdir -p "$dist"
cp "${files[@]}" "$dist/"
# Language.ini and one folder per language, as they lie in lang/.
cp -r "$root/lang/." "$dist/"
echo "staged: $(cd "$dist" && ls | tr '\n' ' ')"
