#!/usr/bin/env bash
# Checks the Windows executable's separate debug information, as a debugger
# finds it: casebench.exe.debug beside the executable, named by its
# .gnu_debuglink section with the file's CRC-32; the DWARF in it describes
# the project's own sources (by their paths from the top of the tree), and
# gdb, given only the executable, finds ApplyOperation in
# bench/operations.cpp through it.
#
# Usage: check_debug_file.sh <casebench.exe>   (casebench.exe.debug beside it)
set -euo pipefail

exe=$(realpath "$1")
debug=$exe.debug
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$debug" ] || { echo "FAIL: no $debug" >&2; exit 1; }
# The link: the file's name, zero ended and padded to 4 bytes, then the
# CRC-32 of its bytes, little-endian.
i686-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/link" "$exe" "$work/copy.exe" ||
  fail "the executable has no .gnu_debuglink section"
python3 - "$work/link" "$debug" <<'PYTHON' || failures=$((failures + 1))
import struct, sys, zlib, os

link = open(sys.argv[1], "rb").read()
name = link[:link.index(b"\0")].decode()
crc, = struct.unpack_from("<I", link, len(link) - 4)
actual = zlib.crc32(open(sys.argv[2], "rb").read())
problems = []
if name != os.path.basename(sys.argv[2]):
    problems.append(f"the link names {name!r}")
if crc != actual:
    problems.append(f"the link's checksum is {crc:08x}, the file's {actual:08x}")
for problem in problems:
    print(f"FAIL: .gnu_debuglink: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
PYTHON

# Compile units of the project's sources, named from the top of the tree.
i686-w64-mingw32-objdump --dwarf=info "$debug" 2>/dev/null |
  sed -n 's/.*DW_AT_name.*: \([a-z0-9_/]*\.cpp\)$/\1/p' | sort -u >"$work/units"
for source in app/main/main.cpp ui/main_dialog.cpp bench/operations.cpp core/case_kernels.cpp \
  core/case_kernels_avx512.cpp dialog/dialog_layer.cpp; do
  grep -qx "$source" "$work/units" || fail "the debug file has no compile unit for $source"
done

line=$(cd "$(dirname "$exe")" && gdb -batch -ex 'info line ApplyOperation' "$exe" 2>&1)
[[ "$line" == 'Line '[0-9]*' of "bench/operations.cpp" starts at address '* ]] ||
  fail "gdb does not find ApplyOperation in bench/operations.cpp: $line"

if [ "$failures" -eq 0 ]; then
  echo "ok: $(basename "$debug") linked with its checksum; $(wc -l <"$work/units") project sources;" \
    "gdb: ${line%% starts*}"
fi
[ "$failures" -eq 0 ]
