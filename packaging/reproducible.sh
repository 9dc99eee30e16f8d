#!/usr/bin/env bash
# Builds the packages again from the same commit, in a clone, under
# variation, and compares them byte for byte with the first build's and with
# each other: the two Debian packages, the two Windows zips (and so the
# executable and its debug file) and SHA256SUMS.
#
# - reprotest (Debian's, with its null virtual server: the builds run on this
#   machine, in folders of their own under /tmp) builds twice, the second
#   time with another build path, umask (0002), time zone, locale (et_EE, made
#   for the run), time (faketime, months ahead), HOME, PATH, environment,
#   kernel name and version, address space layout, number of processors,
#   host and domain name and directory order (disorderfs); only the other
#   user and group are left out, which need a second account;
# - one more build in the clone under umask 0077, compared with the first
#   build, made under the caller's umask in the checkout.
# A difference fails, naming the file (and, for a .deb, the files inside it
# that differ).
#
# Usage: reproducible.sh <folder of the first build's packages>   (from the top
#        of the source tree, after make package)
set -euo pipefail

first=$(realpath "$1")
root=$(pwd)
work=$(mktemp -d)
cleanup() {
  # A build under disorderfs that failed may leave its mount behind.
  grep -o " $work/[^ ]*" /proc/mounts | xargs -r -n1 fusermount -u 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
products=($(awk '{ print $2 }' "$first/SHA256SUMS") SHA256SUMS)

# The committed tree only: what the first build was built from, when the
# work tree is clean.
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "reproducible: the work tree has uncommitted changes; the second build has only the commit" >&2
git clone -q --no-local "$root" "$work/source"

# The experiment's locale, made in the run's own folder: a locale that the
# machine lacks would leave every program in the C locale.
mkdir "$work/locale"
localedef -i et_EE -f UTF-8 "$work/locale/et_EE.UTF-8"
export LOCPATH=$work/locale

differ=0
compare() {  # <first file> <second file> <what the second is>
  if cmp -s "$1" "$2"; then
    echo "reproducible: same bytes ($3): $(basename "$1")"
    return
  fi
  echo "FAIL: $(basename "$1") differs ($3)" >&2
  differ=1
  if [[ "$1" == *.deb ]]; then
    rm -rf "$work/deb-first" "$work/deb-second"
    dpkg-deb -R "$1" "$work/deb-first"
    dpkg-deb -R "$2" "$work/deb-second"
    diff -rq --no-dereference "$work/deb-first" "$work/deb-second" | sed 's/^/  /' >&2 || true
  fi
}

patterns=$(printf 'build/packages/%s ' "${products[@]}")
echo "reprotest: building twice in $work/reprotest, under variation"
(
  cd "$work"
  reprotest --verbosity 1 --store-dir "$work/reprotest" \
    --vary=-user_group --vary=locales.locale=et_EE.UTF-8 \
    -s source 'make package' "$patterns" -- null >"$work/reprotest.log" 2>&1
) || {
  grep -v '^\[' "$work/reprotest.log" | tail -60 >&2
  echo "FAIL: reprotest found the builds different, or a build failed" >&2
  differ=1
}
grep -E 'variation|Reproduction|No differences' "$work/reprotest.log" | sed 's/^/  /' || true
# reprotest keeps the control build's files (and the experiment's only where
# they differ): the control build, in another folder, against the first.
for name in "${products[@]}"; do
  compare "$first/$name" "$work/reprotest/control/source-root/build/packages/$name" \
    "reprotest's control build"
done

echo "reproducible: building again in $work/source under umask 0077"
(cd "$work/source" && umask 0077 && make package >"$work/build.log" 2>&1) || {
  tail -30 "$work/build.log" >&2
  echo "FAIL: the build under umask 0077 failed" >&2
  exit 1
}
for name in "${products[@]}"; do
  compare "$first/$name" "$work/source/build/packages/$name" "umask 0077, another folder"
done
[ "$differ" -eq 0 ]
