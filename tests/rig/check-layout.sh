#!/usr/bin/env bash
# check-layout.sh RUN PROBE: every Wine process of the session's prefix runs
# with address-space randomisation off, as the kernel reports it
# (ADDR_NO_RANDOMIZE, 0x40000, in /proc/PID/personality): the wineserver,
# the programs the session started, a test program started through RUN (the
# rig) and a program that one starts in turn (PROBE starts itself again).
set -uo pipefail
run=$1 probe=$2
prefix=${WINEPREFIX:?check-layout.sh: run inside scripts/wine-session.sh or x86-session.sh}
d=$(mktemp -d)
"$run" "$probe" "Z:${d//\//\\}" &
probe_pid=$!
trap 'touch "$d/done"; wait $probe_pid; rm -rf "$d"' EXIT
for _ in $(seq 600); do [ -f "$d/ready" ] && break; sleep 0.1; done
[ -f "$d/ready" ] || { echo "FAIL: the probe's child did not start within 60 s"; exit 1; }

fail=0 probes=0 services=0
for p in /proc/[0-9]*; do
  exe=$(readlink "$p/exe" 2>/dev/null) || continue
  case ${exe##*/} in wine|wine64|wineserver*|qemu-i386*) ;; *) continue ;; esac
  grep -qzx "WINEPREFIX=$prefix" "$p/environ" 2>/dev/null || continue
  pers=$(cat "$p/personality" 2>/dev/null) || continue
  what=$(tr '\0' ' ' <"$p/cmdline")
  case $what in *layout_probe*) probes=$((probes + 1)) ;; *services.exe*) services=$((services + 1)) ;; esac
  if (( 0x$pers & 0x40000 )); then
    echo "ok   ${p#/proc/} $pers $what"
  else
    echo "FAIL ${p#/proc/} $pers $what: address-space randomisation is on"
    fail=1
  fi
done
[ $probes -ge 2 ] || { echo "FAIL: found $probes of the probe's two processes"; fail=1; }
[ $services -ge 1 ] || { echo "FAIL: found no services.exe of the session"; fail=1; }
exit $fail
