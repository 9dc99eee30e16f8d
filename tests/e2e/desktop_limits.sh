#!/usr/bin/env bash
# End-to-end test of what the desktop can hand the program at its start, and
# of what a paste costs: the real program on a virtual screen (Xvfb), driven
# by real input (xdotool), its resources set on the root with xprop.
#
# - Started with standard error closed and Xft.dpi 960 in the resources (an
#   ignored value, whose line the program writes), it shows its dialog, with
#   descriptor 2 on /dev/null.
# - A display server that takes the connection and never answers
#   (silent_display) ends the program within its time limit, with one line
#   `casebench: display NAME does not answer` and exit code 1.
# - Xft.dpi is read as X programs read their resources: a commented-out line
#   and another program's binding are not taken, blanks before the colon
#   are; a value that is no number is quoted in the line that ignores it.
# - A paste of 100 MiB from another program (xclip) is cut at the box's limit
#   of 30,000 bytes, and the program's peak resident memory (VmHWM) stays
#   under 64 MB.
#
# Usage: desktop_limits.sh <casebench program> <silent_display program>
set -euo pipefail

program=$1
silent=$2
source "$(dirname "$0")/screen.sh"

silentPid=
stopSilent() {
  [ -n "$silentPid" ] && kill "$silentPid" 2>/dev/null && wait "$silentPid" 2>/dev/null || true
  silentPid=
}
trap 'stopSilent; cleanup' EXIT

setResources() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1"; }

startScreen 96

# --- the program's size without resources, and with Xft.dpi 192 ---
failContext="no resources"
startProgram
defaultSize=${width}x$height
xdotool key Escape
expectExit "Esc"
failContext="Xft.dpi: 192"
setResources "Xft.dpi: 192"
startProgram
largeSize=${width}x$height
[ "$largeSize" != "$defaultSize" ] || fail "Xft.dpi 192 left the dialog at $defaultSize"
xdotool key Escape
expectExit "Esc"

# --- standard error closed ---
failContext="2>&- with Xft.dpi 960"
setResources "Xft.dpi: 960"
"$program" 2>&- &
programPid=$!
dialog=$(awaitWindow "$caption" 20) ||
  fail "the dialog did not appear ($(kill -0 "$programPid" 2>/dev/null && echo "the program runs" ||
    echo "the program ended"))"
[ "$(readlink "/proc/$programPid/fd/2")" = /dev/null ] ||
  fail "descriptor 2 is $(readlink "/proc/$programPid/fd/2")"
sleep 0.3
placeDialog
[ "${width}x$height" = "$defaultSize" ] || fail "the dialog is ${width}x$height, $defaultSize without Xft.dpi"
xdotool key Escape
expectExit "Esc"

# --- resources as Xlib reads them ---
# resource|the size it gives (default or large)|the line it makes, if any
while IFS='|' read -r resource size line; do
  failContext="resources '$resource'"
  setResources "$(printf '%b' "$resource")"
  : >"$workdir/program.log"
  startProgram
  expected=$defaultSize
  [ "$size" = large ] && expected=$largeSize
  [ "${width}x$height" = "$expected" ] || fail "the dialog is ${width}x$height, expected $expected"
  [ "$(cat "$workdir/program.log")" = "$line" ] || fail "it said other than '$line'"
  xdotool key Escape
  expectExit "Esc"
done <<'TABLE'
!Xft.dpi: 192|default|
myapp.Xft.dpi: 192|default|
Xft.dpi :192|large|
Xft.dpi:\t192 |large|
! a comment\nXft.dpi: 192\n*background: gray|large|
Xft.dpi: abc|default|casebench: Xft.dpi "abc" ignored: not a number
Xft.dpi: 960|default|casebench: Xft.dpi "960" ignored: Windows offers 96 to 480 dpi
Xft.dpi: \\033[31m|default|casebench: Xft.dpi "\x1B[31m" ignored: not a number
TABLE
xprop -root -remove RESOURCE_MANAGER

# --- a server that never answers ---
failContext="a display that never answers"
"$silent" >"$workdir/silent" &
silentPid=$!
eventually 10 test -s "$workdir/silent" || fail "silent_display did not start"
name=$(head -n1 "$workdir/silent")
start=$(date +%s)
code=0
# Five seconds is the program's limit; a guard well beyond it.
DISPLAY=$name timeout 30 "$program" 2>"$workdir/silent.err" || code=$?
took=$(($(date +%s) - start))
stopSilent
[ "$code" -eq 1 ] || fail "exit code $code after $took s"
[ "$(cat "$workdir/silent.err")" = "casebench: display $name does not answer" ] ||
  fail "it said '$(cat "$workdir/silent.err")'"
[ "$took" -le 10 ] || fail "it took $took s to give up"

# --- a paste of 100 MiB ---
failContext="a paste of 100 MiB"
startProgram
xdotool mousemove "$(pixelX 80)" "$(pixelY 28)" click 1  # the upper box
head -c 104857600 /dev/zero | tr '\0' a | xclip -selection clipboard -i
xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
eventually 20 clipboardHolds "$(head -c 30000 /dev/zero | tr '\0' a)" ||
  fail "the box holds $(clipboard | wc -c) bytes"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$programPid/status")
echo "peak resident memory after the paste: $peak kB"
[ "$peak" -lt 65536 ] || fail "a peak resident memory of $peak kB"
xdotool key Escape
expectExit "Esc after the paste"
echo "PASS"
