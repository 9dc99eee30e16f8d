#!/usr/bin/env bash
# Without a screen the program says so in one line on standard error and ends
# at once with a non-zero exit code: with DISPLAY unset, and with a DISPLAY
# that names no screen.
#
# Usage: no_screen.sh <path of the casebench program>
set -uo pipefail

program=$1
failures=0

# check <what> <expected text in the line> <command...>
check() {
  local what=$1 expected=$2
  shift 2
  local err status lines
  err=$(timeout 5 "$@" 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s' "$err" | grep -c '')
  if [ "$status" -eq 124 ]; then
    echo "FAIL ($what): the program did not end within 5 s" >&2
    failures=$((failures + 1))
  elif [ "$status" -eq 0 ]; then
    echo "FAIL ($what): exit code 0" >&2
    failures=$((failures + 1))
  elif [ "$lines" -ne 1 ] || [[ "$err" != *"$expected"* ]]; then
    echo "FAIL ($what): expected one line naming '$expected' on standard error, got:" >&2
    printf '%s\n' "$err" >&2
    failures=$((failures + 1))
  else
    echo "ok ($what): exit code $status: $err"
  fi
}

check "DISPLAY unset" "DISPLAY is not set" env -u DISPLAY "$program"
check "DISPLAY=:77" '":77"' env DISPLAY=:77 "$program"
[ "$failures" -eq 0 ]
