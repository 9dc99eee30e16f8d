#!/usr/bin/env bash
# Makes a Wine prefix for running the Windows build: a 32-bit Windows of its
# own, set up so that the dialog looks as it does on Windows and the tests run
# quickly and the same way every time. Quick when the prefix is already set
# up as this script would set it up.
#
# Usage: wine_prefix.sh <prefix directory> [managed]
#   managed: leave the program's windows to the window manager (for a person
#            on a desktop); by default Wine places and frames them itself.
set -euo pipefail

prefix=$(realpath -m "$1")
managed=N
[ "${2:-}" = managed ] && managed=Y

# The prefix is ready when it was made by this very script with the same
# choice; any change to the script makes it again.
stamp="$prefix/.casebench-prefix"
want="$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1) managed=$managed"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && exit 0

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# No .NET or HTML engine: the program needs neither, and without this Wine
# offers to download them when it makes the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
echo "wine_prefix: making $prefix"
wineboot --init >/dev/null 2>&1
wineserver --wait

# Windows' bitmap fonts, "MS Sans Serif" among them: without them in the
# prefix's font folder the dialog font falls back to a wider face, and the
# dialog's base units and every control with them come out wrong.
cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"

settings=$(mktemp --suffix=.reg)
trap 'rm -f "$settings"' EXIT
cat >"$settings" <<EOF
REGEDIT4

; Without a window manager Wine draws captions and frames itself. When its
; windows are managed, Wine waits for the window manager to answer each time
; a window is hidden, and where none is running it waits in vain.
[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="$managed"
"Decorated"="Y"

; A program that crashes ends at once instead of opening a dialog that
; nobody can close.
[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

; 96 dots per inch, the classic metrics.
[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:00000060

; No desktop menu entries for what runs in the prefix.
[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
"winemenubuilder.exe"=""
EOF
wine regedit /S "$(winepath -w "$settings")" >/dev/null 2>&1
wineserver --wait
echo "$want" >"$stamp"
