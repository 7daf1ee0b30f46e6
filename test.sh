#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, service and
# window tests (windows under Xvfb), then, with clang, the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer and each fuzzer for a bounded
# time (FUZZ_SECONDS, default 20).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
norvane_ensure_deps

jobs=$(nproc)
norvane_build build

# The window tests need a display; give them a private one.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    break
  done
fi

(cd build && ctest --output-on-failure -j"$jobs")

if command -v clang++ >/dev/null; then
  echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzers =="
  norvane_build build-asan -DCMAKE_CXX_COMPILER=clang++ -DNORVANE_SANITIZE=ON -DNORVANE_FUZZ=ON \
    -DNORVANE_GUI=OFF -DNORVANE_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest --output-on-failure -j"$jobs" -L core)
  for fuzzer in build-asan/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="build-asan/corpus/$name"
    mkdir -p "$corpus"
    seeds="tests/fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds=""
    echo "-- $name for ${FUZZ_SECONDS:-20} s"
    "$fuzzer" -max_total_time="${FUZZ_SECONDS:-20}" -print_final_stats=1 "$corpus" $seeds 2>&1 | tail -n 12
  done
fi
echo "All tests passed."
