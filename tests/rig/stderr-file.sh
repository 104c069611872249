#!/bin/sh
# stderr-file.sh COMMAND...: runs COMMAND (a test program and its runner)
# with standard error in a file of its own, which it names to the test in
# PK_STDERR_FILE (a Windows path). Wine gives the programs a test starts the
# same standard error, so the test reads there what they print on Wine's
# debug channels. The file is shown on standard error when COMMAND has ended.
f=$(mktemp) || exit 1
PK_STDERR_FILE="Z:$(printf '%s' "$f" | tr / '\\')" "$@" 2>>"$f"
rc=$?
cat "$f" >&2
rm -f "$f"
exit $rc
