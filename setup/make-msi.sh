#!/usr/bin/env bash
# make-msi.sh OUT.msi BINDIR [VERSION]  |  make-msi.sh --version
# Builds the package from setup/Powerkeep.wxs with wixl: PowerkeepMain.exe,
# Menuglot.dll and PowerkeepSetupAction.dll from BINDIR, the catalogues from
# lang/. VERSION (a.b.c.d) defaults to the one in dialog/Version.h. Codes and
# names are derived from the version and the inputs, so two builds of the same
# inputs give the same file.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
header_version() {
  for part in MAJOR MINOR PATCH BUILD; do
    sed -n "s/^#define PK_VERSION_$part \([0-9]*\)$/\1/p" "$src/dialog/Version.h"
  done | paste -sd.
}
if [ "${1:-}" = --version ]; then header_version; exit 0; fi
out=$1; bindir=$2; version=${3:-$(header_version)}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-msi: bad version '$version'" >&2; exit 1; }

# A name-based GUID (SHA-1, version 5 layout) of a text.
guid_of() {
  local h; h=$(printf '%s' "$1" | sha1sum | cut -c1-32)
  local variant=$(( (0x${h:16:1} & 0x3) | 0x8 ))
  printf '%s-%s-5%s-%x%s-%s' "${h:0:8}" "${h:8:4}" "${h:13:3}" "$variant" "${h:17:3}" "${h:20:12}" \
    | tr 'a-f' 'A-F'
}

inputs=("$bindir/PowerkeepMain.exe" "$bindir/Menuglot.dll" "$bindir/PowerkeepSetupAction.dll")
for f in "${inputs[@]}"; do [ -f "$f" ] || { echo "make-msi: missing $f" >&2; exit 1; }; done
product_code=$(guid_of "Powerkeep product $version")
package_code=$(guid_of "Powerkeep package $version $(cat "${inputs[@]}" "$src"/setup/*.wxs "$src"/lang/*.ini "$src"/lang/*/*.ini | sha1sum)")

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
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
cp "${inputs[@]}" "$work/bin/"
cp -r "$src/lang" "$src/dialog/icons/powerkeep.ico" "$work/"
find "$work" -exec touch -h -d "@$stamp" {} +
frozen=$(TZ=UTC date -d "@$stamp" "+%Y-%m-%d %H:%M:%S")
(cd "$work" && TZ=UTC faketime -f "$frozen" wixl -a x64 -o out.msi \
  -D Version="$version" -D ProductCode="$product_code" \
  -D BinDir=bin -D IconFile=powerkeep.ico \
  "$src/setup/Powerkeep.wxs" Languages.wxs)
msibuild "$work/out.msi" -s "Powerkeep $version" Norvale "x64;1033" "{$package_code}"
mkdir -p "$(dirname "$out")"
mv "$work/out.msi" "$out"
echo "make-msi: $out (version $version)"
