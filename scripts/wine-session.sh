#!/usr/bin/env bash
# wine-session.sh PREFIX COMMAND...
# (PK_USE_DISPLAY=1: use the caller's DISPLAY instead of a private Xvfb;
# PK_WINE64: the 64-bit loader, which scripts/x86-session.sh --wow64 sets;
# WINESERVER: the wineserver)
# Runs COMMAND with a private Wine prefix (created once, then reused), a
# persistent wineserver and an Xvfb display of its own. Both servers are
# stopped by PID when COMMAND ends, whatever its outcome; its exit code is kept.
set -euo pipefail
. "$(dirname "$0")/no-randomize.sh"
prefix=$(realpath -m "$1"); shift

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export PK_WINE64=${PK_WINE64:-/usr/lib/wine/wine64}
WINE=$PK_WINE64
server=${WINESERVER:-wineserver}

xvfb_pid=""; ws_pid=""; dispfile=$(mktemp)
cleanup() {
  # Ends the Wine processes this session left in its prefix, then the servers.
  [ -n "$ws_pid" ] && { "$server" -k >/dev/null 2>&1 || true; }
  [ -n "$ws_pid" ] && kill "$ws_pid" 2>/dev/null && wait "$ws_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$dispfile"
}
trap cleanup EXIT

# Our own display, on a free number that Xvfb picks itself, unless the
# caller asks for the user's display (PK_USE_DISPLAY=1 with DISPLAY set).
if [ "${PK_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$dispfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
  [ -s "$dispfile" ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$dispfile")"
fi

if [ ! -f "$prefix/system.reg" ]; then
  echo "wine-session: creating Wine prefix $prefix" >&2
  mkdir -p "$prefix"
  "$WINE" wineboot --init >/dev/null 2>&1
  # Without a window manager, Wine waits for each managed window to close.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$server" -w
fi

# Wine does not find its own fonts in this packaging; without them dialogs
# draw in a substitute face of other metrics.
if [ -d /usr/share/wine/fonts ]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi

"$server" -f -p >/dev/null 2>&1 &
ws_pid=$!
# The first program starts Wine's own background processes; start them here,
# away from COMMAND's output pipes, which they would otherwise hold open.
"$WINE" cmd /c exit >/dev/null 2>&1 </dev/null || true

set +e
"$@"
rc=$?
set -e
exit $rc
