#!/usr/bin/env bash
# The Linux program's command line, without a screen (DISPLAY unset): --help
# and --version answer on standard output with exit code 0 and show no
# window (--version's second line names the kernel level that the processor's
# flags in /proc/cpuinfo lead to, and the levels built) (exit code 1 when standard output cannot take the answer); any
# other argument is refused in one line on standard error with exit code 2,
# even beside a valid option.
#
# Usage: command_line.sh <path of the casebench program> <version> [<processor>]
#   <processor>: the one the program is built for (CMake's
#   CMAKE_SYSTEM_PROCESSOR: aarch64 for a program that runs under qemu);
#   this machine's by default.
set -uo pipefail

program=$1
version=$2
processor=${3:-$(uname -m)}
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run <locale> <arguments...>: sets status, out and err.
run() {
  local locale=$1
  shift
  timeout 5 env -u DISPLAY LC_ALL="$locale" "$program" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# expect <what> <exit code> <stdout pattern> <stderr pattern>: bash patterns,
# matched against the whole output.
expect() {
  local what=$1 code=$2 outPattern=$3 errPattern=$4
  if [ "$status" -ne "$code" ] || [[ "$out" != $outPattern ]] || [[ "$err" != $errPattern ]]; then
    echo "FAIL ($what): exit code $status (expected $code)" >&2
    sed 's/^/  stdout: /' "$work/out" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok ($what): exit code $status"
  fi
}

# The level the transforms run at: the highest whose instructions the
# processor has and the kernel lets programs use, as the kernel lists them.
expectedLevels() {
  case $processor in
    x86_64 | i?86) ;;
    # Every 64-bit ARM processor has NEON.
    aarch64) echo "NEON (built: portable, NEON)"; return ;;
    *) echo "portable (built: portable)"; return ;;
  esac
  local flags level=portable
  flags=" $(sed -n 's/^flags[[:space:]]*: //p' /proc/cpuinfo | head -1) "
  has() { [[ "$flags" == *" $1 "* ]]; }
  has sse2 && level=SSE2
  has sse2 && has ssse3 && level=SSSE3
  has ssse3 && has avx && has avx2 && level=AVX2
  has avx2 && has avx512f && has avx512bw && has avx512vbmi && level="AVX-512 VBMI"
  echo "$level (built: portable, SSE2, SSSE3, AVX2, AVX-512 VBMI)"
}
run C --version
expect "--version" 0 "casebench $version"$'\n'"transforms: $(expectedLevels)" ""

# The help names the code page that the locale gives, and how to choose one.
while read -r locale codePage; do
  run "$locale" --help
  expect "--help in $locale" 0 "Usage: casebench [--help | --version]*code page is $codePage.*LC_ALL=*" ""
done <<'TABLE'
C 1252
ru_RU.UTF-8 1251
pl_PL 1250
th_TH 874
TABLE
run C --version --help
expect "--version --help" 0 "Usage: casebench*" ""

# An answer that standard output cannot take (a full disk) is no success.
for option in --version --help; do
  timeout 5 env -u DISPLAY "$program" "$option" >/dev/full 2>/dev/null
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL ($option to a full disk): exit code $status, expected 1" >&2
    failures=$((failures + 1))
  else
    echo "ok ($option to a full disk): exit code 1"
  fi
done

# Refused arguments: one line on standard error naming the argument.
for args in "--bogus" "-h" "extra" "--help --bogus" "--version=2"; do
  read -ra words <<<"$args"
  run C "${words[@]}"
  bad=${words[-1]}
  expect "$args" 2 "" "casebench: unknown argument '$bad'*"
  [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL ($args): not one line on standard error" >&2; failures=$((failures + 1)); }
done

# What a terminal would act on comes out escaped, in the one line: escape
# sequences (clear the screen, set the window's title), a line break, a C1
# control, bytes that are no UTF-8. Whole UTF-8 characters stay as they are.
while IFS='|' read -r given shown; do
  arg=$(printf '%b' "$given")
  run C.UTF-8 "$arg"
  expected="casebench: unknown argument '$shown' (casebench --help lists the options)"
  if [ "$status" -ne 2 ] || [ "$err" != "$expected" ] || [ "$(wc -l <"$work/err")" -ne 1 ]; then
    echo "FAIL (argument $given): exit code $status, stderr:" >&2
    sed 's/^/  stderr: /' "$work/err" | cat -v >&2
    failures=$((failures + 1))
  else
    echo "ok (argument $given): $err"
  fi
done <<'TABLE'
\033[2J\033]0;title\007|\x1B[2J\x1B]0;title\x07
two\nlines|two\nlines
\0302\02333m|\xC2\x9B3m
\0344|\xE4
h\0303\0244lp|hälp
back\\slash|back\\slash
TABLE
[ "$failures" -eq 0 ]
