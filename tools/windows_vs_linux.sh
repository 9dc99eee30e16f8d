#!/usr/bin/env bash
# Takes the main dialog as it comes up from the Linux program and from the
# Windows program under Wine, on one virtual 96-dpi screen without a window
# manager, and puts the two side by side in one PNG file: the Linux program on
# the left, the Windows program on the right, their tops aligned.
#
# Usage: tools/windows_vs_linux.sh <Linux program> <Windows program> <output.png>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
caption='Vantrel asm ANSI String handling routines'

# shot <file> <command...>: starts the program on the screen that DISPLAY
# names, takes its dialog once it has painted, and ends it with Esc.
shot() {
  local file=$1
  shift
  "$@" 2>/dev/null &
  local pid=$! dialog X Y WIDTH HEIGHT SCREEN WINDOW
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
  xdotool mousemove 0 0
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$file"
  xdotool key Escape
  wait "$pid"
}

if [ "${1:-}" = --inside ]; then
  shift
  shot "$3.linux.png" "$1"
  shot "$3.windows.png" wine "$2"
  exit 0
fi

linux=$(realpath "$1")
windows=$(realpath "$2")
out=$(realpath -m "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/with_wine.sh" "$here/../build/windows/wineprefix" \
  bash "$here/windows_vs_linux.sh" --inside "$linux" "$windows" "$work/shot"
convert "$work/shot.linux.png" -background white -gravity north -splice 0x0 \
  \( -size 16x1 xc:white \) "$work/shot.windows.png" +append +repage "$out"
echo "$out"
