#!/usr/bin/env bash
# check_package.sh SHIPPED.msi TWIN.msi: the shipped package, read without
# installing it. Its tables and sequence, the 32-bit custom action and the
# 32-bit Menuglot inside, and that its x64 twin (the same sources with the x64
# builds of those two binaries) differs from it only in them (and in sizes
# the signatures change).
set -uo pipefail
msi=${1:?usage: check_package.sh SHIPPED.msi TWIN.msi}; test_msi=${2:?}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
for f in "$msi" "$test_msi"; do
  [ -f "$f" ] || { echo "FAIL: $f does not exist; run make"; exit 1; }
done
msi=$(realpath "$msi"); test_msi=$(realpath "$test_msi")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Tables as msiinfo exports them, without its CR line ends.
export_table() { msiinfo export "$1" "$2" | tr -d '\r\0'; }

tables=$(msiinfo tables "$msi" | tr -d '\r')
for t in File Component Directory Feature Shortcut Registry RegLocator AppSearch Binary \
         CustomAction InstallExecuteSequence LaunchCondition Upgrade Property RemoveFile Icon; do
  grep -qx "$t" <<<"$tables" || fail "no $t table"
done

row() { export_table "$msi" "$1" | awk -F'\t' -v k="$2" 'NR > 3 && $1 == k'; }
seq_of() { row InstallExecuteSequence "$1" | awk -F'\t' '{print $3}'; }

# Every custom action, its type read as what it means: where it runs
# (immediate, or in the script as deferred, rollback or commit), whether it
# runs in the user's context (impersonated) or as the system, and whether
# its failure stops the installation. The renames and their rollback twins
# run in the script; the actions that plan them and check the folder run
# before it; the one that deletes what RestoreEntries set aside, and the
# removal of the folders it made, only once the installation has succeeded.
# PowerkeepMain's folder and the all-users Start menu are the system's, so
# nothing in the script runs impersonated.
ca_meaning() {  # ca_meaning TYPE: "SOURCE WHEN CONTEXT RESULT"
  local t=$1 source when context=installer result=checked
  case $(( t & 0x3F )) in 1) source=dll-from-binary ;; 51) source=property-set ;; *) source=type-$(( t & 0x3F )) ;; esac
  case $(( t & 0x700 )) in
    0) when=immediate ;; 1024) when=deferred ;; 1280) when=rollback ;; 1536) when=commit ;; *) when=other-$(( t & 0x700 )) ;;
  esac
  if [ "$when" != immediate ]; then context=impersonated; (( t & 0x800 )) && context=system; fi
  (( t & 0x40 )) && result=ignored
  echo "$source $when $context $result"
}
expected_actions=$(cat <<'ROWS'
CheckInstallDir	dll-from-binary immediate installer checked	SetupAction	CheckInstallDir
CommitRestoreEntries	dll-from-binary commit system ignored	SetupAction	CommitRestoreEntries
PlanEntries	dll-from-binary immediate installer ignored	SetupAction	PlanEntries
PlanFolders	dll-from-binary immediate installer ignored	SetupAction	PlanFolders
RemoveMadeFolders	dll-from-binary commit system ignored	SetupAction	RemoveMadeFolders
RestoreEntries	dll-from-binary deferred system ignored	SetupAction	RestoreEntries
SetArpInstallLocation	property-set immediate installer checked	ARPINSTALLLOCATION	[INSTALLDIR]
TranslateEntries	dll-from-binary deferred system ignored	SetupAction	TranslateEntries
UndoRestoreEntries	dll-from-binary rollback system ignored	SetupAction	UndoRestoreEntries
UndoTranslateEntries	dll-from-binary rollback system ignored	SetupAction	UndoTranslateEntries
ROWS
)
actions=$(export_table "$msi" CustomAction | awk -F'\t' 'NR > 3' | LC_ALL=C sort |
  while IFS=$'\t' read -r name type source target; do
    printf '%s\t%s\t%s\t%s\n' "$name" "$(ca_meaning "$type")" "$source" "$target"
  done)
[ "$actions" = "$expected_actions" ] || fail "custom actions differ: $(diff <(echo "$expected_actions") <(echo "$actions") | grep '^[<>]' | head -6)"
for ca in PlanEntries PlanFolders; do
  [ -z "$(row InstallExecuteSequence $ca | cut -f2)" ] || fail "$ca condition"
done
[ "$(row InstallExecuteSequence RemoveMadeFolders | cut -f2)" = 'REMOVE~="ALL"' ] || fail "RemoveMadeFolders condition"
for ca in UndoRestoreEntries RestoreEntries CommitRestoreEntries; do
  [ "$(row InstallExecuteSequence $ca | cut -f2)" = Installed ] || fail "$ca condition"
done
[ "$(row InstallExecuteSequence CheckInstallDir | cut -f2)" = 'NOT REMOVE~="ALL"' ] || fail "CheckInstallDir condition"
[ "$(row InstallExecuteSequence RemoveExistingProducts | cut -f2)" = 'NOT Installed' ] || fail "RemoveExistingProducts condition"
for ca in UndoTranslateEntries TranslateEntries; do
  [ "$(row InstallExecuteSequence $ca | cut -f2)" = 'NOT REMOVE~="ALL"' ] || fail "$ca condition"
done

# Every action at its own explicit number, in this order: the old version's
# removal inside the transaction, each rollback twin just before its action
# and the commit action just after RestoreEntries; the related products found
# before the launch conditions, which refuse a downgrade by what it found.
order=(FindRelatedProducts AppSearch LaunchConditions CostInitialize FileCost CostFinalize
       PlanEntries PlanFolders CheckInstallDir
       InstallValidate InstallInitialize RemoveExistingProducts
       UndoRestoreEntries RestoreEntries CommitRestoreEntries RemoveShortcuts RemoveFiles InstallFiles CreateShortcuts
       UndoTranslateEntries TranslateEntries WriteRegistryValues RegisterProduct PublishProduct
       RemoveMadeFolders InstallFinalize)
last=0
for a in "${order[@]}"; do
  n=$(seq_of "$a")
  if [ -z "$n" ]; then fail "$a is not sequenced"; continue; fi
  [ "$n" -gt "$last" ] || fail "$a at $n, not after $last"
  last=$n
done
[ $(( $(seq_of RestoreEntries) - $(seq_of UndoRestoreEntries) )) = 1 ] || fail "UndoRestoreEntries not just before RestoreEntries"
[ $(( $(seq_of TranslateEntries) - $(seq_of UndoTranslateEntries) )) = 1 ] || fail "UndoTranslateEntries not just before TranslateEntries"
[ $(( $(seq_of CommitRestoreEntries) - $(seq_of RestoreEntries) )) = 1 ] || fail "CommitRestoreEntries not just after RestoreEntries"
dupes=$(export_table "$msi" InstallExecuteSequence | awk -F'\t' 'NR > 3 {print $3}' | sort | uniq -d)
[ -z "$dupes" ] || fail "sequence numbers used twice: $dupes"

# Upgrades: the upgrade row takes in this version (maximum inclusive, 0x200,
# besides migrate features, 1), so a package that differs only in the
# fourth field replaces it; newer versions are only detected.
version=$(row Property ProductVersion | cut -f2)
[ "$(row Upgrade '{8EB951A3-A835-442C-A3BA-B1A2A1017477}' | awk -F'\t' '$7 == "WIX_UPGRADE_DETECTED" {print $2 "|" $3 "|" $5}')" = "|$version|513" ] \
  || fail "upgrade row: $(row Upgrade '{8EB951A3-A835-442C-A3BA-B1A2A1017477}' | grep WIX_UPGRADE_DETECTED)"
[ "$(row Upgrade '{8EB951A3-A835-442C-A3BA-B1A2A1017477}' | awk -F'\t' '$7 == "WIX_DOWNGRADE_DETECTED" {print $2 "|" $3 "|" $5}')" = "$version||2" ] \
  || fail "downgrade row: $(row Upgrade '{8EB951A3-A835-442C-A3BA-B1A2A1017477}' | grep WIX_DOWNGRADE_DETECTED)"

# Locked permissions: the install folder (through its CreateFolder row) and
# every installed file carry a descriptor of their own, read here for what it
# grants: owned by SYSTEM or Administrators, nothing inherited from the
# parent, and no right to change anything (write, append, attributes,
# delete, delete a child, permissions, owner, or a generic right that holds
# one of those) for anyone but SYSTEM and Administrators; Users may read and
# run what is there. The folder's entries reach its files and subfolders.
grep -qx MsiLockPermissionsEx <<<"$tables" || fail "no MsiLockPermissionsEx table"
[ "$(row CreateFolder INSTALLDIR | cut -f2)" = Program ] || fail "no CreateFolder row for INSTALLDIR"
[ -n "$(row MsiLockPermissionsEx Lock.INSTALLDIR)" ] || fail "the install folder is not locked"
for id in $(export_table "$msi" File | awk -F'\t' 'NR > 3 {print $1}'); do
  [ "$(row MsiLockPermissionsEx "Lock.$id" | cut -f2-3)" = "$id	File" ] || fail "file $id is not locked"
done
lock_faults=$(export_table "$msi" MsiLockPermissionsEx | awk -F'\t' 'NR > 3' | python3 "$(dirname "$0")/sddl_rights.py")
[ -z "$lock_faults" ] || fail "locked permissions: $lock_faults"

# The event source of unattended runs, in a component of its own in the
# feature: the program's message table, all three event types. (The
# installer tests see removal take it away.)
event_rows=$(export_table "$msi" Registry | K='SYSTEM\CurrentControlSet\Services\EventLog\Application\Powerkeep' \
  awk -F'\t' -v OFS='\t' 'NR > 3 {k = $3; sub(/\\$/, "", k)} NR > 3 && k == ENVIRON["K"] {print $2, $4, $5, $6}' | LC_ALL=C sort)
[ "$event_rows" = "$(printf '2\tEventMessageFile\t[INSTALLDIR]PowerkeepMain.exe\tEventSource\n2\tTypesSupported\t#7\tEventSource')" ] \
  || fail "event source rows: '$event_rows'"
[ "$(export_table "$msi" FeatureComponents | awk -F'\t' 'NR > 3 && $2 == "EventSource" {print $1}')" = Complete ] \
  || fail "event source not in the feature"

# The pairs of names the action renames by: every shipped catalogue's, in
# ASCII with the other UTF-8 bytes as %XX.
encoded=$(row Property PowerkeepEntries | cut -f2)
LC_ALL=C grep -q '[^ -~]' <<<"$encoded" && fail "PowerkeepEntries is not ASCII"
entries=$(printf '%b' "$(sed 's/%\([0-9A-F][0-9A-F]\)/\\x\1/g' <<<"$encoded")")
for pair in "Powerkeep.lnk|USB-Ladeeinstellungen.lnk" "Uninstall Powerkeep.lnk|Powerkeep deinstallieren.lnk" \
            "Powerkeep.lnk|USB 充電の設定.lnk" "Uninstall Powerkeep.lnk|Удалить Powerkeep.lnk"; do
  grep -qF "$pair" <<<"$entries" || fail "PowerkeepEntries lacks '$pair'"
done

# Machine-wide, x64, no Modify, launch conditions with their messages.
suminfo=$(msiinfo suminfo "$msi")
grep -q '^Template: x64;1033$' <<<"$suminfo" || fail "not an x64 package: $(grep Template <<<"$suminfo")"
[ "$(row Property ALLUSERS | cut -f2)" = 1 ] || fail "not per-machine"
[ "$(row Property ARPNOMODIFY | cut -f2)" = 1 ] || fail "Modify offered"
[ "$(row Property Manufacturer | cut -f2)" = Norvale ] || fail "publisher"
[ "$(row Property ARPPRODUCTICON | cut -f2)" = powerkeep.ico ] && [ -n "$(row Icon powerkeep.ico)" ] \
  || fail "no Add/Remove Programs icon"
[ "$(row Property UpgradeCode | cut -f2)" = "{8EB951A3-A835-442C-A3BA-B1A2A1017477}" ] || fail "upgrade code changed"
for c in VersionNT64:64-bit Privileged:administrative 'NOT WIX_DOWNGRADE_DETECTED:A newer version'; do
  grep -q "${c#*:}" <<<"$(row LaunchCondition "${c%%:*}" | cut -f2)" \
    || fail "launch condition '${c%%:*}' has no message saying '${c#*:}'"
done

# Where the entries go: per-machine (ALLUSERS 1, checked above), every
# Shortcut row in a folder below ProgramMenuFolder, which is then the
# all-users Programs folder. (Wine creates them in the user's Programs folder;
# the installer tests point that at the all-users one.)
while IFS=$'\t' read -r id dir _; do
  d=$dir
  for _ in 1 2 3 4 5 6 7 8; do
    [ -z "$d" ] || [ "$d" = ProgramMenuFolder ] && break
    d=$(row Directory "$d" | cut -f2)
  done
  [ "$d" = ProgramMenuFolder ] || fail "shortcut $id is in $dir, not below ProgramMenuFolder"
done < <(export_table "$msi" Shortcut | awk 'NR > 3')
[ -n "$(export_table "$msi" Shortcut | awk 'NR > 3')" ] || fail "no Shortcut rows"

# The binaries: 32-bit custom action and Menuglot, 64-bit program.
pe_format() { x86_64-w64-mingw32-objdump -f "$1" 2>/dev/null | sed -n 's/.*file format //p'; }
(cd "$work" && msiinfo extract "$msi" Binary.SetupAction > action.dll)
[ "$(pe_format "$work/action.dll")" = pei-i386 ] || fail "custom action is '$(pe_format "$work/action.dll")', not pei-i386"
exports=$(i686-w64-mingw32-objdump -p "$work/action.dll" 2>/dev/null | awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^\t\[/ {print $NF; next} on {exit}' | sort | paste -sd' ')
[ "$exports" = "CheckInstallDir CommitRestoreEntries PlanEntries PlanFolders RemoveMadeFolders RestoreEntries TranslateEntries UndoRestoreEntries UndoTranslateEntries" ] || fail "custom action exports '$exports'"
msiextract -C "$work/files" "$msi" >/dev/null || fail "msiextract failed"
installed=$(find "$work/files" -iname Menuglot.dll | head -n1)
[ -n "$installed" ] && [ "$(pe_format "$installed")" = pei-i386 ] || fail "Menuglot.dll inside is not pei-i386"
# The Menuglot.dll the action carries (and loads) is the installed one, byte
# for byte.
[ -n "$installed" ] && python3 -c 'import sys; a, m = (open(f, "rb").read() for f in sys.argv[1:]); sys.exit(m not in a)' \
  "$work/action.dll" "$installed" || fail "the custom action does not carry the package's Menuglot.dll"
installed=$(find "$work/files" -iname PowerkeepMain.exe | head -n1)
[ -n "$installed" ] && [ "$(pe_format "$installed")" = pei-x86-64 ] || fail "PowerkeepMain.exe inside is not pei-x86-64"

# Shipped package and x64 twin: the same tables, aside from the sizes and
# hashes of the installed files and the product code, which each build of
# other inputs has of its own.
product_code() { export_table "$1" Property | awk -F'\t' '$1 == "ProductCode" {print $2}'; }
[ "$(product_code "$msi")" != "$(product_code "$test_msi")" ] || fail "the x64 twin has the same product code"
blank() {  # blank() TABLE FIRST LAST: columns FIRST..LAST emptied in the rows
  export_table "$2" "$1" | awk -F'\t' -v OFS='\t' -v f="$3" -v l="$4" 'NR > 3 {for (i = f; i <= l; i++) $i = ""} 1'
}
for t in $tables; do
  case $t in
    _SummaryInformation) continue ;;
    File) a=$(blank File "$msi" 4 4); b=$(blank File "$test_msi" 4 4) ;;
    MsiFileHash) a=$(blank MsiFileHash "$msi" 3 6); b=$(blank MsiFileHash "$test_msi" 3 6) ;;
    Property) a=$(export_table "$msi" Property | grep -v '^ProductCode'$'\t')
              b=$(export_table "$test_msi" Property | grep -v '^ProductCode'$'\t') ;;
    *) a=$(export_table "$msi" "$t"); b=$(export_table "$test_msi" "$t") ;;
  esac
  [ "$a" = "$b" ] || fail "table $t differs from the x64 twin: $(diff <(echo "$b") <(echo "$a") | head -5)"
done

if [ $failed = 0 ]; then echo "OK: $msi"; else echo "$msi is not the expected package"; exit 1; fi
