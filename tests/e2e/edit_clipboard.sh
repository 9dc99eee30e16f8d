#!/usr/bin/env bash
# End-to-end test of the text boxes with the desktop's clipboard, the mouse's
# double click and its wheel: the real program on a virtual screen (Xvfb),
# driven by real input (xdotool), the X clipboard read and set from outside
# (xclip), as another program would.
# - The result box's text, copied with Ctrl+C, is on the X clipboard as UTF-8;
#   pasted into the upper box with Ctrl+V it is what the next operation works
#   on. Text that another program put on the clipboard (with a line break)
#   pastes in and comes back out as it was.
# - A double click selects a word (copied, it is that word).
# - The wheel over the upper box scrolls it, while another box has the focus.
# - Its scroll bar: a held arrow repeats; the dragged thumb takes the text
#   along while it is held.
#
# Without a window manager, or with openbox when the second argument says so.
#
# Usage: edit_clipboard.sh <path of the casebench program> [openbox]
set -euo pipefail

program=$1
source "$(dirname "$0")/screen.sh"

# A point in the upper box (5,14 160x30 dialog units) and the result box
# (5,59 160x30), in pixels inside the box's sunken edge.
upperX() { echo $(($(pixelX 5) + 2 + $1)); }
upperY() { echo $(($(pixelY 14) + 2 + $1)); }
clickUpper() { clickAt 80 28; }
clickResult() { clickAt 80 73; }

startScreen 96
[ "${2:-}" = openbox ] && startWindowManager
startProgram

# --- the result box's text to the clipboard and into the upper box ---
clickAt 204 21  # m&UCASER
clickResult
keys ctrl+a ctrl+c
upper="HERE'S SOME TEXT: ÖVERSÄTT ÉÑÜÅÄÖ ÉÑÜÅÄ Ö"
expectClipboard "$upper" "Ctrl+C in the result box after m&UCASER"
clickUpper
keys ctrl+a ctrl+v
clickAt 204 77  # m&ROT13, on what the upper box now holds
clickResult
keys ctrl+a ctrl+c
expectClipboard "URER'F FBZR GRKG: ÖIREFÄGG ÉÑÜÅÄÖ ÉÑÜÅÄ Ö" "m&ROT13 on the pasted text"

# --- another program's text, with a line break, in and out again ---
setClipboard $'from outside: na\u00efve\nsecond line'
clickUpper
keys ctrl+a ctrl+v
clickAt 204 21  # m&UCASER
clickResult
keys ctrl+a ctrl+Insert
expectClipboard $'FROM OUTSIDE: NA\u00cfVE\nSECOND LINE' "another program's text through m&UCASER"

# --- a double click selects a word ---
setClipboard "unchanged"
xdotool mousemove "$(upperX 4)" "$(upperY 6)" click --repeat 2 --delay 80 1
sleep 0.3
keys ctrl+c
expectClipboard "from " "a double click on the first word"

# --- the wheel scrolls the box under the mouse ---
rows=""
for i in $(seq -w 0 39); do rows+="row$i"$'\n'; done
setClipboard "$rows"
clickUpper
keys ctrl+a ctrl+v ctrl+Home
clickResult  # the focus goes elsewhere; the wheel follows the mouse
xdotool mousemove "$(upperX 20)" "$(upperY 6)" click 5  # one notch towards the user
sleep 0.3
xdotool click --repeat 2 --delay 80 1  # the word on the box's first shown line
sleep 0.3
keys ctrl+c
expectClipboard "row03" "one notch of the wheel over the upper box"

# --- the scroll bar: a held arrow repeats, the dragged thumb takes the text along ---
# The upper box's bar stands inside its 2-pixel edge, its arrows and thumb
# as tall as the bar is wide.
barX=$(( $(pixelX 165) - 2 - 17 / 2 ))
boxTop=$(( $(pixelY 14) + 2 )) boxBottom=$(( $(pixelY 44) - 2 ))
upperShot() { boxShot "$1" 14; }
differsFrom() {  # shot $1, taken anew, differs from each of the shots after it
  upperShot "$1"
  local other
  for other in "${@:2}"; do same "$1" "$other" && return 1; done
  return 0
}
firstShownRow() {  # the word on the upper box's first shown line, copied
  setClipboard "unchanged"
  xdotool mousemove "$(upperX 4)" "$(upperY 6)" click --repeat 2 --delay 80 1
  # Copying an empty selection leaves the clipboard alone: copy until the
  # double click has selected the word.
  for _ in $(seq 50); do
    xdotool key ctrl+c
    [ "$(clipboard)" != unchanged ] && break
    sleep 0.1
  done
  clipboard
}
clickUpper
keys ctrl+Home
upperShot top
xdotool mousemove "$barX" $((boxBottom - 4)) mousedown 1
eventually 10 differsFrom once top || fail "a press on the down arrow did not scroll"
# Held, the arrow goes on scrolling: the box changes again.
eventually 10 differsFrom twice top once ||
  { xdotool mouseup 1; fail "the held down arrow scrolled once and no more"; }
xdotool mouseup 1
row=$(firstShownRow)
[[ "$row" =~ ^row([0-9][0-9])$ ]] && [ "${BASH_REMATCH[1]#0}" -ge 2 ] ||
  fail "after holding the down arrow the first shown line is '$row', not row02 or later"

clickUpper
keys ctrl+Home
upperShot top
thumbY=$((boxTop + 17 + 4))
xdotool mousemove "$barX" "$thumbY" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove "$barX" $((thumbY + step * 5)); done
# The text follows the thumb while it is held.
eventually 10 differsFrom dragged top ||
  { xdotool mouseup 1; fail "the text did not follow the dragged thumb"; }
xdotool mouseup 1
# Dragged past the track's end, the thumb shows the last lines: the 41st
# (empty) line last, three lines to the box.
row=$(firstShownRow)
[ "$row" = row38 ] || fail "after dragging the thumb to the end the first shown line is '$row', not row38"

xdotool key Escape
expectExit "Esc"
echo "PASS"
