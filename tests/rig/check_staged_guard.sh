#!/usr/bin/env bash
# check_staged_guard.sh PE_FILE: the staged-binary guard (check-staged.sh) on
# small fixtures: what it accepts and refuses, by its exit code and its
# message, and that ctest reports the tests that require its fixture as not
# run when it refuses. PE_FILE is any built PE file, for a signed copy.
set -uo pipefail
pe=$(realpath "${1:?usage: check_staged_guard.sh PE_FILE}")
guard=$(cd "$(dirname "$0")" && pwd)/check-staged.sh
src=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

echo new > built
echo new > copy
echo old > older; touch -d '1 hour ago' older
echo other > newer; touch -d '1 hour' newer
# A copy of the built file signed after it, as an earlier signed `make`
# left it in dist/: signed builds now write their release elsewhere.
cp "$pe" pe.built
openssl rand -hex 16 > pass.txt
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 -subj "/CN=guard test" 2>/dev/null \
  && openssl pkcs12 -export -inkey key.pem -in cert.pem -out sign.pfx -passout file:pass.txt \
  && osslsigncode sign -pkcs12 sign.pfx -readpass pass.txt -h sha256 -in pe.built -out pe.signed >/dev/null \
  || { echo "FAIL: cannot make the signed copy"; exit 1; }
touch -d '1 hour' pe.signed
echo package > pkg.msi; touch -d '1 hour ago' pkg.msi
cp -r "$src/lang" lang.staged
first=$(cd lang.staged && find . -type f | sort | head -n 1)
printf 'x' >> "lang.staged/$first"

# Columns: case, the guard's arguments, exit code, what it prints.
cases=(
  "same bytes|same copy built|0|staged files are current"
  "an older copy|same older built|1|STALE: $work/older is not the current $work/built"
  "a newer copy of other bytes|same newer built|1|STALE: $work/newer is not the current $work/built"
  "a signed copy made after the built file|same pe.signed pe.built|1|STALE: $work/pe.signed is not the current $work/pe.built"
  "no staged copy|same missing built|1|STALE: $work/missing does not exist"
  "a package made after its inputs|after newer copy built|0|staged files are current"
  "a package older than its input|after pkg.msi copy|1|STALE: $work/pkg.msi is older than $work/copy"
  "a package whose input is missing|after newer copy missing|1|STALE: $work/missing, an input of $work/newer, does not exist"
  "a changed catalogue|lang $work/lang.staged|1|STALE: $work/lang.staged/${first#./} is not the current lang/${first#./}"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name args code says <<<"$c"
  # Paths as a test gives them: absolute.
  read -ra argv <<<"$args"
  for i in "${!argv[@]}"; do [[ ${argv[$i]} =~ ^(same|after|lang)$ || ${argv[$i]} == /* ]] || argv[$i]=$work/${argv[$i]}; done
  out=$(bash "$guard" "${argv[@]}" 2>&1); rc=$?
  [ "$rc" = "$code" ] || fail "$name: exit code $rc, not $code: $out"
  grep -qF "$says" <<<"$out" || fail "$name: no '$says' in: $out"
  [ "$code" = 0 ] || grep -q '^run make' <<<"$out" || fail "$name: no 'run make' in: $out"
done

# Wired as the suites wire it: a refused copy leaves the tests that require
# the fixture not run, and the run failed.
mkdir project
cat > project/CMakeLists.txt <<EOF
cmake_minimum_required(VERSION 3.20)
project(guard NONE)
enable_testing()
add_test(NAME staged.current COMMAND bash $guard same $work/older $work/built)
set_tests_properties(staged.current PROPERTIES FIXTURES_SETUP staged)
add_test(NAME reads.dist COMMAND true)
set_tests_properties(reads.dist PROPERTIES FIXTURES_REQUIRED staged)
EOF
cmake -S project -B project/build >/dev/null 2>&1 || fail "cannot configure the ctest fixture"
out=$(ctest --test-dir project/build 2>&1); rc=$?
[ $rc != 0 ] || fail "ctest passed with a stale copy: $out"
grep -q 'staged.current .*Failed' <<<"$out" || fail "the guard did not fail: $out"
grep -q 'reads.dist .*Not Run' <<<"$out" || fail "a test that requires the guard was not reported 'Not Run': $out"

if [ $failed = 0 ]; then echo "OK: the guard refuses each stale copy, and what requires it does not run"; else exit 1; fi
