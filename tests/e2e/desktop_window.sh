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
#   with a window manager Alt+Tab goes between the two windows, the active
#   caption with it, and Alt+F4 closes the box, not the dialog. A box that a
#   click activates and closes at once hands the keyboard back to the dialog.
#
# Usage: desktop_window.sh <path of the casebench program> [openbox|bare]
set -euo pipefail

program=$1
mode=${2:-bare}
failContext=$mode
source "$(dirname "$0")/screen.sh"

boxGone() { [ -z "$(visibleWindow Information)" ]; }

differs() { ! same "$1" "$2"; }

startScreen 96
[ "$mode" = openbox ] && startWindowManager
startProgram

# --- the windows are ordinary desktop windows ---
xprop -id "$dialog" WM_CLASS | grep -q '"casebench"' || fail "WM_CLASS is not casebench"
xprop -id "$dialog" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the dialog skips the task bar"
[ "$captionHeight" -eq 19 ] || fail "a caption of $captionHeight pixels"

# --- moved by the caption, it acts at the new place ---
fromLeft=$left fromTop=$top
drag $((left + 150)) $((top + frame + 8)) -120 -90
movedBy() { placeDialog; [ "$left" -eq $((fromLeft + $1)) ] && [ "$top" -eq $((fromTop + $2)) ]; }
eventually 5 movedBy -120 -90 ||
  fail "dragging the caption by -120,-90 moved the dialog from $fromLeft,$fromTop to $left,$top"
clickAt 204 21  # m&UCASER at the new place
awaitResult upper "m&UCASER at the new place wrote nothing" hasText upper
# Type at the end of the upper box's text and run the operation again.
clickAt 150 40
xdotool key ctrl+End
xdotool type --delay 20 ' xyz'
clickAt 204 21
awaitResult typed "typing at the new place changed nothing" differs typed upper

if [ "$mode" = openbox ]; then
  # A move that the window manager makes (as for Alt+drag) is followed too.
  xdotool windowmove "$dialog" 40 60
  fromLeft=0 fromTop=0
  eventually 5 movedBy 40 60 || fail "the window manager put the dialog at $left,$top"
  clickAt 204 35  # m&LCASER
  awaitResult lower "m&LCASER after the window manager's move wrote nothing" differs lower typed
fi

# --- the report box takes the keyboard; only it shows an active caption ---
eventually 3 captionActive "$left" "$top" || fail "the dialog's caption is not active"
clickCheckBox
clickAt 204 21
box=$(awaitWindow Information) || fail "no report box after a timed run"
sleep 0.5
xprop -id "$box" WM_CLASS | grep -q '"casebench"' || fail "the report box's WM_CLASS"
xprop -id "$box" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the report box skips the task bar"
if [ "$mode" = openbox ]; then
  xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$box")" ||
    fail "the window manager does not list the report box"
fi
eval "$(xdotool getwindowgeometry --shell "$box")"
eventually 3 captionActive "$X" "$Y" || fail "the report box's caption is not active"
captionInactive() { ! captionActive "$left" "$top"; }
eventually 3 captionInactive || fail "both captions look active"
# The mouse stays over the dialog: the keys go to the box all the same.
xdotool mousemove $((left + 100)) $((top + frame + 8))
if [ "$mode" = openbox ]; then
  # Alt+Tab goes to the dialog and back to the box; the active caption follows.
  boxX=$X boxY=$Y
  boxInactive() { ! captionActive "$boxX" "$boxY"; }
  xdotool key alt+Tab
  eventually 3 captionActive "$left" "$top" || fail "Alt+Tab did not activate the dialog"
  eventually 3 boxInactive || fail "after Alt+Tab the report box still looks active"
  xdotool key alt+Tab
  eventually 3 captionActive "$boxX" "$boxY" || fail "Alt+Tab did not go back to the report box"
  xdotool key alt+F4  # the window manager closes the window that has the keyboard
  eventually 3 boxGone || fail "Alt+F4 did not close the report box"
  [ -n "$(visibleWindow "$caption")" ] || fail "Alt+F4 closed the dialog instead of the box"
  clickAt 204 21
  awaitWindow Information >/dev/null || fail "no report box the second time"
  sleep 0.5
fi
xdotool key Return
eventually 3 boxGone || fail "Enter did not reach the report box"
eventually 3 captionActive "$left" "$top" || fail "the dialog is not active again"

# --- a report box activated by a click hands the keyboard back as it closes ---
# The box is dragged off the dialog, the dialog's caption clicked, then the
# box's close box: the click activates the box and closes it at once, and the
# keyboard goes back to the dialog (Esc ends the program) with the mouse
# over no window of the program.
clickAt 204 21
box=$(awaitWindow Information) || fail "no report box the last time"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$box")"
drag $((X + 60)) $((Y + frame + 8)) 0 $((height + 10))
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$Y" -ge $((top + height)) ] || fail "the report box was not dragged below the dialog"
xdotool mousemove $((left + 40)) $((top + frame + 8)) click 1
eventually 3 captionActive "$left" "$top" || fail "a click on the caption did not activate the dialog"
xdotool mousemove $((X + WIDTH - frame - 2 - 8)) $((Y + frame + 9)) click 1
eventually 3 boxGone || fail "the close box did not close the report box"
eventually 3 captionActive "$left" "$top" || fail "the dialog is not active after the close box"
xdotool mousemove 1 $((768 - 2))
xdotool key Escape
expectExit "Esc after a clicked report box closed"
echo "PASS ($mode)"
