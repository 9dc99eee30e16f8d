#!/usr/bin/env bash
# Measures what the program costs while it waits for the user: started on a
# virtual screen (Xvfb; with openbox when asked), left alone for two seconds,
# then watched for five: the processor time it used, as a share of one core,
# and how often it woke up (voluntary context switches).
#
# Usage: tools/idle_cpu.sh <path of the casebench program> [openbox]
set -euo pipefail

program=$1
source "$(dirname "$0")/../tests/e2e/screen.sh"

startScreen 96
[ "${2:-}" = openbox ] && startWindowManager
startProgram
xdotool mousemove 0 0
sleep 2
cpu() { awk '{ print $1 }' "/proc/$programPid/schedstat"; }  # nanoseconds on a processor
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$programPid/status"; }
cpu0=$(cpu) wake0=$(wakeups) t0=$(date +%s.%N)
sleep 5
cpu1=$(cpu) wake1=$(wakeups) t1=$(date +%s.%N)
awk -v c0="$cpu0" -v c1="$cpu1" -v w0="$wake0" -v w1="$wake1" -v t0="$t0" -v t1="$t1" 'BEGIN {
  printf "idle: %.3f%% of a core over %.2f s, %.0f wake-ups a second\n",
         100 * (c1 - c0) / 1e9 / (t1 - t0), t1 - t0, (w1 - w0) / (t1 - t0) }'
