#!/usr/bin/env bash
# Takes the main dialog as it comes up from the Linux program and from the
# Windows program under Wine, on one virtual 96-dpi screen without a window
# manager, and puts the two side by side in one PNG file: the Linux program on
# the left, the Windows program on the right, their tops aligned.
#
# Usage: tools/windows_vs_linux.sh <Linux program> <Windows program> <output.png>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$here/../tests/e2e/dialog_shot.sh"

if [ "${1:-}" = --inside ]; then
  shift
  dialogShot "$3.linux.png" "$1" >/dev/null
  dialogShot "$3.windows.png" wine "$2" >/dev/null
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
