#!/usr/bin/env bash
# x86-session.sh RUNTIME PREFIX COMMAND...
# Runs COMMAND where 32-bit Windows programs run: 32-bit Wine from RUNTIME
# (scripts/x86-runtime.sh unpacks it) under qemu-i386, with a 32-bit Wine
# prefix of its own (created once, then reused) and a persistent wineserver.
# Everything runs in a new user, mount and PID namespace: qemu-i386 is
# registered in that namespace's own binfmt_misc only, and when COMMAND ends
# (or this script is killed) the kernel ends every process left in it.
# Its exit code is COMMAND's.
set -euo pipefail
runtime=$(realpath -m "$1"); prefix=$(realpath -m "$2"); shift 2
root=$runtime/root

# Process 1 only in the new PID namespace.
if [ $$ != 1 ]; then
  [ -f "$root/.complete" ] || { echo "x86-session: no runtime in $runtime; run scripts/x86-runtime.sh $runtime" >&2; exit 1; }
  exec unshare --user --map-root-user --mount --pid --fork --kill-child --mount-proc \
    "$0" "$runtime" "$prefix" "$@"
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
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The host's 64-bit wineserver of the same version serves 32-bit clients
# natively, far faster than an emulated one.
export WINESERVER=/usr/lib/wine/wineserver64
export PK_WINE32=$root/usr/lib/wine/wine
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

# As process 1 this shell would ignore TERM, INT and HUP; exiting on them
# ends the namespace. COMMAND runs in the background so that wait can be
# interrupted by them.
trap 'exit 143' TERM INT HUP
set +e
"$@" <&0 &
wait $!
rc=$?
set -e
"$WINESERVER" -k >/dev/null 2>&1 || true
exit $rc
