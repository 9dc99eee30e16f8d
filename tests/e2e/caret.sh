#!/usr/bin/env bash
# End-to-end test of where the caret is drawn: in the main dialog's upper box,
# End and then Shift+Left three times select the last three characters with
# the caret at the start of the selection, and the caret is drawn there, at
# the selection's left edge, not at its right end, where the selection
# started. The box (inside its edge, left of its scroll bar) is compared with
# reference/caret-shift-left.png. After a deliberate change of the look,
# write the new reference with
#   caret.sh <casebench program> --update
#
# Usage: caret.sh <path of the casebench program> [--update]
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/screen.sh"
reference=$here/reference/caret-shift-left.png

startScreen 96
startProgram
xdotool mousemove "$(pixelX 7)" "$(pixelY 18)" click 1
sleep 0.3
xdotool key End shift+Left shift+Left shift+Left
xdotool mousemove 0 0
stableWindowShot "$dialog" "$workdir/dialog.png"  # until it has settled
# The upper box (5,14 160x30 dialog units) inside its edge, left of its bar
# (pixelX and pixelY round down, the dialog manager to the nearest).
x=$(( $(pixelX 5) + 3 )); y=$(( $(pixelY 14) + 3 ))
w=$(( 160 * baseX / 4 - 21 )); h=$(( 30 * baseY / 8 - 4 ))
import -window root -crop "${w}x$h+$x+$y" +repage "$workdir/caret.png"
if [ "${2:-}" = --update ]; then
  cp "$workdir/caret.png" "$reference"
  exit 0
fi
matchesReference "$workdir/caret.png" "$reference" || exit 1
echo PASS
