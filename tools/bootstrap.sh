#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are
# missing. Quiet when everything is present. `bootstrap.sh bench` adds what
# the benchmarks need.
set -euo pipefail

packages=(g++ cmake ninja-build make libgtest-dev libfltk1.3-dev
          # the end-to-end tests: a virtual screen, real input, screenshots
          xvfb xdotool imagemagick)
[ "${1:-}" = bench ] && packages+=(libbenchmark-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "bootstrap: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
