#!/usr/bin/env bash
# demo.sh X64_TREE DIST: installs the staged product beside the simulated
# driver (a three-choice platform, currently on while on mains power only) in
# a Wine prefix of its own, shows the settings dialog, then runs one silent
# switch and tells the setting before and after.
# With DISPLAY set the dialog opens on that display until you close it;
# without, it runs under Xvfb and the picture is saved to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--inside" ]; then
  x64=$1; dist=$2
  demo=$(realpath -m build/demo)
  rm -rf "$demo/app" "$demo/driver"
  mkdir -p "$demo/app" "$demo/driver"
  cp -r "$dist/." "$demo/app/"
  cp "$x64/bin/simdriver.dll" "$demo/driver/"
  printf '[Driver]\r\nVersion=0x311\r\nInfo=0x2\r\nControl=0x00000305\r\n' >"$demo/driver/simdriver.ini"
  [ -n "${DISPLAY:-}" ] && export PK_USE_DISPLAY=1
  exec scripts/wine-session.sh "$demo/prefix" "$0" --inside "$demo"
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
  "$WINE" explorer /desktop=Powerkeep,640x480 "$app" >/dev/null 2>&1 &
  pid=$!
  sleep 4
  import -display "$DISPLAY" -window root -crop 640x480+0+0 +repage "$(dirname "$demo")/demo.png"
  echo "demo: screenshot of the dialog saved to build/demo.png"
  # Closing the dialog's window ends it like its close button; taskkill must
  # run on the same desktop to see the window.
  "$WINE" explorer /desktop=Powerkeep,640x480 taskkill /im PowerkeepMain.exe >/dev/null 2>&1 || true
  for _ in $(seq 50); do pgrep -f "$app" >/dev/null || break; sleep 0.2; done
  kill "$pid" 2>/dev/null || true
fi
echo "demo: driver setting after the dialog: $(setting)"

echo "demo: running 'PowerkeepMain.exe /b' (on while on mains power or battery, silently)"
"$WINE" "$app" /b >/dev/null 2>&1
echo "demo: exit code $?; driver setting now: $(setting)"
