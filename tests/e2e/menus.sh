#!/usr/bin/env bash
# End-to-end test of the menus that a Windows user reaches for, and of what
# the text boxes and the report box give them: the real program on a virtual
# screen (Xvfb), driven by real input (xdotool), the X clipboard read and set
# from outside (xclip).
# - A right click in a text box, Shift+F10 and the Menu key open its context
#   menu; Esc closes it and nothing else: the program keeps running.
# - Its commands act: Select All then Copy puts the text on the clipboard,
#   Paste puts the clipboard's text in, Undo takes it out again.
# - Alt+Space and a click on the caption's icon open the system menu; Esc
#   closes it, the next Esc leaves menu mode, and the program keeps running;
#   its Close ends the program.
# - The lower box shows whole lines only: five lines scrolled to the top show
#   three and nothing of the fourth (reference/lower-box-whole-lines.png).
# - Ctrl+C in the report box of a timed run puts its caption, text and button
#   on the clipboard in Windows' layout.
# Without a window manager, or with openbox when the second argument says so;
# openbox keeps Alt+Space for its own window menu, so there the system menu
# is opened by the caption's icon only.
# After a deliberate change of the look, write the new reference with
#   menus.sh <casebench program> --update
#
# Usage: menus.sh <path of the casebench program> [openbox | --update]
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/screen.sh"
reference=$here/reference/lower-box-whole-lines.png

sample="Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö"
face="212,208,200"
blue="10,36,106"

# The classic menu at 96 dpi: a frame of 3 pixels, items of 17, separators
# of 9. The middle of the context menu's items from its top: Undo, Cut,
# Copy, Paste, Delete, Select All.
contextItemY() {
  case $1 in
    undo) echo 11 ;; cut) echo 37 ;; copy) echo 54 ;; paste) echo 71 ;;
    delete) echo 88 ;; selectAll) echo 114 ;;
  esac
}
# Whether a menu stands with its top left corner at $1,$2: its face where the
# text box (white) or its highlight would show otherwise.
menuAt() {
  shot
  [ "$(pixel $(($1 + 6)) $(($2 + 6)))" = "$face" ]
}
expectMenuAt() {
  for _ in $(seq 20); do
    menuAt "$1" "$2" && return 0
    sleep 0.1
  done
  fail "$3: no menu at $1,$2 (the pixel there is $(pixel $(($1 + 6)) $(($2 + 6))))"
}
expectNoMenuAt() {
  for _ in $(seq 20); do
    menuAt "$1" "$2" || return 0
    sleep 0.1
  done
  fail "$3: a menu is still open at $1,$2"
}
expectRunning() {
  kill -0 "$programPid" 2>/dev/null || fail "$1: the program ended"
  [ -n "$(visibleWindow "$caption")" ] || fail "$1: the dialog is gone"
}
# Opens the context menu with a right click at $1,$2 and chooses an item with
# the mouse.
chooseFromContextMenu() {
  xdotool mousemove "$1" "$2" click 3
  expectMenuAt "$1" "$2" "a right click for $3"
  xdotool mousemove $(($1 + 30)) $(($2 + $(contextItemY "$3")))
  sleep 0.2
  xdotool click 1
  expectNoMenuAt "$1" "$2" "$3 chosen"
}

startScreen 96
[ "${2:-}" = openbox ] && startWindowManager
startProgram

# The boxes' white, away from their text; the middle of each box's client
# area (inside its edge, left of its scroll bar).
upperX=$(pixelX 60) upperY=$(pixelY 34)
lowerX=$(pixelX 60) lowerY=$(pixelY 79)
boxWidth=$((160 * baseX / 4 - 4 - 17)) boxHeight=$((30 * baseY / 8 - 4))
upperMiddleX=$(($(pixelX 5) + 2 + boxWidth / 2)) upperMiddleY=$(($(pixelY 14) + 2 + boxHeight / 2))

# --- the context menu: a right click, Shift+F10, the Menu key; Esc ---
xdotool mousemove "$upperX" "$upperY" click 3
expectMenuAt "$upperX" "$upperY" "a right click in the upper box"
keys Escape
expectNoMenuAt "$upperX" "$upperY" "Esc in the context menu"
expectRunning "Esc in the context menu"
keys shift+F10
expectMenuAt "$upperMiddleX" "$upperMiddleY" "Shift+F10 in the upper box"
keys Escape
expectNoMenuAt "$upperMiddleX" "$upperMiddleY" "Esc in the menu of Shift+F10"
keys Menu
expectMenuAt "$upperMiddleX" "$upperMiddleY" "the Menu key in the upper box"
keys Escape
expectNoMenuAt "$upperMiddleX" "$upperMiddleY" "Esc in the menu of the Menu key"
expectRunning "Esc in the menu of the Menu key"

# --- its commands: Select All, Copy; Paste, Undo ---
chooseFromContextMenu "$upperX" "$upperY" selectAll
chooseFromContextMenu "$upperX" "$upperY" copy
expectClipboard "$sample" "Select All and Copy from the context menu"
# The whole text is still selected (Select All is greyed now): Paste
# replaces it.
setClipboard "pasted"
chooseFromContextMenu "$upperX" "$upperY" paste
clickAt 204 21  # m&UCASER on what the upper box now holds
clickAt 80 73
keys ctrl+a ctrl+c
expectClipboard "PASTED" "m&UCASER after Paste from the context menu"
chooseFromContextMenu "$upperX" "$upperY" undo
clickAt 204 21
clickAt 80 73
keys ctrl+a ctrl+c
expectClipboard "HERE'S SOME TEXT: ÖVERSÄTT ÉÑÜÅÄÖ ÉÑÜÅÄ Ö" "m&UCASER after Undo from the context menu"

# --- the system menu: Alt+Space, the caption's icon; Esc, Esc ---
# It stands below the icon, its first item (Restore, greyed) highlighted
# when it opens from the keyboard.
menuLeft=$((left + frame)) menuTop=$((top + frame + captionHeight - 1))
highlightedBlue() {
  for _ in $(seq 20); do
    shot
    [ "$(pixel $((menuLeft + 10)) $((menuTop + 5)))" = "$blue" ] && return 0
    sleep 0.1
  done
  fail "$1: no highlighted first item at $((menuLeft + 10)),$((menuTop + 5))"
}
openSystemMenuByIcon() {
  xdotool mousemove $((left + frame + 8)) $((top + frame + 8)) click 1
  sleep 0.3
  keys Down
  highlightedBlue "a click on the caption's icon, then Down"
}
if [ "${2:-}" != openbox ]; then
  keys alt+space
  highlightedBlue "Alt+Space"
  keys Escape
  keys Escape
  expectRunning "Esc and Esc in the system menu"
  shot
  [ "$(pixel $((menuLeft + 10)) $((menuTop + 5)))" = "$face" ] || fail "the system menu is still open"
fi
openSystemMenuByIcon
keys Escape Escape
expectRunning "Esc in the system menu of the icon"

# --- whole lines in the lower box ---
clickAt 80 73
keys ctrl+a Delete
xdotool type --delay 50 "one"
for word in two three four five; do
  keys Return
  xdotool type --delay 50 "$word"
done
keys ctrl+Home
xdotool mousemove 0 0
stableWindowShot "$dialog" "$workdir/dialog.png"
x=$(( $(pixelX 5) + 2 )); y=$(( $(pixelY 59) + 2 ))
import -window root -crop "${boxWidth}x$boxHeight+$x+$y" +repage "$workdir/lower.png"
if [ "${2:-}" = --update ]; then
  cp "$workdir/lower.png" "$reference"
else
  matchesReference "$workdir/lower.png" "$reference" || fail "the lower box with five lines"
fi

# --- Ctrl+C in the report box ---
clickCheckBox
clickAt 204 21
box=$(awaitWindow Information 20) || fail "no report box"
sleep 0.3
keys ctrl+c
for _ in $(seq 30); do
  clipboard | grep -q '^Elapsed time:' && break
  sleep 0.1
done
dashes=---------------------------
report=$(clipboard)
pattern="^$dashes
Information
$dashes
Repeated:           100,000 times\\.
Processed:      4,100,000  bytes\\.
Elapsed time:  [0-9]+\\.[0-9]{4}  seconds\\.
$dashes
OK   
$dashes\$"
[[ "$report" =~ $pattern ]] || fail "Ctrl+C in the report box put this on the clipboard: $report"
keys Return
sleep 0.3

# --- Close from the system menu ends the program ---
if [ "${2:-}" = openbox ]; then
  openSystemMenuByIcon
else
  keys alt+space
  highlightedBlue "Alt+Space before Close"
fi
keys c
expectExit "Close from the system menu"
echo PASS
