#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# they are missing. Quiet when everything is present. Packages are installed
# without their recommendations, as on a fresh machine, so every package the
# project needs is named here. `bootstrap.sh bench` adds what the benchmarks
# need, `bootstrap.sh windows` what the Windows build and its tests need,
# `bootstrap.sh package` what make package needs beside the Windows build,
# `bootstrap.sh coverage` what the coverage report needs, `bootstrap.sh
# arm64` and `bootstrap.sh i686` what the cross builds for 64-bit ARM and
# 32-bit x86 Linux and their tests need, `bootstrap.sh bench-arm64` what the
# benchmarks' arm64 build needs, `bootstrap.sh package-arm64` what make
# package-arm64 needs.
set -euo pipefail

packages=(
  gcc g++ make cmake ninja-build  # the compilers and the build
  libgtest-dev                # the unit tests (GoogleTest)
  python3 unicode-data        # the check that the code page data is current
  libfltk1.3-dev              # the Linux program's window on the screen (FLTK, with Xlib's headers)
  xvfb                        # the end-to-end tests: a virtual screen,
  xdotool                     #   real mouse and keyboard input on it,
  imagemagick                 #   and screenshots of what it shows;
  openbox                     #   a window manager, to test the windows as a desktop manages them,
  xclip                       #   and the X clipboard read and set from outside,
  x11-utils                   #   xprop, to read what the windows tell the desktop
  fonts-dejavu-extra          # DejaVu Sans Condensed: near the classic dialog font in its widths
  pkg-config                  # the libraries found by their .pc files:
  libatk1.0-dev               # the Linux program on the desktop's accessibility bus: ATK
  libatk-bridge2.0-dev        #   and its bridge to AT-SPI,
  libdbus-1-dev               #   with libdbus, which asks the session bus whether the bus runs;
  at-spi2-core                # the accessibility tests: the bus and its registry,
  dbus-daemon dbus-bin        #   in a D-Bus session of their own (dbus-run-session),
  python3-pyatspi             #   read and driven as an assistive technology does,
  orca speech-dispatcher      #   and a screen reader speaking through the dummy output
)
# The benchmarks: Google Benchmark; Abseil, whose AsciiStrToUpper is one of
# the loops the transforms are measured against; the locale sources from
# which the run makes a Latin-1 locale for the C library's toupper; and
# gnuplot, which draws the run's chart.
[ "${1:-}" = bench ] && packages+=(libbenchmark-dev libabsl-dev locales gnuplot-nox)
# The packages (make package) build the Windows program too.
if [ "${1:-}" = windows ] || [ "${1:-}" = package ]; then
  packages+=(
    g++-mingw-w64-i686  # the cross compiler for 32-bit Windows (MinGW-w64)
    wine                # runs Windows programs: the tests and the program itself,
    wine32:i386         #   the 32-bit Wine (from the i386 architecture, added below),
    fonts-wine          #   Windows' bitmap fonts for the dialog (Wine only recommends them)
    xvfb                # a virtual screen for Wine's windows
    icoutils            # wrestool and icotool: the test of the executable's resources
  )
fi
# make package: the packages and the checks of what they hold.
if [ "${1:-}" = package ]; then
  packages+=(
    dpkg-dev debhelper  # dpkg-buildpackage and debhelper, which build the .deb from debian/
    build-essential     #   (dpkg-buildpackage asks for it, whatever the build needs)
    zip unzip           # the Windows zips, made and read back
    reprotest faketime  # the packages built again under other paths, umasks, zones, locales, times,
    disorderfs locales  #   directory orders (a FUSE file system), and a locale made for the run
    gdb                 # the check that the Windows debug file resolves the program's functions
    lintian             # the .deb's checks:
    desktop-file-utils  #   desktop-file-validate,
    appstream           #   appstreamcli validate,
    man-db groff-base   #   man --warnings
    librsvg2-bin        # rsvg-convert: the icon's sizes from its source (make_icons.sh)
    git                 # the last commit's time, which dates the packages
  )
fi
# The cross build for 64-bit ARM Linux and its tests under qemu. The target's
# libraries come from Debian's arm64 packages (multiarch, added below): FLTK
# and Xlib to link the program, the C and C++ runtimes (which FLTK brings) and
# the sanitizers' runtimes that qemu runs the programs with.
if [ "${1:-}" = arm64 ] || [ "${1:-}" = bench-arm64 ] || [ "${1:-}" = package-arm64 ]; then
  packages+=(
    g++-aarch64-linux-gnu  # the cross compiler
    qemu-user-static       # runs arm64 programs here: the tests and the program itself
    libfltk1.3-dev:arm64   # FLTK (and Xlib's development files) for arm64
    libatk1.0-dev:arm64 libatk-bridge2.0-dev:arm64 libdbus-1-dev:arm64  # the accessibility bus's
    pkgconf:arm64          #   libraries, found by aarch64-linux-gnu-pkg-config
    libasan8:arm64         # the runtimes of AddressSanitizer
    libubsan1:arm64        #   and UndefinedBehaviorSanitizer for arm64
  )
fi
# The arm64 packages (make package-arm64), cross-built by the same packaging
# and checked with lintian; dpkg-buildpackage asks for build-essential of
# the build machine whatever the target.
[ "${1:-}" = package-arm64 ] && packages+=(dpkg-dev debhelper build-essential lintian git)
# The benchmarks built for arm64: Google Benchmark and Abseil for arm64.
[ "${1:-}" = bench-arm64 ] && packages+=(libbenchmark-dev:arm64 libabsl-dev:arm64)
# The cross build for 32-bit x86 Linux; its tests run here, on the i386 C and
# C++ runtimes.
[ "${1:-}" = i686 ] && packages+=(g++-i686-linux-gnu libc6:i386 libstdc++6:i386)
# The coverage report of the unit tests: gcovr reads GCC's coverage data.
[ "${1:-}" = coverage ] && packages+=(gcovr)
# The fuzz targets need clang for libFuzzer, which GCC does not have; its
# runtime (with the sanitizers' runtimes for clang) is a package of its own.
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "bootstrap: installing ${missing[*]}"
# Another install may hold the package lock for a while; wait for it.
lock=(-o DPkg::Lock::Timeout=600)
# Packages of another architecture (the 32-bit Wine, the cross builds'
# libraries) come from that architecture, added to dpkg's.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\(.*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
