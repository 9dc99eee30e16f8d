#!/usr/bin/env bash
# Checks the packages that make package made, as Debian's tools and a user
# would see them: the Debian build's .changes (both packages and the
# .buildinfo) clean for lintian, the package depending on the libraries it
# links, its desktop entry, AppStream metadata and manual page valid, the
# manual page and the metadata dated from debian/changelog, the user's guide
# free of developer commands, the program in it answering --version with the
# project's version and its kernel levels, its debug information in
# casebench-dbgsym under its build id; the zip holding the executable, the
# guide as README.txt and the copyright notice, the executable's resources
# right and it stripped; the debug zip holding casebench.exe.debug, with the
# DWARF of the project's sources, which the executable's .gnu_debuglink names
# with its checksum and through which gdb finds ApplyOperation in
# bench/operations.cpp; all four matching their SHA256SUMS.
#
# Usage: check_packages.sh <folder of the packages>   (from the top of the source tree)
set -euo pipefail

dir=$(realpath "$1")
version=$(sed -n 's/^project(casebench VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=$dir/casebench_${version}_$arch.deb
dbgsym=$dir/casebench-dbgsym_${version}_$arch.deb
changes=$dir/casebench_${version}_$arch.changes
zip=$dir/casebench-${version}-win32.zip
debugZip=$dir/casebench-${version}-win32-debug.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "check_packages: $*"; }

for file in "$deb" "$dbgsym" "$changes" "$zip" "$debugZip"; do
  [ -f "$file" ] || { echo "FAIL: no $file" >&2; exit 1; }
done
step "SHA256SUMS"
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "the packages do not match SHA256SUMS"
[ "$(wc -l <"$dir/SHA256SUMS")" -eq 4 ] || fail "SHA256SUMS does not list the four packages"

step "lintian $(basename "$changes")"
lintian --pedantic --fail-on error,warning,info "$changes" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# The dependencies are dpkg-shlibdeps' (shlibs:Depends), read from the
# libraries that the program links.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libfltk1.3 libx11-6 libc6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work/deb/usr/share/applications/casebench.desktop" || fail "desktop-file-validate"
# The project has no web address: the metadata's screenshot is the file that
# the package installs, where appstreamcli asks for a web address (an error
# whose severity it allows no one to lower). That one issue is the only one
# allowed.
metainfo=$(echo "$work/deb/usr/share/metainfo/"*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 || true
if grep -E '^[EWIP]: ' "$work/appstream" | grep -vE '^E: [^ ]*: web-url-expected file:///usr/share/casebench/screenshots/main-dialog\.png$' |
  grep -q .; then
  fail "appstreamcli validate: $(cat "$work/appstream")"
fi
screenshot=$(sed -n 's|.*<image[^>]*>file://\([^<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$screenshot" ] && [ "$(identify -format %wx%h "$work/deb$screenshot")" = \
  "$(sed -n 's|.*<image[^>]*width="\([0-9]*\)" height="\([0-9]*\)".*|\1x\2|p' "$metainfo")" ] ||
  fail "the metadata's screenshot '$screenshot' is not in the package at the size it gives"
grep -q '<description>' "$metainfo" || fail "the metadata has no description"

step "the manual page and the guide"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/deb/usr/share/man/man1/casebench.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
date=$(cmake -DCHANGELOG=debian/changelog -DVERSION="$version" -P packaging/linux/changelog.cmake |
  sed -n 's/.* of \([0-9-]*\), .*/\1/p')
zcat "$work/deb/usr/share/man/man1/casebench.1.gz" | grep -q "^\.TH CASEBENCH 1 \"$date\" " ||
  fail "the manual page is not dated $date, the changelog's"
grep -q "date=\"$date\"" "$metainfo" || fail "the metadata's release is not dated $date"
guide=$work/deb/usr/share/doc/casebench/guide.txt.gz
[ -f "$guide" ] || fail "no guide in /usr/share/doc/casebench"
# A user's text: no build, test or developer command in it (the Makefile's
# targets, the build tools, the project's scripts).
targets=$(sed -n 's/^\.PHONY: *//p' Makefile | xargs | tr ' ' '|')
zcat "$guide" "$work/deb/usr/share/man/man1/casebench.1.gz" >"$work/texts"
if grep -nE "\<make ($targets)\>|\<(cmake|ctest|git|ninja|dpkg-buildpackage)\>|tools/|packaging/|\.sh\>" \
  "$work/texts" >"$work/commands"; then
  fail "the guide or the manual page names developer commands: $(cat "$work/commands")"
fi
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ "$(identify -format %wx%h "$work/deb/usr/share/icons/hicolor/$size/apps/casebench.png")" = "$size" ] ||
    fail "the $size icon is not $size pixels"
done

step "the packaged program and its debug information"
got=$(env -u DISPLAY "$work/deb/usr/bin/casebench" --version)
[ "$(head -1 <<<"$got")" = "casebench $version" ] || fail "the packaged program says '$got'"
[[ "$(sed -n 2p <<<"$got")" == "transforms: "*" (built: portable"*")" ]] ||
  fail "the packaged program names no kernel levels: '$got'"
buildId=$(readelf -n "$work/deb/usr/bin/casebench" | sed -n 's/.*Build ID: //p')
[ -f "$work/dbgsym/usr/lib/debug/.build-id/${buildId:0:2}/${buildId:2}.debug" ] ||
  fail "casebench-dbgsym has no debug file for build id $buildId"
line=$(gdb -batch -iex "set debug-file-directory $work/dbgsym/usr/lib/debug" \
  -ex 'info line ApplyOperation' "$work/deb/usr/bin/casebench" 2>&1)
[[ "$line" == *'of "./bench/operations.cpp"'* ]] ||
  fail "gdb does not find ApplyOperation in bench/operations.cpp through casebench-dbgsym: $line"

step "$(basename "$zip") and $(basename "$debugZip")"
folder=casebench-$version-win32
listed=$(unzip -Z1 "$zip" | tr '\n' ' ')
[ "$listed" = "$folder/casebench.exe $folder/README.txt $folder/COPYRIGHT.txt " ] ||
  fail "the zip holds: $listed"
listed=$(unzip -Z1 "$debugZip" | tr '\n' ' ')
[ "$listed" = "$folder/casebench.exe.debug " ] || fail "the debug zip holds: $listed"
unzip -q "$zip" -d "$work/zip"
unzip -q "$debugZip" -d "$work/zip"
for text in README.txt COPYRIGHT.txt; do
  # Text for Windows: every line ends in CR LF.
  [ "$(grep -c $'\r$' "$work/zip/$folder/$text")" -eq "$(wc -l <"$work/zip/$folder/$text")" ] ||
    fail "$text has lines without CR LF"
done
grep -q "casebench $version" "$work/zip/$folder/README.txt" || fail "README.txt does not name version $version"
cmp -s <(tr -d '\r' <"$work/zip/$folder/README.txt") <(zcat "$guide") ||
  fail "README.txt is not the guide of the Debian package"
exe=$work/zip/$folder/casebench.exe
bash packaging/windows/check_resources.sh --stripped "$exe" "$version" || fail "the executable's resources"
bash packaging/windows/check_debug_file.sh "$exe" || fail "the executable's debug file"

[ "$failures" -eq 0 ] && echo "check_packages: all checks passed"
[ "$failures" -eq 0 ]
