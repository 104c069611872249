#!/usr/bin/env bash
# check_imports.sh OBJDUMP BINARY: the binary imports system DLLs only; the
# C++ runtime, libgcc and the thread library are linked in statically.
set -euo pipefail
objdump=$1; bin=$2
[ -f "$bin" ] || { echo "missing: $bin"; exit 1; }
dlls=$("$objdump" -p "$bin" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || { echo "no imports found in $bin"; exit 1; }
system='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|comctl32|uxtheme|msvcrt|ole32|version)\.dll$'
bad=$(grep -vE "$system" <<<"$dlls" || true)
echo "imports of $(basename "$bin"): $(echo $dlls)"
if [ -n "$bad" ]; then echo "not a system DLL: $bad"; exit 1; fi
