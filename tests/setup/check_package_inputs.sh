#!/usr/bin/env bash
# check_package_inputs.sh SOURCE_DIR BINDIR: setup/make-msi.sh, run on a
# scratch copy of the packaging sources with the shipped binaries in
# BINDIR. Each input of the package gives it other codes: a change to
# make-msi.sh itself (its locks, action types, Upgrade row) or to its
# catalogue reader gives another product and package code; each input of a
# test variant (PK_WXS, PK_EXTRA_BIN, PK_EXTRA_PAIRS) another package code
# of the same product. A catalogue that cannot be read fails the build, and
# no package is written.
set -uo pipefail
src=${1:?usage: check_package_inputs.sh SOURCE_DIR BINDIR}; bindir=$(realpath "${2:?}")
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export SOURCE_DATE_EPOCH=1700000000

# A fresh copy of what make-msi.sh reads.
fresh() {
  rm -rf tree; mkdir -p tree/scripts tree/dialog
  cp -r "$src/setup" "$src/lang" tree/ && cp "$src/scripts/shipped.sh" tree/scripts/ \
    && cp -r "$src/dialog/Version.h" "$src/dialog/icons" tree/dialog/
}
# codes [VAR=VALUE...]: "product package" of the package make-msi.sh builds
# from tree/ with these settings; "failed" when it fails.
codes() {
  rm -f out.msi
  env "$@" bash tree/setup/make-msi.sh "$work/out.msi" "$bindir" >build.out 2>&1 || { echo failed; return; }
  echo "$(msiinfo export out.msi Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" {print $2}')" \
       "$(msiinfo suminfo out.msi | sed -n 's/^Revision number (UUID): //p')"
}

fresh || { echo "FAIL: cannot copy the packaging sources"; exit 1; }
read -r product package <<<"$(codes)"
[ "$product" != failed ] || { cat build.out; echo "FAIL: the package of the sources as they are failed"; exit 1; }
[[ $product =~ ^\{[0-9A-F-]{36}\}$ && $package =~ ^\{[0-9A-F-]{36}\}$ ]] \
  || { echo "FAIL: no codes read: '$product' '$package'"; exit 1; }
# Built again from the same inputs, the same codes.
[ "$(codes)" = "$product $package" ] || fail "the same inputs gave other codes: $(codes)"

sed '$a <!-- a variant -->' tree/setup/Powerkeep.wxs > variant.wxs
echo one > FailAction.dll
mkdir other; echo two > other/FailAction.dll
# Columns: case, a change to the copy (a sed script for make-msi.sh or
# catalogue-pairs.py, or -), settings, whether the product code changes,
# whether the package code changes.
cases=(
  "the locks' rights|make-msi.sh|s/(A;OICI;0x1200a9;;;BU)/(A;OICI;0x1301bf;;;BU)/|-|changes|changes"
  "the catalogue reader|catalogue-pairs.py|\$a # another reader|-|changes|changes"
  "a variant's package source|-|-|PK_WXS=$work/variant.wxs|stays|changes"
  "a variant's extra file|-|-|PK_EXTRA_BIN=$work/FailAction.dll|stays|changes"
  "another extra file of the same name|-|-|PK_EXTRA_BIN=$work/other/FailAction.dll|stays|changes"
  "a variant's extra pair|-|-|PK_EXTRA_PAIRS=Powerkeep.lnk|Extra Powerkeep.lnk|stays|changes"
)
declare -A seen=(["$package"]="the sources as they are")
for c in "${cases[@]}"; do
  IFS='|' read -r name file script settings rest <<<"$c"
  # The settings may hold a '|': the last two columns are the outcomes.
  want_product=${c%|*}; want_product=${want_product##*|}; want_package=${c##*|}
  settings=${c#*|*|*|}; settings=${settings%|*|*}
  fresh
  if [ "$file" != - ]; then
    cp "tree/setup/$file" before
    sed -i "$script" "tree/setup/$file"
    cmp -s before "tree/setup/$file" && { fail "$name: the change did not apply to $file"; continue; }
  fi
  env_args=(); [ "$settings" = - ] || env_args=("$settings")
  read -r p k <<<"$(codes "${env_args[@]}")"
  [ "$p" != failed ] || { fail "$name: the build failed: $(tail -n 2 build.out)"; continue; }
  if [ "$want_product" = changes ]; then
    [ "$p" != "$product" ] || fail "$name: the same product code"
  else
    [ "$p" = "$product" ] || fail "$name: another product code"
  fi
  [ -z "${seen[$k]:-}" ] || fail "$name: the package code of ${seen[$k]} ($k)"
  seen[$k]=$name
done

# Catalogues that cannot be read: the build fails naming the file, and no
# package is written. Columns: case, the change to lang/German/PWKMSG.ini,
# what the build says.
cases=(
  "a catalogue cut in the middle of a character|truncate -s -1|not UTF-16LE at byte"
  "a catalogue in UTF-8|iconv -f UTF-16 -t UTF-8 -o t.ini|no UTF-16LE byte-order mark"
  "a pair after a missing one|pair|lies after the first pair with one missing"
  "a name given twice|twice|LocalName0 is never read"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name change says <<<"$c"
  fresh
  f=tree/lang/German/PWKMSG.ini
  case $change in
    truncate*) $change "$f" ;;
    iconv*) $change "$f" && mv t.ini "$f" ;;
    pair) { cat "$f"; printf 'BaseName7=A.lnk\r\nLocalName7=B.lnk\r\n' | iconv -f UTF-8 -t UTF-16LE; } > t.ini && mv t.ini "$f" ;;
    twice) { cat "$f"; printf 'LocalName0=B.lnk\r\n' | iconv -f UTF-8 -t UTF-16LE; } > t.ini && mv t.ini "$f" ;;
  esac
  [ "$(codes)" = failed ] || { fail "$name: the package was built"; continue; }
  grep -qF "$f: " build.out && grep -qF "$says" build.out || fail "$name: the build says: $(cat build.out)"
  [ -e out.msi ] && fail "$name: a package was written"
done

if [ $failed = 0 ]; then echo "OK: every input of the package gives it its own codes; an unreadable catalogue fails the build"; else exit 1; fi
