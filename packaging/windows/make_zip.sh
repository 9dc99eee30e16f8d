#!/usr/bin/env bash
# Makes the Windows zip, the same bytes from the same files wherever and
# whenever it is made: one folder with the files in the given order, every
# time stamp set to SOURCE_DATE_EPOCH and written as UTC, fixed permissions,
# no owner, no extra time fields.
#
# Usage: make_zip.sh <zip to make> <folder name in the zip> <file>...
set -euo pipefail

zip=$(realpath -m "$1")
folder=$2
shift 2
: "${SOURCE_DATE_EPOCH:?make_zip: SOURCE_DATE_EPOCH is not set}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
names=()
for file in "$@"; do
  cp "$file" "$stage/$folder/"
  names+=("$folder/$(basename "$file")")
done
chmod 644 "$stage/$folder"/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage/$folder"/*
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -X -D -q -9 "$zip" "${names[@]}")
