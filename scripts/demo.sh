#!/usr/bin/env bash
# demo.sh X64_TREE DIST: installs the staged product beside the simulated
# driver (a three-choice platform, currently on while on mains power only) in
# a Wine prefix of its own, shows the settings dialog, then runs one silent
# switch and tells the setting before and after.
# With DISPLAY set the dialog opens on that display until you close it;
# without, it runs under Xvfb: the screenshot tool takes its picture
# (build/demo.png) and closes it through its window.
set -euo pipefail
usage() { echo "usage: demo.sh X64_TREE DIST" >&2; exit 2; }
[ $# -eq 2 ] || usage
self=$(realpath "$0")
if [ "$1" != "--inside" ]; then
  x64=$(realpath -m "$1"); dist=$(realpath -m "$2")
  cd "$(dirname "$0")/.."
  [ -f "$x64/bin/winshot.exe" ] && [ -f "$x64/bin/simdriver.dll" ] && [ -f "$dist/PowerkeepMain.exe" ] ||
    { echo "demo: build and stage first (make)" >&2; exit 1; }
  demo=$(realpath -m build/demo)
  rm -rf "$demo/app" "$demo/driver"
  mkdir -p "$demo/app" "$demo/driver"
  cp -r "$dist/." "$demo/app/"
  cp "$x64/bin/simdriver.dll" "$demo/driver/"
  cp "$x64/bin/winshot.exe" "$demo/"
  printf '[Driver]\r\nVersion=0x311\r\nInfo=0x2\r\nControl=0x00000305\r\n' >"$demo/driver/simdriver.ini"
  [ -n "${DISPLAY:-}" ] && export PK_USE_DISPLAY=1
  exec scripts/wine-session.sh "$demo/prefix" "$self" --inside "$demo"
fi

demo=$2
WINE=/usr/lib/wine/wine64
winpath() { echo "Z:${1//\//\\}"; }
app="$demo/app/PowerkeepMain.exe"

"$WINE" reg add 'HKLM\SOFTWARE\Norvale\NVD07C1' /v InstPath /d "$(winpath "$demo/driver")\\" /f >/dev/null 2>&1
"$WINE" reg add 'HKLM\SOFTWARE\Norvale\NVD07C1' /v DllName /d simdriver.dll /f >/dev/null 2>&1
"$WINE" reg add 'HKLM\Software\Norvale\Powerkeep' /v Version /d 1.0.0.1 /f >/dev/null 2>&1

setting() {
  local control
  control=$(grep -a -o 'Control=0x[0-9a-fA-F]*' "$demo/driver/simdriver.ini" | tr -d '\0' | cut -d= -f2)
  case $(( control & 0xFF )) in
    1) echo "USB charging off (control word $control)";;
    5) echo "USB charging on while on mains power only (control word $control)";;
    4) echo "USB charging on while on mains power or battery (control word $control)";;
    *) echo "unknown (control word $control)";;
  esac
}

echo "demo: driver setting now: $(setting)"
if [ "${PK_USE_DISPLAY:-0}" = 1 ]; then
  echo "demo: opening the settings dialog on $DISPLAY; close it to go on"
  "$WINE" "$app" >/dev/null 2>&1
else
  # Wine's virtual desktop draws real window frames without a window manager.
  # The screenshot tool waits for the dialog, takes it and closes it with
  # IDCANCEL, as its Close button does.
  rm -f "$demo/demo.bmp"
  "$WINE" explorer /desktop=Powerkeep,640x480 "$(winpath "$demo/winshot.exe")" \
    "$(winpath "$app")" "$(winpath "$demo/demo.bmp")" >/dev/null 2>&1
  [ -s "$demo/demo.bmp" ] || { echo "demo: the dialog did not show" >&2; exit 1; }
  convert "$demo/demo.bmp" -strip "$(dirname "$demo")/demo.png"
  echo "demo: picture of the dialog saved to build/demo.png"
fi
echo "demo: driver setting after the dialog: $(setting)"

echo "demo: running 'PowerkeepMain.exe /b' (on while on mains power or battery, silently)"
rc=0
"$WINE" "$app" /b >/dev/null 2>&1 || rc=$?
echo "demo: exit code $rc; driver setting now: $(setting)"
