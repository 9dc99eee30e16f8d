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
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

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
for reference in "$here"/reference/*.png; do
  name=$(basename "$reference")
  shot=$shots/$name
  [ -f "$shot" ] || { echo "FAIL: no screenshot $name" >&2; failed=1; continue; }
  if [ "$name" = report-box.png ]; then
    maskSeconds "$reference" "$shots/reference-$name"
    maskSeconds "$shot" "$shot"
    reference=$shots/reference-$name
  fi
  size=$(identify -format '%wx%h' "$reference")
  if [ "$(identify -format '%wx%h' "$shot")" != "$size" ]; then
    echo "FAIL: $name is $(identify -format '%wx%h' "$shot"), the reference $size" >&2
    failed=1
    continue
  fi
  differing=$(compare -metric AE -fuzz 10% "$reference" "$shot" null: 2>&1 || true)
  allowed=$(( ${size%x*} * ${size#*x} / 2000 ))
  if [ "${differing%% *}" -gt "$allowed" ] 2>/dev/null || ! [ "${differing%% *}" -ge 0 ] 2>/dev/null; then
    echo "FAIL: $name differs from its reference in $differing pixels (at most $allowed)" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "After a deliberate change of the look: tools/screenshots.sh <program> tests/e2e/reference" >&2
  exit 1
fi
echo PASS
