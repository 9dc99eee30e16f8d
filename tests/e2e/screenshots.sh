#!/usr/bin/env bash
# End-to-end test of what the display paints: the screenshots of
# tools/screenshots.sh (the main dialog and the report box in their main
# states: focus and default frame, a pressed button, a ticked check box,
# selected text, a result; the dialog at 192 dpi) compared with the reference
# images in reference/. A painter that changes what the user sees fails it.
# The comparison forgives small differences of colour (10%) on at most 0.05%
# of the pixels, and the report box's figure of seconds, which differs from
# run to run. After a deliberate change of the look, make new references
# with: tools/screenshots.sh <program> tests/e2e/reference
#
# Usage: screenshots.sh <path of the casebench program>
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/screen.sh"
shots=$workdir/shots

bash "$here/../../tools/screenshots.sh" "$program" "$shots"

# The figure of seconds: the third line of the box's text (13-pixel lines
# from 10 pixels below the caption's 19), between its label and its unit.
maskSeconds() {
  local width
  width=$(identify -format '%w' "$1")
  convert "$1" -fill black -draw \
    "rectangle $((width * 53 / 100)),$((3 + 19 + 10 + 26)) $((width * 73 / 100)),$((3 + 19 + 10 + 38))" "$2"
}

failed=0
for shot in "$shots"/*.png; do
  name=$(basename "$shot")
  reference=$here/reference/$name
  [ -f "$reference" ] || { echo "FAIL: no reference image for $name" >&2; failed=1; continue; }
  if [ "$name" = report-box.png ]; then
    maskSeconds "$reference" "$shots/reference-$name"
    maskSeconds "$shot" "$shot"
    reference=$shots/reference-$name
  fi
  matchesReference "$shot" "$reference" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "After a deliberate change of the look: tools/screenshots.sh <program> tests/e2e/reference" >&2
  exit 1
fi
echo PASS
