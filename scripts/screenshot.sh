#!/usr/bin/env bash
# Builds RUX6Loader and photographs its main window attached to the simulated module,
# after it has read all settings, into docs/main-window.png (offscreen, no display needed).
set -euo pipefail
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=${RUX_RUN_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUX_TESTS=OFF -DRUX_BENCH=OFF
cmake --build "$build" -j "$jobs" --target RUX6Loader

out=${1:-docs/main-window.png}
mkdir -p "$(dirname "$out")"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Service mode, so the Log page with the live status is there to show.
printf '[Settings]\nCode=48061\n' > "$home/Settings.ini"
# The offscreen platform's own screen is 800x600, where the window would be shrunk to fit and
# scroll; a desktop's screen holds it at its own size.
cat > "$home/screen.json" <<'JSON'
{"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON

RUX6_HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
RUX6_SIMULATED_MODULE=${RUX6_SIMULATED_MODULE:-1} \
QT_QPA_PLATFORM="offscreen:configfile=$home/screen.json" RUX6_SCREENSHOT="$out" RUX6_SCREENSHOT_PAGE=0 \
  "$build/config_tool/RUX6Loader"
