#!/usr/bin/env bash
# A storm of random real input on the program (xdotool on a virtual screen of
# its own, with openbox when asked): clicks anywhere on the dialog but its
# exit button and close box, on the report boxes and beside them, keys
# (Return, Space, letters, Alt+mnemonics, Ctrl+A/C/V/X/Z), with the
# check box often ticked so that timed runs and nested report boxes come up.
# Says the program's resident memory before and after, how many report boxes
# were left open, and whether each of them then closes with a click on its OK
# once it is raised; the program must still run and end with Esc.
#
# A measurement, not a test: it runs as long as its events take.
#
# With a log file, each batch of events goes into it as one line of xdotool's
# arguments before it is sent, so that a storm can be replayed and cut down.
#
# Usage: tools/input_storm.sh <casebench program> [events (10000)] [openbox] [seed] [log file]
set -euo pipefail

program=$1
events=${2:-10000}
mode=${3:-bare}
RANDOM=${4:-1}
log=${5:-}
[ -z "$log" ] || : >"$log"
source "$(dirname "$0")/../tests/e2e/screen.sh"

# Resident memory in MB, and of it the anonymous part (the heap and the
# stacks; the rest are mapped files, which the system may drop and read again).
rss() { awk '/^VmRSS/ { r = $2 } /^RssAnon/ { a = $2 } END { printf "%.1f (%.1f anonymous)", r / 1024, a / 1024 }' "/proc/$programPid/status"; }
# The report boxes shown, one window a line.
# - Under a window manager: it lists the windows it manages on the root
#   (_NET_CLIENT_LIST), here the dialog and the boxes shown. One request reads
#   the list however many boxes there are.
# - Without one: a search of the window tree, no deeper than the top-level
#   windows, for the boxes' caption.
reportBoxes() {
  if [ "$mode" = openbox ]; then
    local dialogId
    dialogId=$(printf '0x%x' "$dialog")
    xprop -root -notype _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' |
      while read -r id; do [ "$id" = "$dialogId" ] || printf '%d\n' "$id"; done
  else
    searchWindows '^Information$' --maxdepth 1
  fi
}
count() { grep -c . <<<"$1" || true; }

startScreen 96
[ "$mode" = openbox ] && startWindowManager
startProgram
before=$(rss)

keys=(Return space a b x Up Down Left Right BackSpace alt+u alt+l alt+m alt+t alt+r
      ctrl+a ctrl+c ctrl+v ctrl+x ctrl+z)
# The exit button (242,76 60x14) and a pixel around it: random clicks keep
# off it.
exitLeft=$(($(pixelX 242) - 1)) exitRight=$(($(pixelX 302) + 1))
exitTop=$(($(pixelY 76) - 1)) exitBottom=$(($(pixelY 90) + 1))
sent=0
while [ "$sent" -lt "$events" ]; do
  batch=()
  for _ in $(seq 100); do
    case $((RANDOM % 10)) in
      0 | 1 | 2)  # an operation button, often Tesk's and the m-buttons
        batch+=(mousemove "$(pixelX $((174 + RANDOM % 2 * 68 + 10 + RANDOM % 40)))"
                "$(pixelY $((14 + RANDOM % 4 * 14 + 3 + RANDOM % 8)))" click 1) ;;
      3)  # the check box
        batch+=(mousemove "$(($(pixelX 242) + 6))" "$(pixelY 67)" click 1) ;;
      4)  # anywhere on the screen's middle, where the report boxes come up
        x=$((350 + RANDOM % 330)) y=$((280 + RANDOM % 220))
        if [ "$x" -ge "$exitLeft" ] && [ "$x" -le "$exitRight" ] && [ "$y" -ge "$exitTop" ] &&
           [ "$y" -le "$exitBottom" ]; then
          y=$((exitTop - 1 - RANDOM % 20))  # above the exit button instead
        fi
        batch+=(mousemove "$x" "$y" click 1) ;;
      5)  # the text boxes
        batch+=(mousemove "$(pixelX $((10 + RANDOM % 150)))" "$(pixelY $((16 + RANDOM % 2 * 45 + RANDOM % 25)))"
                click 1) ;;
      *)
        batch+=(key "${keys[RANDOM % ${#keys[@]}]}") ;;
    esac
    sent=$((sent + 1))
  done
  [ -z "$log" ] || echo "${batch[*]}" >>"$log"
  xdotool "${batch[@]}"
  kill -0 "$programPid" 2>/dev/null || fail "the program ended after $sent events"
done
# Let the program take what is still queued, then measure.
sleep 2
kill -0 "$programPid" 2>/dev/null || fail "the program ended after the storm"
after=$(rss)
boxes=$(reportBoxes)
leftOpen=$(count "$boxes")

# Close every box left open: raise the newest, click the OK of the box on top
# there; each click must take one box off the screen.
closed=0
for _ in $(seq "$((leftOpen + 5))"); do
  shown=$(count "$boxes")
  [ "$shown" -gt 0 ] || break
  box=$(sort -n <<<"$boxes" | tail -n1)
  xdotool windowraise "$box"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - frame - 20)) click 1
  for _ in $(seq 50); do
    boxes=$(reportBoxes)
    [ "$(count "$boxes")" -lt "$shown" ] && break
    sleep 0.1
  done
  [ "$(count "$boxes")" -lt "$shown" ] || break
  closed=$((closed + 1))
done
remaining=$(count "$(reportBoxes)")
xdotool mousemove "$(pixelX 100)" "$(pixelY 5)" click 1 key Escape
ended="no"
for _ in $(seq 100); do
  if ! kill -0 "$programPid" 2>/dev/null; then
    code=0
    wait "$programPid" || code=$?
    programPid=
    ended="with exit code $code"
    break
  fi
  sleep 0.1
done
echo "storm ($mode, $events events): memory ${before} MB before, ${after} MB after;" \
  "$leftOpen report boxes left open; after $closed clicks on OK $remaining remain;" \
  "Esc ended the program: $ended; $(grep -c 'Sanitizer' "$workdir/program.log" || true) sanitizer lines"
