#!/usr/bin/env bash
# bench.sh X64_TREE DIST: the shipped program against bare programs of ours
# that do the platform work it must do (tools/bench), started side by side in
# this Wine prefix, A B A B, with the simulated driver installed; then the
# sizes of the stripped shipped binaries. Run it through scripts/wine-session.sh.
# PK_BENCH_PAIRS sets the number of pairs (default 21).
set -euo pipefail
x64=$(realpath "$1")
dist=$(realpath "$2")
pairs=${PK_BENCH_PAIRS:-21}
WINE=/usr/lib/wine/wine64
driver_key='HKLM\SOFTWARE\Norvale\NVD07C1'

for f in "$dist/PowerkeepMain.exe" "$dist/Menuglot.dll" "$dist/Language.ini" \
         "$x64/bin/simdriver.dll" "$x64/bin/bench_harness.exe" "$x64/bin/bench_dialog.exe" \
         "$x64/bin/bench_switch.exe" "$x64/bin/bench_query.exe"; do
  [ -f "$f" ] || { echo "bench: $f is missing; build and stage first" >&2; exit 1; }
done

work=$(mktemp -d "$x64/bench.XXXXXX")
cleanup() {
  "$WINE" reg delete "$driver_key" /f >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The product as staged, the bare programs beside it (they read the same
# Language.ini and catalogue), and the simulated driver registered.
mkdir -p "$work/app" "$work/driver"
cp -r "$dist/." "$work/app/"
rm -f "$work/app/Menuglot.dll"
cp "$x64/bin/bench_dialog.exe" "$x64/bin/bench_switch.exe" "$x64/bin/bench_query.exe" "$work/app/"
cp "$x64/bin/simdriver.dll" "$work/driver/"
printf '[Driver]\r\nInfo=0x2\r\nControl=0x305\r\n' >"$work/driver/simdriver.ini"
winpath() { echo "Z:${1//\//\\}"; }
"$WINE" reg add "$driver_key" /v InstPath /d "$(winpath "$work/driver")\\" /f >/dev/null
"$WINE" reg add "$driver_key" /v DllName /d simdriver.dll /f >/dev/null

harness=$(winpath "$x64/bin/bench_harness.exe")
echo "Median of $pairs pairs, started alternately; ratio = PowerkeepMain / bare program."
echo
echo "| Measure | PowerkeepMain.exe | bare program | ratio |"
echo "|---|---|---|---|"
(cd "$work/app" && "$WINE" "$harness" dialog "$pairs" "PowerkeepMain.exe" "bench_dialog.exe")
rm -f "$work/driver/simdriver.log"
(cd "$work/app" && "$WINE" "$harness" exit "$pairs" "PowerkeepMain.exe /e" "bench_switch.exe")
# Every silent start, on either side, must have written the control word once.
writes=$(grep -c '^SetPowerkeepControl 0x00000305' "$work/driver/simdriver.log" || true)
if [ "$writes" -ne $((2 * (pairs + 1))) ]; then
  echo "bench: $writes control-word writes for $((2 * (pairs + 1))) silent starts" >&2
  exit 1
fi
# "/q" against a bare read: each start reads the word once and writes none.
rm -f "$work/driver/simdriver.log"
(cd "$work/app" && "$WINE" "$harness" line "$pairs" "PowerkeepMain.exe /q" "bench_query.exe")
reads=$(grep -c '^GetPowerkeepControl' "$work/driver/simdriver.log" || true)
if [ "$reads" -ne $((2 * (pairs + 1))) ] || grep -q '^SetPowerkeepControl' "$work/driver/simdriver.log"; then
  echo "bench: $reads control-word reads, or a write, for $((2 * (pairs + 1))) query starts" >&2
  exit 1
fi

echo
echo "| Stripped binary | Size | Limit |"
echo "|---|---|---|"
size_row() {
  local file=$1 strip=$2 limit_kb=$3 tmp
  tmp=$(mktemp)
  "$strip" -o "$tmp" "$file"
  local bytes
  bytes=$(stat -c %s "$tmp")
  rm -f "$tmp"
  printf '| %s | %d bytes (%.1f KB) | %d KB%s |\n' "$(basename "$file")" "$bytes" \
    "$(awk -v b="$bytes" 'BEGIN { print b / 1024 }')" "$limit_kb" "$([ "$bytes" -le $((limit_kb * 1024)) ] || echo ', over')"
}
size_row "$dist/PowerkeepMain.exe" x86_64-w64-mingw32-strip 100
size_row "$dist/Menuglot.dll" i686-w64-mingw32-strip 16
