#!/usr/bin/env bash
# Builds the packages a second time from the same commit, in a clone in
# another folder and so at another time, and compares them byte for byte
# with the first build's: the .deb, the zip, the Windows executable and its
# debug file. A difference fails, naming the file (and, for the .deb, the
# files inside it that differ).
#
# Usage: reproducible.sh <folder of the first build's packages>   (from the top
#        of the source tree, after make package)
set -euo pipefail

first=$(realpath "$1")
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The committed tree only: what the first build was built from, when the
# work tree is clean.
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "reproducible: the work tree has uncommitted changes; the second build has only the commit" >&2
git clone -q --no-local "$root" "$work/second"
echo "reproducible: building again in $work/second"
(cd "$work/second" && make package >"$work/build.log" 2>&1) || {
  tail -30 "$work/build.log" >&2
  echo "FAIL: the second build failed" >&2
  exit 1
}

differ=0
compare() {  # <first file> <second file>
  if cmp -s "$1" "$2"; then
    echo "reproducible: same bytes: $(basename "$1")"
    return
  fi
  echo "FAIL: $(basename "$1") differs between the two builds" >&2
  differ=1
  if [[ "$1" == *.deb ]]; then
    dpkg-deb -R "$1" "$work/deb-first"
    dpkg-deb -R "$2" "$work/deb-second"
    diff -rq "$work/deb-first" "$work/deb-second" | sed 's/^/  /' >&2 || true
  fi
}
for file in "$first"/*; do
  compare "$file" "$work/second/build/packages/$(basename "$file")"
done
for file in casebench.exe casebench.exe.debug; do
  compare "$root/build/windows-release/$file" "$work/second/build/windows-release/$file"
done
[ "$differ" -eq 0 ]
