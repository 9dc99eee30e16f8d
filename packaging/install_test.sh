#!/usr/bin/env bash
# Installs the Debian package on this machine as a user would (dpkg -i), runs
# the installed program from the PATH (--version, then the main dialog's
# end-to-end test), and removes it again (dpkg --purge): afterwards no file
# or folder that it brought is left, and nothing else in /usr, /etc or /opt
# has changed. Needs root; refuses to run when casebench is installed already.
# A package of another architecture (arm64) installs through multiarch, with
# that architecture's libraries, and its program runs under the emulator
# given (qemu-aarch64-static), which needs no binfmt registration.
#
# Usage: install_test.sh <casebench_VERSION_ARCH.deb> [<emulator>]   (from the top of the source tree)
set -euo pipefail

deb=$(realpath "$1")
runner=(${2:-})
version=$(dpkg-deb -f "$deb" Version)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
work=$(mktemp -d)
installed=false
cleanup() {
  $installed && $sudo dpkg --purge casebench >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if dpkg-query -W -f='${Status}' casebench 2>/dev/null | grep -q 'install ok installed'; then
  fail "casebench is installed already; this test installs and removes it"
fi
[ -z "$(command -v casebench)" ] || fail "a casebench is on the PATH already: $(command -v casebench)"

snapshot() { find /usr /etc /opt -xdev -printf '%y %m %p\n' 2>/dev/null | sort; }
snapshot >"$work/before"

echo "install_test: dpkg -i $(basename "$deb")"
$sudo dpkg -i "$deb" >/dev/null
installed=true
dpkg-query -L casebench >"$work/files"
[ "$(command -v casebench)" = /usr/bin/casebench ] || fail "casebench is not on the PATH as /usr/bin/casebench"
got=$(env -u DISPLAY "${runner[@]}" "$(command -v casebench)" --version)
[ "$(head -1 <<<"$got")" = "casebench $version" ] ||
  fail "casebench --version says '$got', expected 'casebench $version' first"
echo "install_test: casebench --version: $(tr '\n' ' ' <<<"$got")"

echo "install_test: the main dialog's end-to-end test against the installed program"
bash tests/e2e/main_dialog.sh "${runner[@]}" "$(command -v casebench)" ||
  fail "the end-to-end test of the installed program"

echo "install_test: dpkg --purge casebench"
$sudo dpkg --purge casebench >/dev/null
installed=false
while read -r path; do
  # dpkg lists the root itself as /.
  [ "$path" = /. ] && continue
  [ -e "$path" ] || continue
  # Folders that others use too (/usr/share/icons/hicolor, ...) stay; none
  # of the package's files may.
  [ -d "$path" ] && grep -q " $path\$" "$work/before" && continue
  fail "$path is left after the package was removed"
done <"$work/files"
snapshot >"$work/after"
if ! diff -q "$work/before" "$work/after" >/dev/null; then
  diff "$work/before" "$work/after" | head -20 >&2
  fail "removing the package did not leave /usr, /etc and /opt as they were before it was installed"
fi
echo "install_test: installed, run and removed; nothing left behind"
