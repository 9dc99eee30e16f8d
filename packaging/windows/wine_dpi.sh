#!/usr/bin/env bash
# The Windows program under Wine on a screen of higher DPI (the Wine prefix's
# LogPixels, 144 or 192): a program that says it is DPI-aware gets the
# screen's DPI and lays its dialog out in dialog units of the font at that
# DPI, drawing its text at that size; one that does not would be drawn at 96
# dpi and stretched as a bitmap. Checks that the dialog comes out larger in
# proportion to the DPI, that it is no bitmap stretched from 96 dpi (some
# pixel differs from its 2 x 2 or 3 x 2 neighbours' sampling), and that
# the main dialog's end-to-end test passes on it (it clicks the controls at
# their places in dialog units). Keeps the screenshot of each DPI.
#
# Usage: wine_dpi.sh <casebench.exe> <folder for the screenshots> [dpi...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e/dialog_shot.sh"

# --inside <exe> <out.png>: on the screen of with_wine.sh, the dialog's
# screenshot and its size ("width height").
if [ "${1:-}" = --inside ]; then
  dialogShot "$3" wine "$2"
  exit 0
fi

exe=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
dpis=("${@:-144 192}")
read -ra dpis <<<"${dpis[*]}"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A prefix of its own per DPI, made as the tests' prefix is, with LogPixels
# changed.
prefixFor() {
  local dpi=$1 prefix=$root/build/windows-release/wineprefix-$1dpi
  bash "$root/tools/wine_prefix.sh" "$prefix" >&2
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" \
    >"$work/dpi.reg"
  (
    export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
    wine regedit /S "$(winepath -w "$work/dpi.reg" 2>/dev/null)" >/dev/null 2>&1
    wineserver --wait
  )
  echo "$prefix"
}

size96=$(bash "$root/tools/with_wine.sh" "$(prefixFor 96)" bash "$here/wine_dpi.sh" --inside "$exe" \
  "$work/96.png" | tail -n1)
read -r width96 height96 <<<"$size96"
echo "wine_dpi: 96 dpi: ${width96}x$height96"
for dpi in "${dpis[@]}"; do
  prefix=$(prefixFor "$dpi")
  shot=$out/windows-${dpi}dpi.png
  read -r width height <<<"$(bash "$root/tools/with_wine.sh" "$prefix" bash "$here/wine_dpi.sh" --inside \
    "$exe" "$shot" | tail -n1)"
  echo "wine_dpi: $dpi dpi: ${width}x$height ($shot)"
  convert "$shot" -depth 8 rgb:- >"$work/shot.rgb"
  python3 "$here/dialog_layout.py" "$work/shot.rgb" "$width" "$height" ||
    { echo "FAIL ($dpi dpi): the controls are not at their places in dialog units" >&2; failures=$((failures + 1)); }
  [ "$width" -gt "$width96" ] || { echo "FAIL ($dpi dpi): no wider than at 96 dpi" >&2; failures=$((failures + 1)); }
  # A bitmap stretched by the DPI's factor is made again by sampling it at
  # 96 dpi and stretching that.
  scale=$((dpi * 100 / 96))
  convert "$shot" -filter point -resize "$((10000 / scale))%" -resize "${width}x$height!" "$work/again.png"
  if [ "$(compare -metric AE "$shot" "$work/again.png" null: 2>&1)" = 0 ]; then
    echo "FAIL ($dpi dpi): the dialog is a bitmap stretched from 96 dpi" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
