#!/usr/bin/env bash
# x86-session.sh [--wow64] RUNTIME PREFIX COMMAND...
# Runs COMMAND where 32-bit Windows programs run: 32-bit Wine from RUNTIME
# (scripts/x86-runtime.sh unpacks it) under qemu-i386, with a 32-bit Wine
# prefix of its own (created once, then reused) and a persistent wineserver.
# With --wow64, PREFIX is a 64-bit prefix whose 32-bit programs run that way
# (what a 64-bit Windows does with a 32-bit custom action); COMMAND then runs
# through scripts/wine-session.sh, with its display, and PK_WINE64 names the
# 64-bit loader to start programs with.
# Everything runs in a new user, mount and PID namespace: qemu-i386 is
# registered in that namespace's own binfmt_misc only, and when COMMAND ends
# (or this script is killed) the kernel ends every process left in it.
# Its exit code is COMMAND's.
set -euo pipefail
. "$(dirname "$0")/no-randomize.sh"
mode=win32
[ "${1:-}" = --wow64 ] && { mode=wow64; shift; }
runtime=$(realpath -m "$1"); prefix=$(realpath -m "$2"); shift 2
root=$runtime/root

# Process 1 only in the new PID namespace.
if [ $$ != 1 ]; then
  [ -f "$root/.complete" ] || { echo "x86-session: no runtime in $runtime; run scripts/x86-runtime.sh $runtime" >&2; exit 1; }
  flag=(); [ $mode = wow64 ] && flag=(--wow64)
  exec unshare --user --map-root-user --mount --pid --fork --kill-child --mount-proc \
    "$0" "${flag[@]}" "$runtime" "$prefix" "$@"
fi

# i386 ELF programs, whether executables or shared objects, go to the
# emulator, which is opened here (F) so that it need not be visible later.
binfmt=/proc/sys/fs/binfmt_misc
mount -t binfmt_misc binfmt_misc "$binfmt" || {
  echo "x86-session: no binfmt_misc of its own in a user namespace (Linux 6.7 or later has one)" >&2
  exit 1
}
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":qemu-i386:M::$magic:$mask:$root/usr/bin/qemu-i386:F" >"$binfmt/register"

export QEMU_LD_PREFIX=$root
# The host's 64-bit wineserver of the same version serves 32-bit clients
# natively, far faster than an emulated one.
export WINESERVER=/usr/lib/wine/wineserver64
export PK_WINE32=$root/usr/lib/wine/wine

# Each loader starts a program of the other kind with the loader beside its
# own real path (`wine` beside `wine64` and back), and the host's wine64 has
# none (without it a 64-bit prefix is created with an empty syswow64). So the
# session runs copies of both (links would be resolved to their own folders)
# in a tree of its own, with links to the library and data folders both look
# for relative to themselves.
wow64_loader() {
  local tree=$runtime/wow64 tmp
  if ! cmp -s /usr/lib/wine/wine64 "$tree/usr/lib/wine/wine64" ||
     ! cmp -s "$root/usr/lib/wine/wine" "$tree/usr/lib/wine/wine"; then
    tmp=$(mktemp -d "$runtime/wow64.XXXXXX")
    mkdir -p "$tmp/usr/lib/wine" "$tmp/usr/lib/x86_64-linux-gnu" "$tmp/usr/lib/i386-linux-gnu" "$tmp/usr/share"
    cp /usr/lib/wine/wine64 "$root/usr/lib/wine/wine" "$tmp/usr/lib/wine/"
    ln -s /usr/lib/x86_64-linux-gnu/wine "$tmp/usr/lib/x86_64-linux-gnu/wine"
    ln -sr "$root/usr/lib/i386-linux-gnu/wine" "$tmp/usr/lib/i386-linux-gnu/wine"
    ln -sr "$root/usr/share/wine" "$tmp/usr/share/wine"
    rm -rf "$tree"
    mv -T "$tmp" "$tree"
  fi
  echo "$tree/usr/lib/wine/wine64"
}

if [ $mode = wow64 ]; then
  # The prefix is created inside this set-up, so that wineboot fills syswow64;
  # one made without it (an empty syswow64) is made anew.
  if [ -f "$prefix/system.reg" ] && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "x86-session: $prefix has no 32-bit system folder; creating it anew" >&2
    rm -rf "$prefix"
  fi
  PK_WINE64=$(wow64_loader)
  export PK_WINE64
  set -- "$(dirname "$(realpath "$0")")/wine-session.sh" "$prefix" "$@"
else
  export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY
  if [ ! -f "$prefix/system.reg" ]; then
    echo "x86-session: creating 32-bit Wine prefix $prefix"
    mkdir -p "$prefix"
    SECONDS=0
    "$PK_WINE32" wineboot --init >/dev/null 2>&1
    "$WINESERVER" -w
    echo "x86-session: prefix ready in $SECONDS s"
  fi
  "$WINESERVER" -f -p >/dev/null 2>&1 &
  # The first program starts Wine's own background processes; start them here,
  # away from COMMAND's output pipes, which they would otherwise hold open.
  "$PK_WINE32" cmd /c exit >/dev/null 2>&1 </dev/null || true
fi

# As process 1 this shell would ignore TERM, INT and HUP; exiting on them
# ends the namespace. COMMAND runs in the background so that wait can be
# interrupted by them.
trap 'exit 143' TERM INT HUP
set +e
"$@" <&0 &
wait $!
rc=$?
set -e
# (wine-session.sh has ended its own servers.)
if [ $mode = win32 ]; then "$WINESERVER" -k >/dev/null 2>&1 || true; fi
exit $rc
