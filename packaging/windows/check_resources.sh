#!/usr/bin/env bash
# Checks what the Windows executable tells Windows about itself, read from the
# file with Debian's tools (wrestool and icotool from icoutils, MinGW's
# objdump): the program's icon in 16, 20, 24, 32, 40, 48, 64 and 256 pixels,
# the version resource's numbers and strings equal to the project's version, and a
# manifest that declares system DPI awareness and the operating systems from
# Vista on and asks for no visual styles. With --stripped it also checks that
# the executable carries no debug information or symbols but a link to the
# separate debug file, and that its header holds no time stamp.
#
# Usage: check_resources.sh [--stripped] <casebench.exe> <version>
set -euo pipefail

stripped=false
if [ "${1:-}" = --stripped ]; then
  stripped=true
  shift
fi
exe=$1
version=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The icon: the first icon group, whose images the shell picks by size.
wrestool -x -t14 "$exe" >"$work/icon.ico" 2>/dev/null || fail "no icon group resource"
sizes=$(icotool -l "$work/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
  sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ] ||
  fail "icon sizes: '$sizes', expected 16, 20, 24, 32, 40, 48, 64 and 256"

# The version resource: VS_FIXEDFILEINFO's file and product versions and the
# strings of its string table.
wrestool -x --raw -t16 "$exe" >"$work/version.bin" 2>/dev/null || fail "no version resource"
python3 - "$work/version.bin" "$version" <<'EOF' || failures=$((failures + 1))
import struct, sys

data = open(sys.argv[1], "rb").read()
want = sys.argv[2]
major, minor, patch = (int(part) for part in want.split("."))
problems = []

fixed = data.find(struct.pack("<I", 0xFEEF04BD))
if fixed < 0:
    problems.append("no VS_FIXEDFILEINFO")
else:
    fileMs, fileLs, productMs, productLs = struct.unpack_from("<4I", data, fixed + 8)
    expected = ((major << 16) | minor, patch << 16)
    if (fileMs, fileLs) != expected:
        problems.append(f"file version {fileMs >> 16}.{fileMs & 0xFFFF}.{fileLs >> 16}.{fileLs & 0xFFFF}")
    if (productMs, productLs) != expected:
        problems.append(f"product version {productMs >> 16}.{productMs & 0xFFFF}."
                        f"{productLs >> 16}.{productLs & 0xFFFF}")

# The string table's entries are UTF-16: the key, zero ended, padding to 32
# bits, then the value, zero ended.
text = data.decode("utf-16-le", errors="replace")
def value(key):
    start = text.find(key + "\x00")
    if start < 0:
        return None
    rest = text[start + len(key):].lstrip("\x00")
    return rest.split("\x00", 1)[0]

for key, expected in (("FileVersion", want), ("ProductVersion", want), ("ProductName", "casebench"),
                      ("OriginalFilename", "casebench.exe")):
    got = value(key)
    if got != expected:
        problems.append(f"{key} is {got!r}, expected {expected!r}")
description = value("FileDescription")
if not description:
    problems.append("no FileDescription")

for problem in problems:
    print(f"FAIL: version resource: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

# The manifest (resource 1 of type 24).
wrestool -x --raw -t24 -n1 "$exe" >"$work/manifest.xml" 2>/dev/null || fail "no manifest resource"
manifest=$(tr -d '\r\n' <"$work/manifest.xml")
[[ "$manifest" =~ \<dpiAware[^\>]*\>[[:space:]]*true[[:space:]]*\</dpiAware\> ]] ||
  fail "the manifest does not declare system DPI awareness"
[[ "$manifest" == *'<supportedOS Id="{e2011457-1546-43c5-a5fe-008deee3d3f0}"/>'* ]] ||
  fail "the manifest does not name Windows Vista"
[[ "$manifest" == *'<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'* ]] ||
  fail "the manifest does not name Windows 10"
[[ "$manifest" != *Microsoft.Windows.Common-Controls* ]] ||
  fail "the manifest asks for the common controls' visual styles"

if $stripped; then
  sections=$(i686-w64-mingw32-objdump -h "$exe" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
  grep -q '^\.debug_' <<<"$sections" && fail "the executable holds debug information"
  grep -qx '\.gnu_debuglink' <<<"$sections" || fail "the executable has no link to its debug file"
  header=$(TZ=UTC i686-w64-mingw32-objdump -p "$exe")
  grep -q 'symbols stripped' <<<"$header" || fail "the executable keeps its symbols"
  grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<<"$header" ||
    fail "the header holds a time stamp: $(grep '^Time/Date' <<<"$header")"
fi

if [ "$failures" -eq 0 ]; then
  echo "ok: icon $sizes; version $version; manifest with DPI awareness$($stripped && echo '; stripped')"
fi
[ "$failures" -eq 0 ]
