#!/usr/bin/env bash
# Takes screenshots of the program's windows in their main states on a
# virtual screen (Xvfb, no window manager) with real input (xdotool), as PNG
# files in a directory:
#   main-start.png    the dialog as it comes up (the focus and the default
#                     frame on the first button)
#   main-pressed.png  a button held down by the mouse
#   main-checked.png  the check box ticked, the upper box's text selected
#   main-result.png   the lower box after a timed m&UCASER
#   report-box.png    the report box of that run
#   main-192dpi.png   the dialog as it comes up on a 192-dpi screen
# The end-to-end screenshot test compares these with its reference images
# (tests/e2e/reference/, made by this script); the README shows some of them
# (docs/).
#
# Usage: tools/screenshots.sh <path of the casebench program> <directory>
set -euo pipefail

program=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/../tests/e2e/screen.sh"

# The window given by its X id, as a PNG file in the output directory.
take() {
  sleep 0.3
  stableWindowShot "$2" "$out/$1.png"
}

startScreen 96
startProgram
xdotool mousemove 0 0
take main-start "$dialog"
xdotool mousemove "$(pixelX 204)" "$(pixelY 35)" mousedown 1  # m&LCASER held
take main-pressed "$dialog"
xdotool mousemove 0 0 mouseup 1  # released away from it: no click
sleep 0.3
clickCheckBox
xdotool mousemove "$(pixelX 7)" "$(pixelY 18)" click 1 key shift+End  # the line selected
xdotool mousemove 0 0
take main-checked "$dialog"
clickAt 204 21  # m&UCASER, timed
box=$(awaitWindow Information) || fail "no report box"
xdotool mousemove 0 0
take report-box "$box"
xdotool key Return
sleep 0.3
take main-result "$dialog"
stopScreen

startScreen 192 2048x1536
startProgram
xdotool mousemove 0 0
take main-192dpi "$dialog"
stopScreen
