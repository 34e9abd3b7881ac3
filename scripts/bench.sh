#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs each; they print figures only.
set -euo pipefail
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=${RUX_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUX_TESTS=OFF -DRUX_BENCH=ON
cmake --build "$build" -j "$jobs"
# Programs only: the build leaves folders of the same names beside them.
for b in "$build"/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
done
