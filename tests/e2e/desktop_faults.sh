#!/usr/bin/env bash
# End-to-end test of what the desktop can do to the program: the real program
# on a virtual screen (Xvfb), driven by real input (xdotool), with other
# programs on the clipboard (xclip and clipboard_owner).
#
# Both ways (without a window manager and with openbox):
# - After a report box closed with its OK and a click on the desktop, which
#   takes the keyboard from the program (without a window manager, the X
#   focus is set on the root as well), a click on the dialog beside its label
#   activates it and Esc ends the program; a click on Exit of the dialog made
#   inactive so ends it too.
# - A paste of 4 MiB from another program (an incremental transfer) arrives
#   cut at the box's limit of 30,000 bytes, and the program goes on.
# - A paste while nobody owns the clipboard, while its owner refuses, offers
#   only an image or stalls in the middle of an incremental transfer leaves
#   the box's text as it was.
# - A paste from an owner that refuses UTF-8 and offers only Latin-1 text
#   (STRING) arrives as that text.
# Without a window manager:
# - Of two nested report boxes, the one left behind the dialog, raised, takes
#   a click on its OK.
# - Xft.dpi beyond what Windows offers is ignored, with a line saying so.
# - Killing the X server ends the program with its own line and a non-zero
#   exit code.
# With openbox:
# - After openbox was killed (its check window named on the root, but gone),
#   the program starts and shows its dialog.
# - After openbox was killed while the program runs, a new report box takes
#   the keyboard: Return closes it.
#
# Each step waits for what it wants to see, up to a time that a busy machine
# needs; none waits for a fixed time.
#
# Usage: desktop_faults.sh <casebench program> <clipboard_owner program> [openbox]
set -euo pipefail

program=$1
owner=$2
mode=${3:-bare}
source "$(dirname "$0")/screen.sh"

ownerPid=
stopOwner() {
  [ -n "$ownerPid" ] && kill "$ownerPid" 2>/dev/null && wait "$ownerPid" 2>/dev/null || true
  ownerPid=
}
trap 'stopOwner; cleanup' EXIT

expectText() {  # text, what was done
  eventually 10 clipboardHolds "$1" ||
    fail "$2: the box holds '$(clipboard | head -c 80)' ($(clipboard | wc -c) bytes)"
}
alive() { kill -0 "$programPid" 2>/dev/null || fail "$1: the program ended"; }
# What the upper box holds, by way of the clipboard: Ctrl+A and Ctrl+C in it
# (the keyboard is the upper box's once it was clicked).
copyUpper() { xdotool key ctrl+a ctrl+c; }
# A click at a point in dialog units; the program takes the input in order, so
# the next step need not wait for it.
click() { xdotool mousemove "$(pixelX "$1")" "$(pixelY "$2")" click 1; }
clickUpper() { click 80 28; }
clickCheck() { xdotool mousemove "$(($(pixelX 242) + 6))" "$(pixelY 67)" click 1; }
# Starts clipboard_owner in mode $@ and waits until it owns the clipboard.
startOwner() {
  : >"$workdir/owner.log"
  "$owner" "$@" >"$workdir/owner.log" &
  ownerPid=$!
  eventually 10 grep -q '^owner$' "$workdir/owner.log" || fail "clipboard_owner $* did not start"
}
reportBoxes() { searchWindows '^Information$' | grep -c . || true; }
boxesAre() { [ "$(reportBoxes)" -eq "$1" ]; }
# The pointer on the OK of report box $1: in the middle of the box's width,
# above its bottom margin.
pointAtOk() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - frame - 20))
}
clickOk() { pointAtOk "$1" && xdotool click 1; }
# Raises report box $1 and tells whether it is the window under its OK.
okUncovered() {
  xdotool windowraise "$1"
  pointAtOk "$1"
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$WINDOW" = "$1" ]
}
dialogActive() { captionActive "$left" "$top"; }
dialogInactive() { ! dialogActive; }
# A click on the desktop, off every window. A window manager takes the
# keyboard from the program then; without one the click changes nothing, and
# the keyboard is taken as another program takes it, by the X focus set on
# the root. Either way the dialog's caption turns inactive.
clickDesktop() {
  xdotool mousemove 5 5 click 1
  [ "$mode" = openbox ] || xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
  eventually 3 dialogInactive || fail "the dialog looks active after the desktop took the keyboard"
}

# --- the keyboard back after a report box and a click on the desktop ---
# What an input storm ends with, short.
keyboardBackCases() {
  failContext="$mode: a click on the desktop"
  startProgram
  clickCheck
  click 204 21  # m&UCASER, timed
  box=$(awaitWindow Information) || fail "no report box after a timed run"
  clickOk "$box"
  eventually 10 boxesAre 0 || fail "a click on OK did not close the report box"
  eventually 3 dialogActive || fail "the dialog is not active after its report box closed"
  clickDesktop
  click 100 5  # beside the label "Original text"
  eventually 3 dialogActive || fail "a click beside the label did not activate the dialog"
  xdotool key Escape
  expectExit "Esc after a click beside the label"

  startProgram
  clickDesktop
  click 272 83  # Exit
  expectExit "a click on Exit of the inactive dialog"
}

# --- pastes that must arrive whole or not at all ---
clipboardCases() {
  startProgram
  clickUpper
  copyUpper
  eventually 10 bash -c '[ -n "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" ]' ||
    fail "Ctrl+C in the upper box put nothing on the clipboard"
  original=$(clipboard)

  # Nobody owns the clipboard: its last owner has ended.
  startOwner refuse
  stopOwner
  xdotool key ctrl+a ctrl+v
  copyUpper
  expectText "$original" "a paste with nobody owning the clipboard"

  local how
  for how in refuse image "stall 4096"; do
    # shellcheck disable=SC2086
    startOwner $how
    xdotool key ctrl+a ctrl+v
    eventually 10 grep -q '^request UTF8_STRING$' "$workdir/owner.log" ||
      fail "a paste did not ask the clipboard's owner ($how)"
    copyUpper  # takes the clipboard, which ends the owner
    expectText "$original" "a paste from an owner that answers '$how'"
    stopOwner
  done

  # An owner with Latin-1 text only: asked for UTF-8 first, then for STRING.
  startOwner latin1
  xdotool key ctrl+a ctrl+v
  eventually 10 grep -q '^request STRING$' "$workdir/owner.log" ||
    fail "a paste did not ask for STRING after UTF8_STRING was refused"
  copyUpper
  expectText $'na\u00efve caf\u00e9' "a paste from an owner that offers only STRING"
  stopOwner

  # 4 MiB from xclip, which sends so much in parts (INCR).
  head -c 4194304 /dev/zero | tr '\0' a | xclip -selection clipboard -i
  xdotool key ctrl+a ctrl+v
  copyUpper
  expectText "$(head -c 30000 /dev/zero | tr '\0' a)" "a paste of 4 MiB"
  alive "a paste of 4 MiB"
  defaultWidth=$width defaultHeight=$height
  xdotool key Escape
  expectExit "Esc after the pastes"
}

startScreen 96
if [ "$mode" = openbox ]; then
  startWindowManager
  keyboardBackCases
  failContext=openbox
  clipboardCases

  # --- a window manager that was killed before the program starts ---
  failContext="openbox killed before the start"
  kill "$wmPid"
  wait "$wmPid" 2>/dev/null || true
  wmPid=
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    fail "openbox took its check window off the root: nothing left to test"
  startProgram
  xdotool key Escape
  expectExit "Esc"

  # --- a window manager that is killed while the program runs ---
  failContext="openbox killed while the program runs"
  # What the killed openbox left on the root would pass for the new one.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
  xprop -root -remove _NET_WORKAREA
  startWindowManager
  startProgram
  kill "$wmPid"
  wait "$wmPid" 2>/dev/null || true
  wmPid=
  clickCheck
  click 204 21  # m&UCASER, timed
  box=$(awaitWindow Information) || fail "no report box after a timed run"
  xdotool mousemove 0 0  # over the root: the key goes where the X focus is
  xdotool key Return
  eventually 10 boxesAre 0 || fail "Return did not close the report box"
  xdotool key Escape
  expectExit "Esc"
  echo "PASS"
  exit 0
fi

keyboardBackCases
failContext=bare
clipboardCases

# --- nested report boxes without a window manager ---
failContext="nested report boxes"
startProgram
clickCheck
click 204 21  # m&UCASER, timed
first=$(awaitWindow Information) || fail "no report box after a timed run"
click 272 21  # Tesk's UCASE while the box is open: a nested run and box
eventually 10 boxesAre 2 || fail "no nested report box"
xdotool key Return  # closes the nested box; the dialog is active again, over the first box
eventually 10 boxesAre 1 || fail "Return did not close the nested report box"
# The program raises the dialog after the nested box has gone, a while after
# when it runs slowly (under an emulator): the first box is raised once the
# dialog is active again, and clicked once nothing lies over its OK.
eventually 10 dialogActive || fail "the dialog did not become active again after the nested box"
eventually 10 okUncovered "$first" || fail "the first report box stays under another window"
clickOk "$first"
eventually 10 boxesAre 0 || fail "a click on the OK of the first report box did not close it"
xdotool key Escape
expectExit "Esc after the report boxes"

# --- a DPI that Windows does not offer ---
failContext="Xft.dpi 960"
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi: 960"
: >"$workdir/program.log"
startProgram
[ "$width" -eq "$defaultWidth" ] && [ "$height" -eq "$defaultHeight" ] ||
  fail "the dialog is ${width}x$height, ${defaultWidth}x$defaultHeight without Xft.dpi"
grep -q '^casebench: Xft.dpi "960" ignored' "$workdir/program.log" || fail "no line about Xft.dpi 960"
xprop -root -remove RESOURCE_MANAGER

# --- the X server goes away ---
failContext="the X server killed"
: >"$workdir/program.log"
name=$DISPLAY
kill "$xvfbPid"
wait "$xvfbPid" 2>/dev/null || true
xvfbPid=
for _ in $(seq 100); do
  kill -0 "$programPid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programPid" 2>/dev/null && fail "the program still runs"
code=0
wait "$programPid" || code=$?
programPid=
[ "$code" -ne 0 ] || fail "exit code 0"
[ "$(cat "$workdir/program.log")" = "casebench: lost the connection to display $name" ] ||
  fail "it said otherwise"
echo "PASS"
