#!/usr/bin/env bash
# Runs a command (ctest, say) with Wine set up for the Windows build: the given
# Wine prefix (made by wine_prefix.sh when needed), a virtual screen of its own
# (Xvfb) and one Wine server kept running for all the programs the command
# starts. Everything started here is stopped when the command ends; the
# command's exit code is passed on.
#
# Usage: with_wine.sh <prefix directory> <command> [arguments...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
bash "$here/wine_prefix.sh" "$1"
export WINEPREFIX=$(realpath "$1") WINEARCH=win32 WINEDEBUG=-all
# Wine takes the system code page from the locale; this one gives Windows-1252,
# the code page of the program's sample text, wherever the command runs.
export LC_ALL=C.UTF-8
shift

workdir=$(mktemp -d)
xvfbPid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# A screen of our own, on the first free display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" 2>/dev/null &
xvfbPid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.1
done
[ -s "$workdir/display" ] || { echo "with_wine: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"

# One server for every program of the command, instead of one started and
# stopped per program. Wine's own services start with the first program and
# stay; started here, they hold none of the command's output pipes open (a
# test runner would wait for those to close).
wineserver -p
wineboot </dev/null >/dev/null 2>&1
"$@"
