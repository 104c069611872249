#!/usr/bin/env bash
# screenshots.sh [TREE]
# Takes docs/dialog-three.png and docs/dialog-two.png: PowerkeepMain of the
# x64 build TREE (default build/x64), with the English catalogue and the
# simulated driver, each layout in a Wine virtual desktop under a private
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
mkdir -p "$work/English" "$work/driver"
cp "$tree/bin/PowerkeepMain.exe" "$work/"
cp "$root/lang/Language.ini" "$work/"
cp "$root/lang/English/PWKMSG.ini" "$work/English/"
cp "$tree/bin/simdriver.dll" "$work/driver/"

key='HKLM\SOFTWARE\Norvale\NVD07C1'
"$WINE" reg add "$key" /v InstPath /d "$(winpath "$work/driver")\\" /f >/dev/null
"$WINE" reg add "$key" /v DllName /d simdriver.dll /f >/dev/null

# shot NAME INFO CONTROL: the dialog for a capability word and control word,
# taken inside the virtual desktop that shows it.
shot() {
  printf '[Driver]\r\nInfo=%s\r\nControl=%s\r\n' "$2" "$3" > "$work/driver/simdriver.ini"
  rm -f "$work/$1.bmp"
  "$WINE" explorer /desktop=shot,640x480 "$(winpath "$tree/bin/winshot.exe")" \
    "$(winpath "$work/PowerkeepMain.exe")" "$(winpath "$work/$1.bmp")"
  [ -s "$work/$1.bmp" ] || { echo "screenshots: no picture for $1" >&2; exit 1; }
  convert "$work/$1.bmp" -strip "$root/docs/$1.png"
  echo "docs/$1.png: $(identify -format '%wx%h' "$root/docs/$1.png")"
}

mkdir -p "$root/docs"
shot dialog-three 0x2 0x305
shot dialog-two 0x0 0x305
"$WINE" reg delete "$key" /f >/dev/null
