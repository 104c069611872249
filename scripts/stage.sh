#!/usr/bin/env bash
# stage.sh X64_TREE X86_TREE DIST: collects what ships into DIST.
set -euo pipefail
x64=$1; x86=$2; dist=$3
rm -rf "$dist"; mkdir -p "$dist"
for f in "$x64/bin/PowerkeepMain.exe" "$x86/bin/Menuglot.dll"; do
  [ -f "$f" ] && cp "$f" "$dist/"
done
# Language.ini and one folder per language, as they lie in lang/.
[ -d lang ] && cp -r lang/. "$dist/"
echo "staged: $(cd "$dist" && ls | tr '\n' ' ')"
