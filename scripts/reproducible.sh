#!/usr/bin/env bash
# reproducible.sh DIST: builds this working tree a second time in a scratch
# folder of its own (the sources as they are, tracked and untracked), then
# compares every file staged there with DIST byte by byte and prints the
# SHA-256 of each. Exit code 1 when a file differs or is missing on one side.
set -euo pipefail
dist=$(realpath "$1")
start=$(date +%s)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/powerkeep-rebuild.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

src=$scratch/src
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"

# What ships, without the tools and the test suite.
echo "reproducible: second build in $src"
make -C "$src" all CMAKE_ARGS=-DPK_TESTS=OFF >"$scratch/build.log" 2>&1 ||
  { tail -n 30 "$scratch/build.log"; echo "reproducible: the second build failed" >&2; exit 1; }

files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
failed=0
if ! diff <(files "$dist") <(files "$src/dist") >"$scratch/lists"; then
  echo "reproducible: the two builds staged different files:"
  sed -n 's/^< /  only in the first:  /p; s/^> /  only in the second: /p' "$scratch/lists"
  failed=1
fi
while IFS= read -r f; do
  [ -f "$src/dist/$f" ] || continue
  sum=$(sha256sum "$dist/$f" | cut -d' ' -f1)
  if cmp -s "$dist/$f" "$src/dist/$f"; then
    echo "$sum  $f"
  else
    echo "DIFFERS  $f: $sum here, $(sha256sum "$src/dist/$f" | cut -d' ' -f1) in the second build"
    cmp -l "$dist/$f" "$src/dist/$f" | head -n 5 | sed 's/^/  byte, octal values: /'
    failed=1
  fi
done < <(files "$dist")

echo "reproducible: $([ $failed -eq 0 ] && echo identical || echo NOT identical), $(( $(date +%s) - start )) s"
exit $failed
