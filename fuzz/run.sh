#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: run.sh BUILD_DIR SECONDS [JOBS]
# New inputs go to BUILD_DIR/corpus/<name>; the committed seeds in
# fuzz/corpus/<name> are read, never changed. A crash, a sanitizer report, a
# leak or a broken invariant stops the run with the input that caused it
# (saved as BUILD_DIR/crash-*) and a non-zero exit.
set -euo pipefail
build=$1
seconds=$2
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for name in number_format text_operations dialog_template edit window_system; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  options=(-max_total_time="$seconds" -max_len=4096 -timeout=30 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$build/")
  if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs")
  fi
  log="$build/fuzz-$name.log"
  status=0
  "$build/fuzz/${name}_fuzzer" "${options[@]}" "$corpus" "$here/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E "^(stat::|#[0-9]+: cov|INFO: fuzzed for)" "$log" | tail -n 6 || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz: $name failed (the whole output is in $log)" >&2
    exit 1
  fi
done
