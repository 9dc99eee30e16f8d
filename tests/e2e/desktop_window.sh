#!/usr/bin/env bash
# End-to-end test of the program's windows as a desktop treats them: the real
# program on a virtual screen (Xvfb), with a window manager (openbox, started
# here) or without one, driven by real input (xdotool).
# - The dialog is moved by its caption; a button clicked and text typed at the
#   new place act there (the window system's rectangles followed the move).
#   With a window manager, a move that the window manager makes is followed
#   as well.
# - Both windows are ordinary desktop windows: WM_CLASS "casebench", not kept
#   out of the task bar.
# - The report box of a timed run gets the keyboard when it appears (Enter
#   closes it without the mouse over it) and only it shows an active caption;
#   with a window manager Alt+F4 closes the box, not the dialog.
#
# Usage: desktop_window.sh <path of the casebench program> [openbox|bare]
set -euo pipefail

program=$1
mode=${2:-bare}
caption='Vantrel asm ANSI String handling routines'

workdir=$(mktemp -d)
xvfbPid=
wmPid=
programPid=
cleanup() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null || true
  [ -n "$wmPid" ] && kill "$wmPid" 2>/dev/null || true
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($mode): $*" >&2
  [ -f "$workdir/log" ] && cat "$workdir/log" >&2
  [ -n "${KEEP_SHOT:-}" ] && cp "$workdir/screen.png" "$KEEP_SHOT"
  exit 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" 2>/dev/null &
xvfbPid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.1
done
[ -s "$workdir/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$workdir/display")"

if [ "$mode" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wmPid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi

# --- screen helpers ---
shot() { import -window root "$workdir/screen.png"; }
# The colour of a pixel of the last shot as "r,g,b".
pixel() {
  convert "$workdir/screen.png" -format "%[fx:int(255*u.p{$1,$2}.r)],%[fx:int(255*u.p{$1,$2}.g)],%[fx:int(255*u.p{$1,$2}.b)]" info:
}
# True when the pixel is the blue of an active caption's left end.
isActiveBlue() {
  local c
  c=$(pixel "$1" "$2")
  echo "caption pixel at $1,$2: $c" >>"$workdir/log"
  [ "${c##*,}" -gt 80 ] && [ "${c%%,*}" -lt 60 ]
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
visibleWindow() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
frame=3

# Starts the program; sets dialog, left, top, baseX, baseY and captionHeight.
start() {
  "$program" &
  programPid=$!
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) ||
    fail "the dialog did not appear"
  sleep 0.5
  place
  baseX=$(( ((WIDTH - 2 * frame) * 4 + 153) / 307 ))
  # The caption's height, its line included: where the caption's colour ends
  # in the column a few pixels right of the icon.
  shot
  captionHeight=0
  for y in $(seq $((top + frame)) $((top + frame + 60))); do
    [ "$(pixel $((left + 40)) "$y")" = "212,208,200" ] && break
    captionHeight=$((captionHeight + 1))
  done
  captionHeight=$((captionHeight + 1))
  baseY=$(( ((HEIGHT - 2 * frame - captionHeight) * 8 + 47) / 95 ))
  [ "$baseX" -gt 0 ] && [ "$baseY" -gt 0 ] || fail "dialog of ${WIDTH}x$HEIGHT pixels"
}
place() {
  geometry "$dialog"
  left=$X
  top=$Y
}
pixelX() { echo $((left + frame + $1 * baseX / 4)); }
pixelY() { echo $((top + frame + captionHeight + $1 * baseY / 8)); }
clickAt() {
  xdotool mousemove "$(pixelX "$1")" "$(pixelY "$2")" click 1
  sleep 0.3
}
# What the result box (control 132 at 5,59 160x30) shows.
resultShot() {
  import -window root -crop "$((130 * baseX / 4))x$((24 * baseY / 8))+$(( $(pixelX 5) + 3 ))+$(( $(pixelY 59) + 3 ))" "$workdir/$1.png"
}
darkest() { convert "$workdir/$1.png" -colorspace Gray -format '%[fx:minima]' info:; }
same() { [ "$(compare -metric AE "$workdir/$1.png" "$workdir/$2.png" null: 2>&1)" = 0 ]; }
awaitShot() {  # name, failure text, condition command...
  local name=$1 what=$2
  shift 2
  for _ in $(seq 50); do
    resultShot "$name"
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
hasText() { awk "BEGIN { exit !($(darkest "$1") < 0.5) }"; }
differs() { ! same "$1" "$2"; }

# --- the windows are ordinary desktop windows ---
start
xprop -id "$dialog" WM_CLASS | grep -q '"casebench"' || fail "WM_CLASS is not casebench"
xprop -id "$dialog" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the dialog skips the task bar"
[ "$captionHeight" -eq 19 ] || fail "a caption of $captionHeight pixels"

# --- moved by the caption, it acts at the new place ---
from_left=$left
from_top=$top
xdotool mousemove $((left + 150)) $((top + frame + 8)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((left + 150 - 20 * step)) $((top + frame + 8 - 15 * step))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
place
[ "$left" -eq $((from_left - 120)) ] && [ "$top" -eq $((from_top - 90)) ] ||
  fail "dragging the caption by -120,-90 moved the dialog from $from_left,$from_top to $left,$top"
resultShot empty
clickAt 204 21  # m&UCASER at the new place
awaitShot upper "m&UCASER at the new place wrote nothing" hasText upper
# Type at the end of the upper box's text and run the operation again.
clickAt 150 40
xdotool key ctrl+End
xdotool type --delay 20 ' xyz'
clickAt 204 21
awaitShot typed "typing at the new place changed nothing" differs typed upper

if [ "$mode" = openbox ]; then
  # A move that the window manager makes (as for Alt+drag) is followed too.
  xdotool windowmove "$dialog" 40 60
  sleep 0.5
  place
  [ "$left" -eq 40 ] && [ "$top" -eq 60 ] || fail "the window manager put the dialog at $left,$top"
  clickAt 204 35  # m&LCASER
  awaitShot lower "m&LCASER after the window manager's move wrote nothing" differs lower typed
fi

# --- the report box takes the keyboard; only it shows an active caption ---
shot
isActiveBlue $((left + 30)) $((top + frame + 1)) || fail "the dialog's caption is not active"
xdotool mousemove "$(($(pixelX 242) + 6))" "$(pixelY 67)" click 1  # the check box
sleep 0.3
clickAt 204 21
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) ||
  fail "no report box after a timed run"
sleep 0.5
xprop -id "$box" WM_CLASS | grep -q '"casebench"' || fail "the report box's WM_CLASS"
xprop -id "$box" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the report box skips the task bar"
if [ "$mode" = openbox ]; then
  xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$box")" ||
    fail "the window manager does not list the report box"
fi
geometry "$box"
shot
isActiveBlue $((X + 30)) $((Y + frame + 1)) || fail "the report box's caption is not active"
isActiveBlue $((left + 30)) $((top + frame + 1)) && fail "both captions look active"
# The mouse stays over the dialog: the keys go to the box all the same.
xdotool mousemove $((left + 100)) $((top + frame + 8))
if [ "$mode" = openbox ]; then
  xdotool key alt+F4  # the window manager closes the window that has the keyboard
  sleep 0.5
  [ -z "$(visibleWindow Information)" ] || fail "Alt+F4 did not close the report box"
  [ -n "$(visibleWindow "$caption")" ] || fail "Alt+F4 closed the dialog instead of the box"
  clickAt 204 21
  timeout 10 xdotool search --sync --onlyvisible --name '^Information$' >/dev/null ||
    fail "no report box the second time"
  sleep 0.5
fi
xdotool key Return
sleep 0.5
[ -z "$(visibleWindow Information)" ] || fail "Enter did not reach the report box"
shot
isActiveBlue $((left + 30)) $((top + frame + 1)) || fail "the dialog is not active again"

xdotool key Escape
for _ in $(seq 50); do
  kill -0 "$programPid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programPid" 2>/dev/null && fail "Esc did not end the program"
code=0
wait "$programPid" || code=$?
programPid=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "PASS ($mode)"
