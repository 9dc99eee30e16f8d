#!/usr/bin/env bash
# End-to-end test of the main dialog: the real program on a virtual screen
# (Xvfb), driven by real mouse and keyboard input (xdotool). It checks what a
# person would see: the dialog comes up, the operations write the result box,
# a timed run shows the report box (and a click while it is open a nested
# run with a box of its own), and the exit button, Esc and the close box
# end the program with exit code 0. With ImageMagick's import at hand it also
# compares what the result box shows after different operations.
#
# The dialog's frame and caption are measured on the screen, so the test holds
# for any platform's metrics.
#
# Usage: main_dialog.sh [--on-this-screen] <command that starts the program>
#   --on-this-screen: use the screen that DISPLAY names instead of a virtual
#   screen of its own (a Windows program under Wine shows its windows on the
#   screen of its Wine server).
set -euo pipefail

ownScreen=true
if [ "${1:-}" = --on-this-screen ]; then
  ownScreen=false
  shift
fi
program=("$@")
source "$(dirname "$0")/screen.sh"

if $ownScreen; then startScreen 96; fi
[ -n "${DISPLAY:-}" ] || fail "no screen: DISPLAY is not set"

# Measures the dialog's frame and caption in pixels on the screen, from a
# column of the dialog that crosses no control (the gap between the two
# columns of buttons, at 238 dialog units; the frame is too thin to move it
# out of the gap). Going down it shows the frame's outer edges, the frame's
# last line in the dialog's face colour, the caption's colour band, then one
# line in the face colour that still belongs to the caption, then the face
# colour of the client area. Sets frame, captionHeight and band (the colour
# band's height; 0 while the dialog has not painted).
measureFrame() {
  local column=$((238 * (WIDTH * 4 + 153) / 307 / 4))
  local face row colour bandStart=0 runStart=0
  band=0
  # One "<row> <colour>" line per pixel of the column's upper half; the face
  # colour, the client area's, is the commonest.
  import -window root -crop "1x$((HEIGHT / 2))+$((left + column))+$top" txt:- |
    sed -n 's/^0,\([0-9]*\):.* \(#[0-9A-Fa-f]*\) .*/\1 \2/p' >"$workdir/column"
  face=$(awk '{ print $2 }' "$workdir/column" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
  while read -r row colour; do
    if [ "$colour" = "$face" ]; then
      runStart=$((row + 1))
    elif [ $((row + 1 - runStart)) -gt "$band" ]; then
      band=$((row + 1 - runStart))
      bandStart=$runStart
    fi
  done <"$workdir/column"
  frame=$bandStart
  captionHeight=$((band + 1))
  [ "$band" -ge 8 ] && [ "$frame" -ge 1 ]
}

# Starts the program and waits for its dialog; sets dialog, left, top and the
# dialog base units (baseX, baseY) measured from the dialog's size, which is
# 307 x 95 dialog units.
start() {
  "${program[@]}" &
  programPid=$!
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) ||
    fail "the dialog did not appear"
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  left=$X
  top=$Y
  # Measured once the dialog has painted itself.
  for _ in $(seq 50); do
    measureFrame && break
    sleep 0.1
  done
  [ "$band" -ge 8 ] || fail "no caption found on the dialog"
  echo "frame $frame, caption $captionHeight" >&2
  baseX=$(( ((WIDTH - 2 * frame) * 4 + 153) / 307 ))
  baseY=$(( ((HEIGHT - 2 * frame - captionHeight) * 8 + 47) / 95 ))
  [ "$baseX" -gt 0 ] && [ "$baseY" -gt 0 ] || fail "dialog of ${WIDTH}x$HEIGHT pixels"
  xdotool mousemove $((left + WIDTH / 2)) $((top + captionHeight / 2))
}

# Clicks the middle of a control given by its dialog-unit rectangle.
clickControl() {
  xdotool mousemove "$(pixelX $(($1 + $3 / 2)))" "$(pixelY $(($2 + $4 / 2)))" click 1
  sleep 0.3
}
reportBoxes() { xdotool search --onlyvisible --name '^Information$' 2>/dev/null | grep -c . || true; }

haveImport=false
command -v import >/dev/null && command -v convert >/dev/null && haveImport=true
differsFrom() {  # shot $1 differs from every other one named
  local shot=$1
  shift
  for other in "$@"; do same "$shot" "$other" && return 1; done
  return 0
}

# --- operations write the result box; a timed run reports in a message box ---
start
if $haveImport; then
  resultShot empty
  awk "BEGIN { exit !($(darkest empty) > 0.9) }" || fail "the result box is not empty at start"
fi
clickControl 174 14 60 14  # m&UCASER
if $haveImport; then
  awaitResult upper "m&UCASER wrote nothing" hasText upper
  clickControl 174 28 60 14  # m&LCASER
  awaitResult lower "m&LCASER shows what m&UCASER showed" differsFrom lower upper
  clickControl 242 14 60 14  # Tesk's UCASE: only the ASCII letters change
  awaitResult reference "Tesk's UCASE shows what m&UCASER showed" differsFrom reference upper lower
  clickControl 174 14 60 14
  awaitResult upperAgain "m&UCASER shows something else the second time" same upperAgain upper
fi
[ -z "$(visibleWindow Information)" ] || fail "a report box without the check box"

clickCheckBox
clickControl 174 14 60 14
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) ||
  fail "no report box after a timed run"
# The box has no owner, so the dialog still takes a click: another operation
# then runs, nested, with a report box of its own, which has the keyboard.
# The box comes up in the middle of the screen, over the dialog, which the
# click brings to the top: the box is first dragged by its caption to the top
# of the screen, where it stays in sight.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + frame + captionHeight / 2)) mousedown 1
sleep 0.2
xdotool mousemove $((X + WIDTH / 2 + 5)) $((frame + captionHeight / 2 + 20))
sleep 0.2
xdotool mousemove $((X + WIDTH / 2)) $((frame + captionHeight / 2))
sleep 0.2
xdotool mouseup 1
sleep 0.3
clickControl 242 28 60 14  # Tesk's LCASE
for _ in $(seq 100); do
  [ "$(reportBoxes)" -ge 2 ] && break
  sleep 0.1
done
[ "$(reportBoxes)" -eq 2 ] || fail "a click while the report is open showed no report of its own"
xdotool key Return
sleep 0.5
[ "$(reportBoxes)" -eq 1 ] || fail "Enter did not close the nested report box"
# The first box is still open, until its close box is clicked.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH - frame - 2 - 8)) $((Y + frame + captionHeight / 2)) click 1
sleep 0.5
[ -z "$(visibleWindow Information)" ] || fail "the close box did not close the first report box"
# The keyboard is the dialog's again as the box goes: Alt+R runs m&ROT13,
# timed as well.
xdotool mousemove $((left + WIDTH / 2)) $((top + captionHeight / 2))
xdotool key alt+r
timeout 10 xdotool search --sync --onlyvisible --name '^Information$' >/dev/null ||
  fail "Alt+R did not run a timed operation"
xdotool key Escape  # a box with OK alone takes Esc as OK
sleep 0.5
[ -z "$(visibleWindow Information)" ] || fail "Esc did not close the report box"
xdotool mousemove $((left + WIDTH / 2)) $((top + captionHeight / 2))
xdotool key alt+x
expectExit "Alt+X"

# --- the exit button, Esc and the close box end the program with 0 ---
start
clickControl 242 76 60 14  # E&xit
expectExit "the exit button"

start
xdotool key Escape
expectExit "Esc"

start
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH - frame - 2 - 8)) $((Y + frame + captionHeight / 2)) click 1
expectExit "the close box"

echo "PASS"
