# The desktop's accessibility bus for a script of its own. Sourced first: the
# script then runs again inside a D-Bus session of its own (dbus-run-session),
# with its arguments. After screen.sh, startAccessibilityBus gives it a
# runtime directory of its own (what is left in it after the program is
# known) and starts the bus's launcher, which names the bus on the screen's
# root window; the registry comes when the first program asks for it.
if [ -z "${CASEBENCH_IN_SESSION:-}" ]; then
  CASEBENCH_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

launcherPid=
startAccessibilityBus() {
  if [ -z "${CASEBENCH_RUNTIME_SET:-}" ]; then
    export XDG_RUNTIME_DIR="$workdir/runtime" CASEBENCH_RUNTIME_SET=1
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No desktop settings: the launcher and the registry read none.
    export GSETTINGS_BACKEND=memory
    trap 'stopAccessibilityBus; cleanup' EXIT
  fi
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || fail "no $launcher (Debian package at-spi2-core)"
  "$launcher" --launch-immediately 2>>"$workdir/launcher.log" &
  launcherPid=$!
  for _ in $(seq 100); do
    xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && return 0
    sleep 0.1
  done
  fail "the accessibility bus did not start"
}
stopAccessibilityBus() {
  [ -n "$launcherPid" ] && kill "$launcherPid" 2>/dev/null || true
  [ -n "$launcherPid" ] && wait "$launcherPid" 2>/dev/null || true
  launcherPid=
}
