#!/usr/bin/env bash
# Installs what is missing, builds and starts RUX6Loader attached to the simulated module.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=${RUX_RUN_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUX_TESTS=OFF -DRUX_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target RUX6Loader

export RUX6_SIMULATED_MODULE=${RUX6_SIMULATED_MODULE:-1}
exec "$build/config_tool/RUX6Loader" "$@"
