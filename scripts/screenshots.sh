#!/usr/bin/env bash
# screenshots.sh [TREE]
# Takes docs/dialog-<layout>-<language>.png: PowerkeepMain of the x64 build
# TREE (default build/x64) with the shipped lang/ folder beside it and the
# simulated driver, each layout in English, German and Japanese (the system
# language through LC_ALL), in a Wine virtual desktop under a private
# display. Needs the targets PowerkeepMain, simdriver and winshot built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(realpath -m "${1:-$root/build/x64}")

if [ "${PK_SHOTS_INSIDE:-0}" != 1 ]; then
  export PK_SHOTS_INSIDE=1 LC_ALL=en_US.UTF-8
  exec "$root/scripts/wine-session.sh" "$tree/wineprefix" "$0" "$tree"
fi

WINE=/usr/lib/wine/wine64
winpath() { echo "Z:${1//\//\\}"; }

work=$(mktemp -d "$tree/shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/driver"
cp "$tree/bin/PowerkeepMain.exe" "$work/"
cp -r "$root/lang/." "$work/"
cp "$tree/bin/simdriver.dll" "$work/driver/"

key='HKLM\SOFTWARE\Norvale\NVD07C1'
"$WINE" reg add "$key" /v InstPath /d "$(winpath "$work/driver")\\" /f >/dev/null
"$WINE" reg add "$key" /v DllName /d simdriver.dll /f >/dev/null

# shot NAME LOCALE INFO CONTROL: the dialog under the system language of
# LOCALE, for a capability word and control word, taken inside the virtual
# desktop that shows it (one desktop per language, started in that language).
shot() {
  printf '[Driver]\r\nInfo=%s\r\nControl=%s\r\n' "$3" "$4" > "$work/driver/simdriver.ini"
  rm -f "$work/$1.bmp"
  LC_ALL=$2 "$WINE" explorer "/desktop=shot-${2%%.*},640x480" "$(winpath "$tree/bin/winshot.exe")" \
    "$(winpath "$work/PowerkeepMain.exe")" "$(winpath "$work/$1.bmp")"
  [ -s "$work/$1.bmp" ] || { echo "screenshots: no picture for $1" >&2; exit 1; }
  convert "$work/$1.bmp" -strip "$root/docs/$1.png"
  echo "docs/$1.png: $(identify -format '%wx%h' "$root/docs/$1.png")"
}

mkdir -p "$root/docs"
for lang in en:en_US.UTF-8 de:de_DE.UTF-8 ja:ja_JP.UTF-8; do
  shot "dialog-three-${lang%%:*}" "${lang#*:}" 0x2 0x305
  shot "dialog-two-${lang%%:*}" "${lang#*:}" 0x0 0x305
done
"$WINE" reg delete "$key" /f >/dev/null
