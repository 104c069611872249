#!/usr/bin/env bash
# make-variant.sh OUT.msi BINDIR VERSION FAIL.dll SEQUENCE
# A test-only variant of the package: setup/Powerkeep.wxs with one deferred,
# not impersonated action from FAIL.dll (its export Fail returns 1603) at
# SEQUENCE of the execute sequence, run only when the property PKFAIL is set
# on the command line; and two more pairs of entry names, whose localized
# names hold '%' and "%41" (PK_EXTRA_PAIRS), for the rollback tests. Built by
# setup/make-msi.sh like the test package.
set -euo pipefail
out=$1; bindir=$2; version=$3; fail=$(realpath "$4"); sequence=$5
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
sed -e "s|^    <InstallExecuteSequence>|    <Binary Id=\"FailAction\" SourceFile=\"\$(var.BinDir)/$(basename "$fail")\"/>\n    <CustomAction Id=\"FailHere\" BinaryKey=\"FailAction\" DllEntry=\"Fail\" Execute=\"deferred\" Impersonate=\"no\" Return=\"check\"/>\n&\n      <Custom Action=\"FailHere\" Sequence=\"$sequence\">PKFAIL</Custom>|" \
  "$src/setup/Powerkeep.wxs" > "$work/Powerkeep.wxs"
grep -q 'Action="FailHere"' "$work/Powerkeep.wxs" || { echo "make-variant: no execute sequence found" >&2; exit 1; }
PK_EXTRA_PAIRS=$'Powerkeep.lnk|100% Powerkeep.lnk\nUninstall Powerkeep.lnk|%41 Gone.lnk' \
PK_WXS="$work/Powerkeep.wxs" PK_EXTRA_BIN="$fail" bash "$src/setup/make-msi.sh" "$out" "$bindir" "$version"
