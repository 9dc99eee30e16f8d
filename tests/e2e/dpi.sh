#!/usr/bin/env bash
# End-to-end test of the program at the screen's DPI: on a virtual screen of
# 96 dpi and one of 192 dpi (Xvfb -dpi), the dialog at 192 dpi is about twice
# its size at 96 dpi, its controls stand where their dialog units put them
# (an operation button clicked there writes the result box there), and at
# 96 dpi the sample text fits the upper box's first line, as on Windows.
#
# Usage: dpi.sh <path of the casebench program>
set -euo pipefail

program=$1
caption='Vantrel asm ANSI String handling routines'
frame=3

workdir=$(mktemp -d)
xvfbPid=
programPid=
cleanup() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null || true
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the program on a screen of $1 dpi; sets width, height, left, top,
# captionHeight and the base units baseX, baseY of the dialog.
run() {
  local dpi=$1
  rm -f "$workdir/display"
  Xvfb -displayfd 3 -screen 0 2048x1536x24 -dpi "$dpi" -nolisten tcp 3>"$workdir/display" \
    2>/dev/null &
  xvfbPid=$!
  for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.1
  done
  [ -s "$workdir/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$workdir/display")"
  "$program" &
  programPid=$!
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) ||
    fail "the dialog did not appear at $dpi dpi"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  width=$WIDTH height=$HEIGHT left=$X top=$Y
  # The caption, its line included, ends where the dialog's face begins.
  import -window root "$workdir/screen.png"
  captionHeight=1
  while [ "$(convert "$workdir/screen.png" -format \
      "%[fx:int(255*p{$((left + 40)),$((top + frame + captionHeight - 1))}.r)]" info:)" != 212 ]; do
    captionHeight=$((captionHeight + 1))
    [ "$captionHeight" -lt 100 ] || fail "no caption found at $dpi dpi"
  done
  baseX=$(( ((width - 2 * frame) * 4 + 153) / 307 ))
  baseY=$(( ((height - 2 * frame - captionHeight) * 8 + 47) / 95 ))
}
stop() {
  kill "$programPid" 2>/dev/null || true
  wait "$programPid" 2>/dev/null || true
  programPid=
  kill "$xvfbPid"
  wait "$xvfbPid" 2>/dev/null || true
  xvfbPid=
}
pixelX() { echo $((left + frame + $1 * baseX / 4)); }
pixelY() { echo $((top + frame + captionHeight + $1 * baseY / 8)); }
# The darkest gray (0 black .. 1 white) in a rectangle given in dialog units.
darkestIn() {
  import -window root -crop "$(($3 * baseX / 4))x$(($4 * baseY / 8))+$(pixelX "$1")+$(pixelY "$2")" \
    "$workdir/part.png"
  [ -n "${KEEP_PART:-}" ] && cp "$workdir/part.png" "$KEEP_PART"
  convert "$workdir/part.png" -colorspace Gray -format "%[fx:minima]" info:
}
dark() { awk "BEGIN { exit !($1 < 0.5) }"; }

run 96
w96=$width h96=$height
# The upper box (5,14 160x30): the sample on the first line, nothing below it.
lineUnits=$(( (13 * 8 + baseY - 1) / baseY ))  # one line of the 13-pixel font
dark "$(darkestIn 7 $((16 + lineUnits)) 120 $((26 - lineUnits)))" &&
  fail "the sample text wraps at 96 dpi"
stop

run 192
awk "BEGIN { r = $width / $w96; s = $height / $h96; exit !(r > 1.85 && r < 2.15 && s > 1.8 && s < 2.2) }" ||
  fail "${width}x$height at 192 dpi against ${w96}x$h96 at 96 dpi"
[ "$captionHeight" -ge 36 ] || fail "a caption of $captionHeight pixels at 192 dpi"
dark "$(darkestIn 8 62 120 20)" && fail "the result box is not empty at start"
xdotool mousemove "$(pixelX 204)" "$(pixelY 21)" click 1  # m&UCASER at 174,14 60x14
for _ in $(seq 50); do
  dark "$(darkestIn 8 62 120 20)" && break
  sleep 0.1
done
dark "$(darkestIn 8 62 120 20)" || fail "m&UCASER, clicked where its dialog units put it, wrote nothing"
stop
echo PASS
