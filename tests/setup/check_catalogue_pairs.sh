#!/usr/bin/env bash
# check_catalogue_pairs.sh RUN PROBE: the package build's catalogue reader
# (setup/catalogue-pairs.py, whose pairs the custom action renames by) on
# small catalogues, each also read by the platform's INI reader through
# PROBE (ini_probe.exe, started with RUN): both give the same pairs, and
# the build reader refuses each catalogue it cannot read whole, so that
# make-msi.sh fails instead of leaving its pairs out.
set -uo pipefail
run=${1:?usage: check_catalogue_pairs.sh RUN PROBE}; probe=${2:?}
reader=$(cd "$(dirname "$0")/../.." && pwd)/setup/catalogue-pairs.py
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# catalogue FILE FORM TEXT: TEXT's lines (\n between them, as printf %b
# reads it) with CRLF ends, as FORM: utf16 (UTF-16LE with a byte-order mark,
# as shipped), utf8 (no mark), surrogate (utf16 with a lone high surrogate).
catalogue() {
  local text; text=$(printf '%b' "$3" | sed 's/$/\r/')
  case $2 in
    utf16) { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE <<<"$text"; } > "$1" ;;
    utf8) printf '%s\n' "$text" > "$1" ;;
    surrogate) { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE <<<"$text"; printf '\x00\xd8A\x00'; } > "$1" ;;
  esac
}

# Columns: case, form, catalogue, the pairs the INI reader gives ("^"
# between them; "-" where it is not asked), and what the build reader does:
# "reads them" or the words of its refusal.
S='[SMLocalize]\nAppName=Powerkeep\n'
cases=(
  "as shipped|utf16|${S}BaseName0=Powerkeep.lnk\nLocalName0=USB 充電の設定.lnk\nBaseName1=Uninstall Powerkeep.lnk\nLocalName1=Uninstall Powerkeep.lnk|Powerkeep.lnk|USB 充電の設定.lnk^Uninstall Powerkeep.lnk|Uninstall Powerkeep.lnk|reads them"
  "spaces around = and the line|utf16|  [SMLocalize]  \n  BaseName0 =  A.lnk  \n\tLocalName0\t=\tB C.lnk|A.lnk|B C.lnk|reads them"
  "a key twice: the first is read|utf16|${S}BaseName0=A.lnk\nLocalName0=B.lnk\nLocalName0=C.lnk|A.lnk|B.lnk|LocalName0 is never read: the first LocalName0 of [SMLocalize] is"
  "a number spelled with a zero|utf16|${S}BaseName0=A.lnk\nLocalName0=B.lnk\nBaseName1=C.lnk\nLocalName1=D.lnk\nBaseName01=E.lnk|A.lnk|B.lnk^C.lnk|D.lnk|BaseName01 is never read: the readers ask for BaseName1"
  "names without case|utf16|[smlocalize]\nbasename0=A.lnk\nLOCALNAME0=B.lnk|A.lnk|B.lnk|reads them"
  "comment lines|utf16|${S};BaseName0=X.lnk\nBaseName0=A.lnk\n; LocalName0=Y.lnk\nLocalName0=B.lnk|A.lnk|B.lnk|reads them"
  "a comment is no part of the value|utf16|${S}BaseName0=A.lnk ; old\nLocalName0=B.lnk|A.lnk ; old|B.lnk|reads them"
  "other sections around it|utf16|[Other]\nBaseName0=X.lnk\nLocalName0=Y.lnk\n${S}BaseName0=A.lnk\nLocalName0=B.lnk\n[Next]\nBaseName1=Z.lnk\nLocalName1=W.lnk|A.lnk|B.lnk|reads them"
  "quotes around a value|utf16|${S}BaseName0=\"A.lnk\"\nLocalName0='B.lnk'\nBaseName1=\"C.lnk\nLocalName1=D.lnk'|A.lnk|B.lnk^\"C.lnk|D.lnk'|reads them"
  "a key without =|utf16|${S}BaseName0\nLocalName0=B.lnk||LocalName0 has no partner"
  "a pair after a missing one|utf16|${S}BaseName0=A.lnk\nLocalName0=B.lnk\nBaseName2=C.lnk\nLocalName2=D.lnk|A.lnk|B.lnk|BaseName2 has no partner, or lies after the first pair with one missing (1)"
  "a pair split by a section|utf16|${S}BaseName0=A.lnk\n[Other]\nLocalName0=B.lnk||BaseName0 has no partner"
  "the section twice: the first is read|utf16|${S}BaseName0=A.lnk\nLocalName0=B.lnk\n${S}BaseName1=C.lnk\nLocalName1=D.lnk|A.lnk|B.lnk|BaseName1 has no partner, or lies after"
  "no [SMLocalize]|utf16|[Other]\nBaseName0=A.lnk\nLocalName0=B.lnk||no [SMLocalize] section"
  "a line-break escape in a name|utf16|${S}BaseName0=A.lnk\nLocalName0=B\\\\r\\\\nC.lnk|A.lnk|B\\r\\nC.lnk|turn \\r\\n into a line break"
  "UTF-8, no byte-order mark|utf8|${S}BaseName0=A.lnk\nLocalName0=B.lnk|-|no UTF-16LE byte-order mark"
  "a lone surrogate|surrogate|${S}BaseName0=A.lnk\nLocalName0=B.lnk|-|not UTF-16LE at byte"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name form text rest <<<"$c"
  says=${rest##*|}; want=${rest%|*}; want=${want//^/$'\n'}
  n=$((n + 1)); f=$work/$n.ini
  catalogue "$f" "$form" "$text"
  if [ "$want" != - ]; then
    got=$("$run" "$probe" "Z:${f//\//\\}" | tr -d '\r'); rc=$?
    [ $rc = 0 ] || fail "$name: the probe ended with $rc"
    [ "$got" = "$want" ] || fail "$name: the INI reader gives '${got//$'\n'/^}', not '${want//$'\n'/^}'"
  fi
  got=$(python3 "$reader" "$f" 2>"$work/err"); rc=$?
  if [ "$says" = "reads them" ]; then
    [ $rc = 0 ] || fail "$name: refused: $(cat "$work/err")"
    [ "$got" = "$want" ] || fail "$name: the build reads '${got//$'\n'/^}', not '${want//$'\n'/^}'"
  else
    [ $rc = 1 ] || fail "$name: exit code $rc, not 1 (it read '${got//$'\n'/^}')"
    grep -qF "$says" "$work/err" || fail "$name: no '$says' in: $(cat "$work/err")"
    grep -qF "$f" "$work/err" || fail "$name: the refusal does not name the file: $(cat "$work/err")"
  fi
done

# That make-msi.sh fails on such a catalogue, and writes no package, is
# check_package_inputs.sh's.
if [ $failed = 0 ]; then echo "OK: the build reads catalogues as the INI reader does, and refuses what it cannot read"; else exit 1; fi
