# What the end-to-end scripts share: a virtual screen of their own, the
# program started on it, the dialog's place and size measured, and positions
# in dialog units turned into screen pixels. Sourced, not run.
#
# Before sourcing set `program` (the program's path; startProgram starts it).
# Afterwards `fail` ends the script with a message, and everything started is
# stopped when it exits.

caption='Vantrel asm ANSI String handling routines'
frame=3  # the dialog frame, in pixels at every DPI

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
  echo "FAIL${failContext:+ ($failContext)}: $*" >&2
  # What the program said, if anything, tells why.
  [ -s "$workdir/program.log" ] && sed 's/^/  program: /' "$workdir/program.log" >&2
  exit 1
}

# Starts a virtual screen of $1 dpi and $2 pixels (1024x768 by default) on the
# first free display number and points DISPLAY at it.
startScreen() {
  rm -f "$workdir/display"
  Xvfb -displayfd 3 -screen 0 "${2:-1024x768}x24" -dpi "$1" -nolisten tcp -noreset \
    3>"$workdir/display" 2>/dev/null &
  xvfbPid=$!
  for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.1
  done
  [ -s "$workdir/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$workdir/display")"
}

# Starts openbox on the screen and waits until it manages it: it names its
# check window early in its start, and the work area once it is ready.
startWindowManager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wmPid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && return 0
    sleep 0.1
  done
  fail "openbox did not start"
}

# Ends the program and the screen (and the window manager).
stopScreen() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null || true
  [ -n "$programPid" ] && wait "$programPid" 2>/dev/null || true
  [ -n "$wmPid" ] && kill "$wmPid" 2>/dev/null || true
  kill "$xvfbPid" 2>/dev/null || true
  wait "$xvfbPid" 2>/dev/null || true
  programPid= wmPid= xvfbPid=
}

shot() { import -window root "$workdir/screen.png"; }
# The colour of a pixel of the last shot, as "r,g,b".
pixel() {
  convert "$workdir/screen.png" -format \
    "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# Starts the program and waits for its dialog; sets dialog, left, top, width,
# height, captionHeight (its line included: measured where the caption's
# colour gives way to the dialog's face) and the dialog base units baseX and
# baseY, from the dialog's 307 x 95 dialog units.
startProgram() {
  "$program" 2>>"$workdir/program.log" &
  programPid=$!
  # A guard against a program that never shows its dialog, generous for a busy machine.
  dialog=$(awaitWindow "$caption" 20) ||
    fail "the dialog did not appear ($(kill -0 "$programPid" 2>/dev/null && echo "the program runs;" ||
      echo "the program ended;") windows named so: $(xdotool search --name "^$caption\$" | wc -l))"
  sleep 0.3
  placeDialog
  stableWindowShot "$dialog" "$workdir/dialog.png"  # until it is painted
  shot
  captionHeight=1
  while [ "$(pixel $((left + 40)) $((top + frame + captionHeight - 1)))" != "212,208,200" ]; do
    captionHeight=$((captionHeight + 1))
    [ "$captionHeight" -lt 100 ] || fail "no caption found"
  done
  baseX=$(( ((width - 2 * frame) * 4 + 153) / 307 ))
  baseY=$(( ((height - 2 * frame - captionHeight) * 8 + 47) / 95 ))
  [ "$baseX" -gt 0 ] && [ "$baseY" -gt 0 ] || fail "dialog of ${width}x$height pixels"
}
placeDialog() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  left=$X top=$Y width=$WIDTH height=$HEIGHT
}

# Screen position of a point in dialog units of the dialog's client area.
pixelX() { echo $((left + frame + $1 * baseX / 4)); }
pixelY() { echo $((top + frame + captionHeight + $1 * baseY / 8)); }
clickAt() {
  xdotool mousemove "$(pixelX "$1")" "$(pixelY "$2")" click 1
  sleep 0.3
}
clickCheckBox() {  # the square at the left end of the check box (242,60 65x14)
  xdotool mousemove "$(($(pixelX 242) + 6))" "$(pixelY 67)" click 1
  sleep 0.3
}
# Drags with the left button from x,y by dx,dy in six steps, as a hand does.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 step
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x + dx * step / 6)) $((y + dy * step / 6))
    sleep 0.05
  done
  xdotool mouseup 1
}
# True when the pixel of the last shot is the dark blue of an active
# caption's left end (an inactive one is gray there).
isActiveBlue() {
  local c
  c=$(pixel "$1" "$2")
  [ "${c##*,}" -gt 80 ] && [ "${c%%,*}" -lt 60 ]
}
# Whether the caption of the window at $1,$2 looks active: above its text,
# right of its icon.
captionActive() { shot; isActiveBlue $(($1 + 30)) $(($2 + frame + 1)); }
# Prints the visible windows whose name matches the pattern $1, searched with
# xdotool's further options given after it. A search that meets a window
# destroyed while it walks the window tree (a window manager taking down the
# frame of a program that has just ended, or of a box just closed) ends with an
# X error and is made again; finding nothing is not an error.
searchWindows() {
  local pattern=$1 found
  shift
  for _ in $(seq 100); do
    if found=$(xdotool search "$@" --onlyvisible --name "$pattern" 2>"$workdir/search.err"); then
      echo "$found"
      return 0
    fi
    grep -q '^X Error' "$workdir/search.err" || return 0
    sleep 0.1
  done
  fail "no search for windows named $pattern got through: $(head -n1 "$workdir/search.err")"
}
visibleWindow() { searchWindows "^$1\$" | head -n1; }
# Prints the first visible window named $1, looked for every tenth of a second
# for up to $2 seconds (10 by default), each look a search of its own
# (searchWindows).
awaitWindow() {
  local found
  for _ in $(seq $((${2:-10} * 10))); do
    found=$(visibleWindow "$1" || true)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# Waits for the program to end; fails unless it ends with exit code 0.
expectExit() {
  for _ in $(seq 100); do
    kill -0 "$programPid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$programPid" 2>/dev/null && fail "$1: the program did not end"
  local code=0
  wait "$programPid" || code=$?
  programPid=
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
}

# The X clipboard, read and set from outside (xclip) as another program would;
# an empty or unowned clipboard reads as nothing.
clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null || true; }
clipboardHolds() { [ "$(clipboard)" = "$1" ]; }
setClipboard() { printf '%s' "$1" | xclip -selection clipboard -i; }
# Waits a while for the clipboard to hold $1; fails with $2 otherwise.
expectClipboard() {
  for _ in $(seq 30); do
    [ "$(clipboard)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the clipboard holds '$(clipboard)', not '$1'"
}
keys() {
  xdotool key "$@"
  sleep 0.3
}

# Compares a screenshot with its reference image: the same size, and small
# differences of colour (10%) on at most 0.05% of the pixels. Says what
# differs and returns 1 otherwise.
matchesReference() {
  local shot=$1 reference=$2 size differing
  size=$(identify -format '%wx%h' "$reference")
  if [ "$(identify -format '%wx%h' "$shot")" != "$size" ]; then
    echo "FAIL: $(basename "$shot") is $(identify -format '%wx%h' "$shot"), the reference $size" >&2
    return 1
  fi
  differing=$(compare -metric AE -fuzz 10% "$reference" "$shot" null: 2>&1 || true)
  differing=${differing%% *}
  if ! [ "$differing" -le $(( ${size%x*} * ${size#*x} / 2000 )) ] 2>/dev/null; then
    echo "FAIL: $(basename "$shot") differs from its reference in $differing pixels" >&2
    return 1
  fi
}

# Runs a command again every tenth of a second until it succeeds or $1
# seconds have passed; a busy machine may take its time to show a change.
eventually() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# Takes the window with X id $1 as the PNG file $2 once what it shows has
# settled: two shots a moment apart that are the same.
stableWindowShot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW previous=$workdir/previous.png
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$previous"
  for _ in $(seq 30); do
    sleep 0.2
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$2"
    [ "$(compare -metric AE "$previous" "$2" null: 2>&1)" = 0 ] && return 0
    cp "$2" "$previous"
  done
}

# What a text box of the dialog (160x30 dialog units at 5,$2) shows inside
# its edge, left of its scroll bar, as the image file $workdir/$1.png;
# resultShot for the result box (at 5,59).
boxShot() {
  local x y w h
  x=$(( $(pixelX 5) + 3 )); y=$(( $(pixelY "$2") + 3 ))
  w=$(( 160 * baseX / 4 - 24 )); h=$(( 30 * baseY / 8 - 6 ))
  import -window root -crop "${w}x$h+$x+$y" "$workdir/$1.png"
}
resultShot() { boxShot "$1" 59; }
darkest() { convert "$workdir/$1.png" -colorspace Gray -format '%[fx:minima]' info:; }
same() { [ "$(compare -metric AE "$workdir/$1.png" "$workdir/$2.png" null: 2>&1)" = 0 ]; }
hasText() { awk "BEGIN { exit !($(darkest "$1") < 0.5) }"; }
# The program takes its time on a busy machine: look again for up to 5 seconds
# until the result box shows what the condition (a command on shot $1) wants.
awaitResult() {
  local name=$1 what=$2
  shift 2
  for _ in $(seq 50); do
    resultShot "$name"
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
