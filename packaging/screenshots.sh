#!/usr/bin/env bash
# Takes the README's pictures of the released programs: the Linux program's
# windows in openbox's window switcher (Alt+Tab), which shows the program's
# icon, and the Windows program under Wine at 192 dpi (packaging/windows/
# wine_dpi.sh, which checks its layout on the way).
#
# Usage: packaging/screenshots.sh <Linux program> <Windows program> <folder>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
program=$(realpath "$1")
exe=$(realpath "$2")
out=$(realpath "$3")

# The Linux program with its report box open, and Alt+Tab held.
(
  source "$root/tests/e2e/screen.sh"
  startScreen 96 720x420
  startWindowManager
  startProgram
  clickCheckBox
  clickAt 204 21  # m&UCASER (174,14 60x14)
  awaitWindow Information >/dev/null || fail "no report box"
  sleep 0.5
  xdotool keydown alt key Tab
  sleep 1
  import -window root "$out/linux-alt-tab.png"
  xdotool keyup alt
)
echo "$out/linux-alt-tab.png"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/windows/wine_dpi.sh" "$exe" "$work" 192 >&2
cp "$work/windows-192dpi.png" "$out/windows-192dpi.png"
echo "$out/windows-192dpi.png"
