#!/usr/bin/env bash
# make-msi.sh OUT.msi BINDIR [VERSION]  |  make-msi.sh --version
# Builds the package from setup/Powerkeep.wxs with wixl: the shipped
# binaries (setup/shipped-binaries.txt) from BINDIR, the catalogues from
# lang/. VERSION (a.b.c.d) defaults to the one in dialog/Version.h. Codes and
# names are derived from the version and the inputs (this script among
# them), so two builds of the same inputs give the same file, and builds of
# other inputs other product codes.
# For the tests' variants of the package, PK_WXS names another source in
# place of setup/Powerkeep.wxs, PK_EXTRA_BIN one more file it takes from
# BinDir, and PK_EXTRA_PAIRS more pairs of entry names ("base|local" a line).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
header_version() {
  for part in MAJOR MINOR PATCH BUILD; do
    sed -n "s/^#define PK_VERSION_$part \([0-9]*\)$/\1/p" "$src/dialog/Version.h"
  done | paste -sd.
}
if [ "${1:-}" = --version ]; then header_version; exit 0; fi
out=$1; bindir=$2; version=${3:-$(header_version)}
wxs=$(realpath "${PK_WXS:-$src/setup/Powerkeep.wxs}")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-msi: bad version '$version'" >&2; exit 1; }

# A name-based GUID (SHA-1, version 5 layout) of a text.
guid_of() {
  local h; h=$(printf '%s' "$1" | sha1sum | cut -c1-32)
  local variant=$(( (0x${h:16:1} & 0x3) | 0x8 ))
  printf '%s-%s-5%s-%x%s-%s' "${h:0:8}" "${h:8:4}" "${h:13:3}" "$variant" "${h:17:3}" "${h:20:12}" \
    | tr 'a-f' 'A-F'
}

source "$src/scripts/shipped.sh"
inputs=()
while read -r f _; do inputs+=("$bindir/$f"); done < <(shipped)
for f in "${inputs[@]}"; do [ -f "$f" ] || { echo "make-msi: missing $f" >&2; exit 1; }; done
# Another build of the same version (another commit, or the signed build of
# this one) is another product, which the Upgrade row below replaces. A test
# variant (PK_WXS) is the product it varies: the installer then treats what a
# failed variant leaves as that product's, as it would treat the shipped one's.
# This script and its catalogue reader are inputs too: they write the action
# types, the Upgrade row, the locks and the pairs. The package code also
# takes in what a variant adds (PK_EXTRA_BIN, by name and content, and
# PK_EXTRA_PAIRS).
builders=("$src/setup/make-msi.sh" "$src/setup/catalogue-pairs.py")
product_sum=$(cat "${inputs[@]}" "${builders[@]}" "$src/setup/Powerkeep.wxs" "$src"/lang/*.ini "$src"/lang/*/*.ini | sha1sum)
package_sum=$( { cat "${inputs[@]}" "${builders[@]}" "$wxs" "$src"/lang/*.ini "$src"/lang/*/*.ini
                 printf '\nPK_EXTRA_BIN %s\n' "${PK_EXTRA_BIN:+$(basename "$PK_EXTRA_BIN")}"
                 [ -z "${PK_EXTRA_BIN:-}" ] || cat "$PK_EXTRA_BIN"
                 printf '\nPK_EXTRA_PAIRS %s\n' "${PK_EXTRA_PAIRS:-}"; } | sha1sum)
product_code=$(guid_of "Powerkeep product $version $product_sum")
package_code=$(guid_of "Powerkeep package $version $package_sum")

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Every pair of names the shipped catalogues give an entry, "base|local" a
# line, each pair once; pairs of equal names are left out. The package
# carries them joined as base|local|base|local... (PowerkeepEntries); the
# custom action renames by this list alone. A catalogue that cannot be read
# fails the build (catalogue-pairs.py says why).
catalogue_pairs=$(python3 "$src/setup/catalogue-pairs.py" "$src"/lang/*/PWKMSG.ini) \
  || { echo "make-msi: a catalogue cannot be read; no package" >&2; exit 1; }
pairs=$( { printf '%s\n' "$catalogue_pairs" | awk -F'|' '$1 != $2'
           printf '%s\n' "${PK_EXTRA_PAIRS:-}"; } | sed '/^$/d' | LC_ALL=C sort -u)
# Each name whole: no separator in it, nothing the package source would read
# as markup, and not of the form the custom action gives an entry it sets
# aside (EntryRenames.cpp).
if awk -F'|' 'NF != 2' <<<"$pairs" | grep -q . || grep -q '[&<>"$]' <<<"$pairs" ||
   grep -qi '\.pk-aside\(|\|$\)' <<<"$pairs"; then
  echo "make-msi: catalogue names unusable here: $pairs" >&2; exit 1
fi
# wixl writes ASCII strings only: every other byte of the UTF-8 names, and
# '%' itself, as %XX (the custom action decodes them).
entries=$(paste -sd'|' <<<"$pairs" | LC_ALL=C awk '
  BEGIN { for (i = 1; i < 256; i++) byte[sprintf("%c", i)] = i }
  { out = ""
    for (i = 1; i <= length($0); i++) {
      c = substr($0, i, 1)
      out = out ((byte[c] >= 128 || c == "%") ? sprintf("%%%02X", byte[c]) : c)
    }
    print out }')
# What the custom action holds (setup/customaction/ActionData.h): at most
# kMaxPairs pairs, and CustomActionData within kMaxChars characters with its
# terminator: two folders of up to MAX_PATH - 1, one plan step a pair, '.'
# and the plan's tag, three separators and the encoded pairs.
limit() { sed -n "s/^ *static const int $1 = \([0-9]*\);.*/\1/p" "$src/setup/customaction/ActionData.h"; }
max_pairs=$(limit kMaxPairs); max_chars=$(limit kMaxChars); tag_chars=$(limit kTagChars)
[ -n "$max_pairs" ] && [ -n "$max_chars" ] && [ -n "$tag_chars" ] || { echo "make-msi: no limits in ActionData.h" >&2; exit 1; }
pair_count=$(grep -c . <<<"$pairs")
data_chars=$(( 2 * 259 + pair_count + 1 + tag_chars + 3 + ${#entries} + 1 ))
if (( pair_count > max_pairs || data_chars > max_chars )); then
  echo "make-msi: $pair_count pairs, up to $data_chars characters of CustomActionData; the custom action takes $max_pairs and $max_chars" >&2
  exit 1
fi
# Language.ini and every language folder under the install folder, with ids
# from the folder names (wixl derives the component GUIDs from them).
{
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<DirectoryRef Id="INSTALLDIR">'
  echo '<Component Id="LanguageMap" Guid="*" Win64="yes"><File Id="Language.ini" Name="Language.ini" Source="lang/Language.ini" KeyPath="yes"/></Component>'
  for d in $(cd "$src/lang" && LC_ALL=C ls -d */ | tr -d /); do
    echo "<Directory Id=\"Lang.$d\" Name=\"$d\"><Component Id=\"Catalogue.$d\" Guid=\"*\" Win64=\"yes\">"
    echo "<File Id=\"PWKMSG.$d\" Name=\"PWKMSG.ini\" Source=\"lang/$d/PWKMSG.ini\" KeyPath=\"yes\"/></Component></Directory>"
  done
  echo '</DirectoryRef>'
  echo '<ComponentGroup Id="Languages"><ComponentRef Id="LanguageMap"/>'
  for d in $(cd "$src/lang" && LC_ALL=C ls -d */ | tr -d /); do echo "<ComponentRef Id=\"Catalogue.$d\"/>"; done
  echo '</ComponentGroup></Fragment></Wix>'
} > "$work/Languages.wxs"

# wixl takes sources relative to the folder it runs in, and records their
# times in the cabinet; the copies carry one fixed time: that of the last
# commit, or SOURCE_DATE_EPOCH, which is also the package's own date. The
# package code, which wixl draws at random, is set afterwards.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 0)}
mkdir "$work/bin"
cp "${inputs[@]}" ${PK_EXTRA_BIN:+"$PK_EXTRA_BIN"} "$work/bin/"
cp -r "$src/lang" "$src/dialog/icons/powerkeep.ico" "$work/"
find "$work" -exec touch -h -d "@$stamp" {} +
frozen=$(TZ=UTC date -d "@$stamp" "+%Y-%m-%d %H:%M:%S")
(cd "$work" && LC_ALL=C.UTF-8 TZ=UTC faketime -f "$frozen" wixl -a x64 -o out.msi \
  -D Version="$version" -D ProductCode="$product_code" \
  -D BinDir=bin -D IconFile=powerkeep.ico -D PowerkeepEntries="$entries" \
  "$wxs" Languages.wxs)
msibuild "$work/out.msi" -s "Powerkeep $version" Norvale "x64;1033" "{$package_code}"

# What wixl cannot write. The rollback twins: rollback (0x500), not
# impersonated (0x800), result ignored (0x40), DLL from the Binary table (1).
msibuild "$work/out.msi" -q "UPDATE \`CustomAction\` SET \`Type\` = 3393 WHERE \`Action\` = 'UndoTranslateEntries' OR \`Action\` = 'UndoRestoreEntries'"
# The commit actions: commit (0x600), the rest as above.
msibuild "$work/out.msi" -q "UPDATE \`CustomAction\` SET \`Type\` = 3649 WHERE \`Action\` = 'CommitRestoreEntries' OR \`Action\` = 'RemoveMadeFolders'"
# The upgrade row takes in this version itself (maximum inclusive, 0x200,
# besides wixl's migrate features, 1):
# the installer compares three fields, so a package that differs only in
# the fourth, or another build of this version, replaces the installed one
# instead of going beside it.
upgrade_code=$(msiinfo export "$work/out.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "UpgradeCode" {print $2}')
msibuild "$work/out.msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
msibuild "$work/out.msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '$version', 513, 'WIX_UPGRADE_DETECTED')"
# Locked permissions on the install folder and every file in it, whatever
# INSTALLDIR is, as Program Files has them: owned by Administrators, SYSTEM
# and Administrators full control, Users and all application packages
# (S-1-15-2-1, and the restricted ones, S-1-15-2-2; as SIDs, which Windows 7
# also reads) read and execute, nothing inherited from the parent (P). The
# program runs elevated from there.
apps='(A;;0x1200a9;;;S-1-15-2-1)(A;;0x1200a9;;;S-1-15-2-2)'
folder_sddl="O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)${apps//A;;/A;OICI;}"
file_sddl="O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)$apps"
queries=("CREATE TABLE \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\` CHAR(72) NOT NULL, \`LockObject\` CHAR(72) NOT NULL, \`Table\` CHAR(32) NOT NULL, \`SDDLText\` CHAR(0) NOT NULL, \`Condition\` CHAR(255) PRIMARY KEY \`MsiLockPermissionsEx\`)"
         "INSERT INTO \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\`, \`LockObject\`, \`Table\`, \`SDDLText\`) VALUES ('Lock.INSTALLDIR', 'INSTALLDIR', 'CreateFolder', '$folder_sddl')")
for id in $(msiinfo export "$work/out.msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 {print $1}'); do
  queries+=("INSERT INTO \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\`, \`LockObject\`, \`Table\`, \`SDDLText\`) VALUES ('Lock.$id', '$id', 'File', '$file_sddl')")
done
for q in "${queries[@]}"; do msibuild "$work/out.msi" -q "$q"; done
mkdir -p "$(dirname "$out")"
mv "$work/out.msi" "$out"
echo "make-msi: $out (version $version)"
