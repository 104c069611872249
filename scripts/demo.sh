#!/usr/bin/env bash
# demo.sh X64_TREE DIST RUNTIME: installs the product with the shipped
# package (DIST/Powerkeep-<version>.msi, silently with msiexec, as an
# administrator would) beside the simulated driver (a three-choice platform,
# currently on while on mains power only) in a 64-bit Wine prefix of its own
# whose 32-bit programs, the package's custom action among them, run under
# the 32-bit Wine of RUNTIME (scripts/x86-session.sh --wow64); shows where
# the Start-menu entries landed and the settings dialog, then runs one silent
# switch, tells the setting before and after and the change event the switch
# wrote, and reads the setting back with /q, as an administrator's script
# does.
# With DISPLAY set the dialog opens on that display until you close it;
# without, it runs under Xvfb: the screenshot tool takes its picture
# (build/demo.png) and closes it through its window.
set -euo pipefail
usage() { echo "usage: demo.sh X64_TREE DIST RUNTIME" >&2; exit 2; }
self=$(realpath "$0")
if [ "${1:-}" != "--inside" ]; then
  [ $# -eq 3 ] || usage
  x64=$(realpath -m "$1"); dist=$(realpath -m "$2"); runtime=$(realpath -m "$3")
  cd "$(dirname "$0")/.."
  msi="$dist/Powerkeep-$(setup/make-msi.sh --version).msi"
  [ -f "$x64/bin/winshot.exe" ] && [ -f "$x64/bin/simdriver.dll" ] && [ -f "$msi" ] ||
    { echo "demo: build first (make)" >&2; exit 1; }
  demo=$(realpath -m build/demo)
  rm -rf "$demo/driver" "$demo"/Powerkeep-*.msi
  mkdir -p "$demo/driver"
  cp "$msi" "$x64/bin/winshot.exe" "$demo/"
  cp "$x64/bin/simdriver.dll" "$demo/driver/"
  printf '[Driver]\r\nVersion=0x311\r\nInfo=0x2\r\nControl=0x00000305\r\n' >"$demo/driver/simdriver.ini"
  [ -n "${DISPLAY:-}" ] && export PK_USE_DISPLAY=1
  exec scripts/x86-session.sh --wow64 "$runtime" "$demo/prefix" "$self" --inside "$demo" "$(basename "$msi")"
fi

demo=$2 package=$3
WINE=$PK_WINE64
winpath() { echo "Z:${1//\//\\}"; }
# A REG_SZ value of the product's key, as the package wrote it.
product_value() {
  "$WINE" reg query 'HKLM\Software\Norvale\Powerkeep' /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1  *REG_SZ  *//p"
}

"$WINE" reg add 'HKLM\SOFTWARE\Norvale\NVD07C1' /v InstPath /d "$(winpath "$demo/driver")\\" /f >/dev/null 2>&1
"$WINE" reg add 'HKLM\SOFTWARE\Norvale\NVD07C1' /v DllName /d simdriver.dll /f >/dev/null 2>&1
# Wine's installer puts per-machine entries into the user's Programs folder;
# pointed at the all-users one, they land where Windows puts them and where
# Menuglot renames them.
"$WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v Programs /t REG_EXPAND_SZ /d '%ProgramData%\Microsoft\Windows\Start Menu\Programs' /f >/dev/null 2>&1

# What an earlier demo installed goes first, so that the package installs
# rather than repairs (another version it upgrades).
"$WINE" msiexec /x "$(winpath "$demo/$package")" /qn >/dev/null 2>&1 || true
echo "demo: installing the shipped package $package (msiexec /i $package /qn, as an administrator would); its 32-bit custom action runs in Wine's 32-bit custom-action host under qemu-i386"
rc=0
"$WINE" msiexec /i "$(winpath "$demo/$package")" /qn /l*v "$(winpath "$demo/install.log")" >/dev/null 2>&1 || rc=$?
# The shell sees the low 8 bits of msiexec's code (67 for 1603).
[ "$rc" = 0 ] || { echo "demo: msiexec exit code $rc (low 8 bits); log in build/demo/install.log" >&2; exit 1; }
grep -a -o 'Powerkeep: TranslateStartMenu([^)]*) returned [0-9-]*' "$demo/install.log" | head -n1 | sed 's/^/demo: custom action: /' || true
installdir=$(product_value InstallDir)
app="${installdir}PowerkeepMain.exe"
echo "demo: installed version $(product_value Version) in $installdir"
echo "demo: Start-menu entries, in C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Powerkeep:"
ls -1 "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Powerkeep" | sed 's/^/demo:   /'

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
    "$app" "$(winpath "$demo/demo.bmp")" >/dev/null 2>&1
  [ -s "$demo/demo.bmp" ] || { echo "demo: the dialog did not show" >&2; exit 1; }
  convert "$demo/demo.bmp" -strip "$(dirname "$demo")/demo.png"
  echo "demo: picture of the dialog saved to build/demo.png"
fi
echo "demo: driver setting after the dialog: $(setting)"

echo "demo: running 'PowerkeepMain.exe /b' (on while on mains power or battery, silently)"
# Wine keeps no event log: it prints each event's ID and strings on its
# debug channels, which stand in for the Application log here.
rc=0
WINEDEBUG=-all,+eventlog,fixme+advapi "$WINE" "$app" /b >/dev/null 2>"$demo/events.txt" || rc=$?
echo "demo: exit code $rc; driver setting now: $(setting)"
id=$(grep -a -o 'advapi:ReportEventW ([^)]*' "$demo/events.txt" | head -n1 | cut -d, -f4 || true)
echo "demo: the event it wrote (Application log, source Powerkeep, event ID $(( ${id:-0} ))):"
grep -a ':eventlog:ReportEventW ' "$demo/events.txt" | sed 's/^.*:eventlog:ReportEventW /demo:   /' || true
echo "demo: reading the setting back as a script does (\$mode = & PowerkeepMain.exe /q)"
rc=0
line=$("$WINE" "$app" /q 2>/dev/null) || rc=$?
echo "demo: /q wrote the line '${line%$'\r'}', exit code $rc"
