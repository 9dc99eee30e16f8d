#!/usr/bin/env bash
# End-to-end test of tabs in the main dialog's upper box: text with tabs,
# pasted from the X clipboard, shows each word after a tab at a tab stop
# (every 32 dialog units), lined up from line to line whatever the words
# before it, and no glyph for the tab itself. The box (inside its edge, left
# of its scroll bar) is compared with reference/tabs.png; the word after the
# tab must also start in the same column on each line. After a deliberate
# change of the look, write the new reference with
#   tabs.sh <casebench program> --update
#
# Usage: tabs.sh <path of the casebench program> [--update]
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/screen.sh"
reference=$here/reference/tabs.png

startScreen 96
startProgram
printf 'one\ttwo\nthree\tfour\nx\ty' | xclip -selection clipboard -i
xdotool mousemove "$(pixelX 80)" "$(pixelY 28)" click 1
xdotool key ctrl+a ctrl+v ctrl+Home
# The result box takes the focus, so that neither caret nor selection shows.
xdotool mousemove "$(pixelX 80)" "$(pixelY 73)" click 1 mousemove 0 0
# The pasted text's third line shows once the paste has been made.
boxShot tabs 14
lineHeight=13
hasLines() {
  boxShot tabs 14
  [ "$(convert "$workdir/tabs.png" +repage -crop "60x$lineHeight+0+$((2 * lineHeight))" +repage \
        -colorspace Gray -format '%[fx:minima]' info:)" != 1 ]
}
eventually 10 hasLines || fail "the pasted text did not show"
stableWindowShot "$dialog" "$workdir/dialog.png"  # until it has settled
boxShot tabs 14
if [ "${2:-}" = --update ]; then
  cp "$workdir/tabs.png" "$reference"
  exit 0
fi
# Each line's last word starts at the same column: the leftmost dark pixel
# right of 36 pixels (past "three", short of the first stop).
column() {
  convert "$workdir/tabs.png" +repage -crop "100x$lineHeight+36+$(($1 * lineHeight))" +repage \
    -colorspace Gray -threshold 50% -negate -trim -format '%O' info: | sed 's/^+\([0-9]*\)+.*/\1/'
}
first=$(column 0)
for line in 1 2; do
  [ "$(column "$line")" = "$first" ] ||
    fail "the word after the tab on line $((line + 1)) starts at $(column "$line"), on line 1 at $first"
done
matchesReference "$workdir/tabs.png" "$reference" || exit 1
echo PASS
