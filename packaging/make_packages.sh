#!/usr/bin/env bash
# make package: the Debian packages (casebench and casebench-dbgsym, built by
# dpkg-buildpackage from debian/ in a copy of the tree) and the Windows zips
# (the program, and its debug information, from the windows-release preset),
# copied with their SHA256SUMS into one folder, with the .changes and
# .buildinfo of the Debian build beside them. The package's files are also
# unpacked into build/package, so that tests can run the packaged program
# (build/package/usr/bin/casebench). Every time stamp in them is the last
# commit's (SOURCE_DATE_EPOCH, unless the environment sets it), so the same
# commit gives the same bytes wherever and whenever it is built.
#
# With an architecture other than this machine's (arm64), the Debian packages
# alone, cross-built for it by the same packaging (dpkg-buildpackage -a, with
# Debian's cross compiler and the architecture's libraries from multiarch),
# unpacked into build/package-<architecture>.
#
# Usage: make_packages.sh <output folder> [<architecture>]   (from the top of the source tree)
set -euo pipefail

out=$1
buildArch=$(dpkg --print-architecture)
arch=${2:-$buildArch}
cross=()
unpacked=build/package
if [ "$arch" != "$buildArch" ]; then
  cross=(-a "$arch")
  unpacked=build/package-$arch
fi
warningsAsErrors=()
[ -n "${CI:-}" ] && warningsAsErrors=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
jobs=${JOBS:-$(nproc)}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "make_packages: no commit to date the packages by; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(casebench VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The Debian build works in a copy of the tree (its tracked and new files,
# not the ignored ones such as build/), so that it leaves the checkout as it
# was; dpkg-buildpackage puts its results beside the copy.
debian=build/debian${cross:+-$arch}
rm -rf "$debian"
mkdir -p "$debian/casebench-$version"
git ls-files -z -co --exclude-standard | xargs -0 -I{} find {} -maxdepth 0 -type f -print0 |
  tar --null -T - -cf - | tar -xf - -C "$debian/casebench-$version"
# The copy's files all bear the package's time, whenever the checkout's were
# written: the files installed as they are keep it in the package.
find "$debian/casebench-$version" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(
  cd "$debian/casebench-$version"
  export DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
  [ -n "${CI:-}" ] && export DEB_CXXFLAGS_MAINT_APPEND=-Werror
  dpkg-buildpackage -b -us -uc "${cross[@]}" >../build.log 2>&1
) || {
  tail -40 "$debian/build.log" >&2
  echo "make_packages: dpkg-buildpackage failed; its log: $debian/build.log" >&2
  exit 1
}

products=(casebench_"$version"_"$arch".deb casebench-dbgsym_"$version"_"$arch".deb)
if [ ${#cross[@]} -eq 0 ]; then
  cmake --preset windows-release "${warningsAsErrors[@]}" >/dev/null
  cmake --build build/windows-release -j "$jobs" --target windows_zip
  products+=(casebench-"$version"-win32.zip casebench-"$version"-win32-debug.zip)
fi

rm -rf "$out" "$unpacked"
mkdir -p "$out"
cp "$debian"/casebench_"$version"_"$arch".{deb,changes,buildinfo} \
  "$debian"/casebench-dbgsym_"$version"_"$arch".deb "$out/"
[ ${#cross[@]} -eq 0 ] && cp build/windows-release/casebench-"$version"-win32{,-debug}.zip "$out/"
(cd "$out" && sha256sum -- "${products[@]}" >SHA256SUMS)
dpkg-deb -x "$out/casebench_${version}_$arch.deb" "$unpacked"
echo "make_packages: $out:"
(cd "$out" && ls -l -- *)
