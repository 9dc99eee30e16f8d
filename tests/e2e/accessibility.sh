#!/usr/bin/env bash
# The real program on the desktop's accessibility bus, read and driven as a
# screen reader does (accessibility.py, through pyatspi), in a D-Bus session
# of the test's own with the accessibility bus and a virtual screen; then the
# same program without that bus: it starts as it always did, says nothing and
# starts no bus. Either way nothing of the program is left in the runtime
# directory after it ends.
#
# Usage: accessibility.sh <program> [tree]   ("tree" prints the accessible
# trees of the dialog and of a report box instead of checking)
set -euo pipefail
here=$(dirname "$0")
program=$(realpath "$1")
mode=${2:-}
source "$here/accessibility_bus.sh"
source "$here/screen.sh"

startScreen 96
startAccessibilityBus
ls -A "$XDG_RUNTIME_DIR" | sort >"$workdir/runtime.before"

"$program" 2>>"$workdir/program.log" &
programPid=$!
dialog=$(awaitWindow "$caption" 20) || fail "the dialog did not appear"
if [ "$mode" = tree ]; then
  /usr/bin/python3 "$here/accessibility.py" "$dialog" tree
  exit 0
fi
/usr/bin/python3 "$here/accessibility.py" "$dialog" || fail "on the accessibility bus"
expectExit "Exit through its action"
[ -s "$workdir/program.log" ] && fail "the program said something"
ls -A "$XDG_RUNTIME_DIR" | sort >"$workdir/runtime.after"
diff "$workdir/runtime.before" "$workdir/runtime.after" >/dev/null ||
  fail "left in the runtime directory: $(comm -13 "$workdir/runtime.before" "$workdir/runtime.after")"

# Lost its screen, the program leaves the bus as tidily.
"$program" 2>>"$workdir/program.log" &
programPid=$!
awaitWindow "$caption" 20 >/dev/null || fail "the dialog did not appear again"
/usr/bin/python3 -c '
import pyatspi, sys
sys.exit(0 if any(a is not None and a.name == "casebench" for a in pyatspi.Registry.getDesktop(0)) else 1)' ||
  fail "the second program is not on the bus"
kill "$xvfbPid"
wait "$programPid" 2>/dev/null || true
wait "$xvfbPid" 2>/dev/null || true
programPid= xvfbPid=
grep -q "lost the connection" "$workdir/program.log" || fail "the program did not lose its screen"
ls -A "$XDG_RUNTIME_DIR" | sort >"$workdir/runtime.after"
diff "$workdir/runtime.before" "$workdir/runtime.after" >/dev/null ||
  fail "left in the runtime directory when the screen went: $(comm -13 "$workdir/runtime.before" "$workdir/runtime.after")"
: >"$workdir/program.log"

# Without the accessibility bus (the session bus still there), and without
# any bus: the program says nothing and starts no accessibility bus.
stopAccessibilityBus
for bus in session none; do
  failContext="without the accessibility bus, bus $bus"
  startScreen 96
  if [ "$bus" = none ]; then
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "$program" 2>>"$workdir/program.log" &
  else
    "$program" 2>>"$workdir/program.log" &
  fi
  programPid=$!
  dialog=$(awaitWindow "$caption" 20) || fail "the dialog did not appear"
  xdotool windowfocus --sync "$dialog" key Escape
  expectExit "Esc"
  [ -s "$workdir/program.log" ] && fail "the program said something"
  /usr/bin/python3 -c '
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None, 0, 1000, None)
raise SystemExit(1 if owned.unpack()[0] else 0)' || fail "an accessibility bus was started"
  stopScreen
done
echo "accessibility: all checks passed"
