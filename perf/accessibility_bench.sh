#!/usr/bin/env bash
# The accessibility figures of the real program (accessibility_bench.py), on
# a virtual screen with the accessibility bus of a D-Bus session of its own,
# and its start-up with and without that bus (the session bus still there)
# and without any bus: the time from starting it to its dialog on the screen.
#
# Usage: accessibility_bench.sh <program>
set -euo pipefail
here=$(dirname "$0")
program=$(realpath "$1")
source "$here/../tests/e2e/accessibility_bus.sh"
source "$here/../tests/e2e/screen.sh"

startScreen 96
startAccessibilityBus
"$program" 2>>"$workdir/program.log" &
programPid=$!
dialog=$(awaitWindow "$caption" 20) || fail "the dialog did not appear"
xdotool windowfocus --sync "$dialog"
/usr/bin/python3 "$here/accessibility_bench.py" || fail "the benchmark"
xdotool windowfocus --sync "$dialog" key Escape
expectExit "Esc"
/usr/bin/python3 "$here/accessibility_bench.py" start-up "$program" "with the bus"
stopAccessibilityBus
/usr/bin/python3 "$here/accessibility_bench.py" start-up "$program" "without it"
env -u DBUS_SESSION_BUS_ADDRESS /usr/bin/python3 "$here/accessibility_bench.py" start-up \
  "$program" "without any bus"
