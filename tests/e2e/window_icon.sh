#!/usr/bin/env bash
# The program's windows carry its icon for the desktop (_NET_WM_ICON), as
# the Windows shell shows the executable's icon for a window that sets none:
# the 16, 32 and 48 pixel images, pixel for pixel those drawn from the
# icon's source, on the dialog and on the report box of a timed run.
#
# Usage: window_icon.sh <path of the casebench program> <folder of the icon's PNGs>
set -euo pipefail

program=$1
icons=$2
source "$(dirname "$0")/screen.sh"

# The property as _NET_WM_ICON holds it: per image its width, its height and
# its pixels as 0xAARRGGBB, written in decimal, one number a line.
expected() {
  local size
  for size in 16 32 48; do
    echo "$size"
    echo "$size"
    convert "$icons/casebench-$size.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
      awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
  done
}
iconOf() { xprop -id "$1" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n'; }

expected >"$workdir/expected"
startScreen 96
startProgram
iconOf "$dialog" >"$workdir/dialog-icon"
cmp -s "$workdir/expected" "$workdir/dialog-icon" ||
  fail "the dialog's _NET_WM_ICON is not the program's icon: $(head -c 80 "$workdir/dialog-icon" | tr '\n' ' ')"
echo "ok: the dialog carries the program's icon ($(wc -l <"$workdir/dialog-icon") numbers)"

# The report box of a timed run: another top-level window of the program.
clickCheckBox
clickAt 204 21  # m&UCASER (174,14 60x14)
box=$(awaitWindow Information) || fail "no report box"
[ -n "$box" ] || fail "no report box"
iconOf "$box" >"$workdir/box-icon"
cmp -s "$workdir/expected" "$workdir/box-icon" || fail "the report box's _NET_WM_ICON is not the program's icon"
echo "ok: the report box carries the program's icon"
