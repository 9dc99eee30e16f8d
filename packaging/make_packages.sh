#!/usr/bin/env bash
# make package: the Debian package (CPack, from the package preset) and the
# Windows zip (from the windows-release preset), copied with their
# SHA256SUMS into one folder. Every time stamp in them is the last commit's
# (SOURCE_DATE_EPOCH, unless the environment sets it), so the same commit
# gives the same bytes wherever and whenever it is built.
#
# Usage: make_packages.sh <output folder>   (from the top of the source tree)
set -euo pipefail

out=$1
warningsAsErrors=()
[ -n "${CI:-}" ] && warningsAsErrors=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
jobs=${JOBS:-$(nproc)}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "make_packages: no commit to date the packages by; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

cmake --preset package "${warningsAsErrors[@]}" >/dev/null
cmake --build build/package -j "$jobs" --target package >/dev/null
cmake --preset windows-release "${warningsAsErrors[@]}" >/dev/null
cmake --build build/windows-release -j "$jobs" --target windows_zip

rm -rf "$out"
mkdir -p "$out"
cp build/package/casebench_*.deb build/windows-release/casebench-*-win32.zip "$out/"
(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "make_packages: $out:"
(cd "$out" && ls -l -- *)
