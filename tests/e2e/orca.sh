#!/usr/bin/env bash
# A screen reader on the real program: Orca, headless on a virtual screen
# with the accessibility bus of a D-Bus session of the test's own, speaking
# through speech-dispatcher's dummy output. What it says is read from its
# debug log: the dialog when it starts, the next
# button after a real Tab.
#
# Usage: orca.sh <program>
set -euo pipefail
here=$(dirname "$0")
program=$(realpath "$1")
source "$here/accessibility_bus.sh"
source "$here/screen.sh"

orcaPid=
trap '[ -n "$orcaPid" ] && kill "$orcaPid" 2>/dev/null; stopAccessibilityBus; cleanup' EXIT
startScreen 96
startAccessibilityBus
trap '[ -n "$orcaPid" ] && kill "$orcaPid" 2>/dev/null; stopAccessibilityBus; cleanup' EXIT
# A home of Orca's own: its settings and speech-dispatcher's, which speaks
# through the dummy module (no sound card, no voice needed).
export HOME="$workdir/home" XDG_CONFIG_HOME="$workdir/home/.config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

"$program" 2>>"$workdir/program.log" &
programPid=$!
dialog=$(awaitWindow "$caption" 20) || fail "the dialog did not appear"
xdotool windowfocus --sync "$dialog"
orca --debug-file="$workdir/orca.log" >"$workdir/orca.out" 2>&1 &
orcaPid=$!

# Waits until Orca has said $1 (a whole utterance), for up to $2 seconds.
said() {
  for _ in $(seq $(($2 * 10))); do
    grep -aqF "SPEECH OUTPUT: '$1'" "$workdir/orca.log" 2>/dev/null && return 0
    [ -z "$orcaPid" ] || kill -0 "$orcaPid" 2>/dev/null || fail "Orca ended: $(tail -n3 "$workdir/orca.out")"
    sleep 0.1
  done
  fail "Orca did not say '$1'; it said: $(grep -a 'SPEECH OUTPUT' "$workdir/orca.log" | sed 's/.*OUTPUT: //' | tr '\n' ' ')"
}
said "$caption dialog." 60
sleep 1
xdotool windowfocus --sync "$dialog" key Tab
# Orca writes its log through a buffer, which it empties when it ends.
sleep 2
kill "$orcaPid"
for _ in $(seq 100); do kill -0 "$orcaPid" 2>/dev/null || break; sleep 0.1; done
orcaPid=
said "mLCASER push button." 1
grep -a 'SPEECH OUTPUT' "$workdir/orca.log" | sed 's/^.*SPEECH OUTPUT: /Orca said: /; s/{.*//'
