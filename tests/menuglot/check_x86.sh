#!/usr/bin/env bash
# check_x86.sh DLL: the shipped 32-bit Menuglot.dll has the form the installer
# relies on: a PE32 i386 DLL named Menuglot.dll in its export directory,
# TranslateStartMenu @1 and RestoreStartMenu @2 under plain names, both
# stdcall with two arguments (ret $0x8). Its imports are checked with every
# other shipped binary's (tests/shipping, SystemImportsOnly).
set -uo pipefail
dll=${1:?usage: check_x86.sh DLL}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if [ ! -f "$dll" ]; then
  echo "FAIL: $dll does not exist; build the x86 tree (make stages it in dist/)"
  exit 1
fi
if ! headers=$("$objdump" -p "$dll" 2>&1); then
  echo "FAIL: $objdump cannot read $dll: $headers"
  exit 1
fi

grep -q 'file format pei-i386$' <<<"$headers" || fail "not a PE32 i386 image: $(grep -m1 'file format' <<<"$headers")"
# The DLL flag is one of the lines listed under Characteristics.
awk '/^Characteristics/ {on=1; next} on && /^$/ {exit} on && $1 == "DLL" {dll=1} END {exit !dll}' \
  <<<"$headers" || fail "the image is not marked as a DLL"

name=$(awk '$1 == "Name" && NF == 3 {print $3; exit}' <<<"$headers")
[ "$name" = Menuglot.dll ] || fail "export directory name is '$name', not Menuglot.dll"

image_base=$(awk '$1 == "ImageBase" {print $2; exit}' <<<"$headers")
ordinal_base=$(awk '/^Ordinal Base/ {print $3; exit}' <<<"$headers")
# "[   0] +base[   1] 170e Export RVA": ordinal and address of each export.
declare -A rva_of_ordinal=()
while read -r ordinal rva; do
  rva_of_ordinal[$ordinal]=$rva
done < <(sed -n 's/^\t\[ *[0-9]*\] +base\[ *\([0-9]*\)\] \([0-9a-f]*\) Export RVA$/\1 \2/p' <<<"$headers")
# "[   1] RestoreStartMenu": index into the address table, and name.
declare -A ordinal_of_name=()
while read -r index export_name; do
  ordinal_of_name[$export_name]=$((index + ordinal_base))
done < <(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' <<<"$headers")

expected="RestoreStartMenu=2 TranslateStartMenu=1"
actual=$(for n in "${!ordinal_of_name[@]}"; do echo "$n=${ordinal_of_name[$n]}"; done | sort | xargs)
[ "$actual" = "$expected" ] || fail "exports are '$actual', expected '$expected'"

# The first return of each export must remove its two arguments.
for export_name in TranslateStartMenu RestoreStartMenu; do
  ordinal=${ordinal_of_name[$export_name]:-}
  rva=${ordinal:+${rva_of_ordinal[$ordinal]:-}}
  if [ -z "$rva" ] || [ -z "$image_base" ]; then
    fail "no address for $export_name"
    continue
  fi
  start=$((0x$image_base + 0x$rva))
  ret=$("$objdump" -d --start-address=$start --stop-address=$((start + 4096)) "$dll" |
        awk -F'\t' 'NF >= 3 && $3 ~ /^ret/ {print $3; exit}')
  [[ "$ret" =~ ^ret\ +\$0x8$ ]] || fail "$export_name returns with '${ret:-nothing found}', not 'ret \$0x8'"
done

if [ $failed -ne 0 ]; then
  echo "$dll: not the expected 32-bit Menuglot.dll"
  exit 1
fi
echo "$dll: PE32 i386 DLL Menuglot.dll, exports $actual, stdcall ret \$0x8"
