#!/usr/bin/env bash
# End-to-end test of the program at the screen's DPI: on a virtual screen of
# 96 dpi and one of 192 dpi (Xvfb -dpi), the dialog at 192 dpi is about twice
# its size at 96 dpi, its controls stand where their dialog units put them
# (an operation button clicked there writes the result box there), and at
# 96, 120, 144 and 192 dpi the sample text fits the upper box's first line,
# as on Windows. The
# user's Xft.dpi setting, where there is one, counts before the screen's size.
#
# Usage: dpi.sh <path of the casebench program>
set -euo pipefail

program=$1
source "$(dirname "$0")/screen.sh"

# The darkest gray (0 black .. 1 white) in a rectangle given in dialog units.
darkestIn() {
  import -window root -crop "$(($3 * baseX / 4))x$(($4 * baseY / 8))+$(pixelX "$1")+$(pixelY "$2")" \
    "$workdir/part.png"
  convert "$workdir/part.png" -colorspace Gray -format "%[fx:minima]" info:
}
dark() { awk "BEGIN { exit !($1 < 0.5) }"; }

# The upper box (5,14 160x30) shows the sample on its first line: below it
# (the line as high as a dialog base unit, a pixel below the box's edge)
# nothing is drawn.
expectSampleOnOneLine() {
  local lineUnits=$(( ((baseY + 3) * 8 + baseY - 1) / baseY ))
  dark "$(darkestIn 7 $((14 + lineUnits)) 120 $((28 - lineUnits)))" &&
    fail "the sample text wraps at $1 dpi"
  return 0
}

startScreen 96 2048x1536
startProgram
width96=$width height96=$height
expectSampleOnOneLine 96
stopScreen

for dpi in 120 144; do
  startScreen "$dpi" 2048x1536
  startProgram
  expectSampleOnOneLine "$dpi"
  stopScreen
done

startScreen 192 2048x1536
startProgram
awk "BEGIN { r = $width / $width96; s = $height / $height96
             exit !(r > 1.85 && r < 2.15 && s > 1.8 && s < 2.2) }" ||
  fail "${width}x$height at 192 dpi against ${width96}x$height96 at 96 dpi"
[ "$captionHeight" -ge 36 ] || fail "a caption of $captionHeight pixels at 192 dpi"
expectSampleOnOneLine 192
dark "$(darkestIn 8 62 120 20)" && fail "the result box is not empty at start"
xdotool mousemove "$(pixelX 204)" "$(pixelY 21)" click 1  # m&UCASER at 174,14 60x14
for _ in $(seq 50); do
  dark "$(darkestIn 8 62 120 20)" && break
  sleep 0.1
done
dark "$(darkestIn 8 62 120 20)" || fail "m&UCASER, clicked where its dialog units put it, wrote nothing"
width192=$width height192=$height
stopScreen

startScreen 96 2048x1536
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi: 192"
startProgram
[ "$width" -eq "$width192" ] && [ "$height" -eq "$height192" ] ||
  fail "${width}x$height with Xft.dpi 192 on a 96-dpi screen, ${width192}x$height192 at 192 dpi"
stopScreen
echo PASS
