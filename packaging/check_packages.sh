#!/usr/bin/env bash
# Checks the packages that make package made, as Debian's tools and a user
# would see them: the .deb clean for lintian, its desktop entry, AppStream
# metadata and manual page valid, the program in it answering --version with
# the project's version; the zip holding the executable, its README and the
# copyright notice, the executable's resources right and it stripped; both
# matching their SHA256SUMS.
#
# Usage: check_packages.sh <folder of the packages>   (from the top of the source tree)
set -euo pipefail

dir=$(realpath "$1")
version=$(sed -n 's/^project(casebench VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$dir/casebench_${version}_amd64.deb
zip=$dir/casebench-${version}-win32.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "check_packages: $*"; }

[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; exit 1; }
[ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }
step "SHA256SUMS"
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "the packages do not match SHA256SUMS"
[ "$(wc -l <"$dir/SHA256SUMS")" -eq 2 ] || fail "SHA256SUMS does not list the two packages"

step "lintian $(basename "$deb")"
lintian --pedantic --fail-on error,warning,info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libfltk1.3' || fail "the package does not depend on FLTK"
dpkg-deb -f "$deb" Depends | grep -q 'libatk-bridge2.0-0' || fail "the package does not depend on atk-bridge"
dpkg-deb -f "$deb" Recommends | grep -qx 'at-spi2-core' || fail "the package does not recommend at-spi2-core"

dpkg-deb -x "$deb" "$work/deb"
step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work/deb/usr/share/applications/casebench.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/deb/usr/share/metainfo/"*.metainfo.xml || fail "appstreamcli validate"
step "the manual page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/deb/usr/share/man/man1/casebench.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ "$(identify -format %wx%h "$work/deb/usr/share/icons/hicolor/$size/apps/casebench.png")" = "$size" ] ||
    fail "the $size icon is not $size pixels"
done
got=$(env -u DISPLAY "$work/deb/usr/bin/casebench" --version)
[ "$got" = "casebench $version" ] || fail "the packaged program says '$got'"

step "$(basename "$zip")"
folder=casebench-$version-win32
listed=$(unzip -Z1 "$zip" | tr '\n' ' ')
[ "$listed" = "$folder/casebench.exe $folder/README.txt $folder/COPYRIGHT.txt " ] ||
  fail "the zip holds: $listed"
unzip -q "$zip" -d "$work/zip"
for text in README.txt COPYRIGHT.txt; do
  # Text for Windows: every line ends in CR LF.
  [ "$(grep -c $'\r$' "$work/zip/$folder/$text")" -eq "$(wc -l <"$work/zip/$folder/$text")" ] ||
    fail "$text has lines without CR LF"
done
grep -q "version $version" "$work/zip/$folder/README.txt" || fail "README.txt does not name version $version"
bash packaging/windows/check_resources.sh --stripped "$work/zip/$folder/casebench.exe" "$version" ||
  fail "the executable's resources"

[ "$failures" -eq 0 ] && echo "check_packages: all checks passed"
[ "$failures" -eq 0 ]
