#!/usr/bin/env bash
# Builds (Release) and runs every benchmark program; each prints its rates and
# the ratios against its baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
norvane_ensure_deps
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNORVANE_GUI=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target benchmarks
for program in build-bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program") =="
  (cd build-bench && "./$(basename "$program")" "$@")
done
