#!/usr/bin/env bash
# End-to-end test of the display's painters in every state: the window of
# paint_states (push buttons normal, focused, default, pushed, disabled; check
# boxes ticked, indeterminate, disabled; labels; text boxes with a selection,
# scrolled, read-only, disabled; an inactive caption beside the active one) on
# a virtual screen, compared with reference/paint-states.png. After a
# deliberate change of the look, write the new reference with
#   paint_states.sh <paint_states program> --update
#
# Usage: paint_states.sh <path of the paint_states program> [--update]
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/screen.sh"
reference=$here/reference/paint-states.png

startScreen 96
xdotool mousemove 1000 700
"$program" &
programPid=$!
window=$(awaitWindow 'Painter states') || fail "the window did not appear"
sleep 0.3
stableWindowShot "$window" "$workdir/window.png"  # until it has settled
# Both windows: the inactive one at (20, 20), the other at (20, 100), 340 x 240.
import -window root -crop 360x340+10+10 +repage "$workdir/paint-states.png"
if [ "${2:-}" = --update ]; then
  cp "$workdir/paint-states.png" "$reference"
  exit 0
fi
matchesReference "$workdir/paint-states.png" "$reference" || exit 1
echo PASS
