#!/usr/bin/env bash
# Checks the Debian packages that make_packages.sh cross-built for another
# architecture (arm64) against those it built for this machine, which
# check_packages.sh checks in full: the cross build's .changes clean for
# lintian, the package of that architecture depending on the libraries its
# program links, the program built for it, and every other file the same,
# byte for byte, as in this machine's package (the desktop entry, metadata,
# manual page, guide and icons are the same packaging's); the program run
# under qemu answering --version with the project's version and NEON; its
# debug information in casebench-dbgsym under its build id.
#
# Usage: check_cross_package.sh <folder of the cross-built packages> <folder of this machine's packages> <architecture>
set -euo pipefail

dir=$(realpath "$1")
native=$(realpath "$2")
arch=$3
version=$(sed -n 's/^project(casebench VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
buildArch=$(dpkg --print-architecture)
deb=$dir/casebench_${version}_$arch.deb
dbgsym=$dir/casebench-dbgsym_${version}_$arch.deb
changes=$dir/casebench_${version}_$arch.changes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "check_cross_package: $*"; }
# The program of that architecture, run here by qemu's user mode emulation.
case $arch in
  arm64) emulator=qemu-aarch64-static machine=AArch64 level=NEON ;;
  *) echo "check_cross_package: no emulator known for $arch" >&2; exit 2 ;;
esac

for file in "$deb" "$dbgsym" "$changes" "$native/casebench_${version}_$buildArch.deb"; do
  [ -f "$file" ] || { echo "FAIL: no $file" >&2; exit 1; }
done
step "SHA256SUMS"
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "the packages do not match SHA256SUMS"

step "lintian $(basename "$changes")"
lintian --pedantic --fail-on error,warning,info "$changes" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "the package is not for $arch"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libfltk1.3 libx11-6 libc6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

step "the same files as $(basename "$native/casebench_${version}_$buildArch.deb")"
dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
dpkg-deb -x "$native/casebench_${version}_$buildArch.deb" "$work/native"
program=usr/bin/casebench
(cd "$work/deb" && find . | sort) >"$work/files"
(cd "$work/native" && find . | sort) >"$work/native-files"
diff -u "$work/native-files" "$work/files" >"$work/difference" ||
  fail "the packages hold different files: $(cat "$work/difference")"
while read -r file; do
  [ "$file" = "./$program" ] || [ -d "$work/deb/$file" ] && continue
  cmp -s "$work/deb/$file" "$work/native/$file" || fail "$file differs from this machine's package"
done <"$work/files"
readelf -h "$work/deb/$program" | grep -q "Machine: *$machine" || fail "the program is not built for $machine"

step "the packaged program under $emulator and its debug information"
got=$(env -u DISPLAY "$emulator" "$work/deb/$program" --version)
[ "$(head -1 <<<"$got")" = "casebench $version" ] || fail "the packaged program says '$got'"
[[ "$(sed -n 2p <<<"$got")" == "transforms: $level (built: portable, $level)" ]] ||
  fail "the packaged program does not run the $level kernels: '$got'"
buildId=$(readelf -n "$work/deb/$program" | sed -n 's/.*Build ID: //p')
[ -f "$work/dbgsym/usr/lib/debug/.build-id/${buildId:0:2}/${buildId:2}.debug" ] ||
  fail "casebench-dbgsym has no debug file for build id $buildId"

[ "$failures" -eq 0 ] && echo "check_cross_package: all checks passed"
[ "$failures" -eq 0 ]
