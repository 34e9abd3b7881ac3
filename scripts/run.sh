#!/usr/bin/env bash
# Installs what is missing, builds RUX6Loader and Lingvedit and starts RUX6Loader attached
# to the simulated module. Needs a display; say what to do before building when there is none.
set -euo pipefail
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# A picture named relative to where the command was given is saved there.
if [ -n "${RUX6_SCREENSHOT:-}" ] && [[ $RUX6_SCREENSHOT != /* ]]; then
  export RUX6_SCREENSHOT="$PWD/$RUX6_SCREENSHOT"
fi
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
No display to show RUX6Loader on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or under a virtual X server:
    sudo apt-get install -y xvfb
    xvfb-run -a -s '-screen 0 1366x768x24' bash scripts/run.sh
or save a picture of its main window without any display:
    bash scripts/screenshot.sh
TEXT
  exit 2
fi

bash scripts/setup-debian.sh

build=${RUX_RUN_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUX_TESTS=OFF -DRUX_BENCH=OFF
cmake --build "$build" -j "$jobs" --target RUX6Loader Lingvedit
# Lingvedit edits the comps.txt of its own folder: give it the shipped one, once.
[ -e "$build/lang_editor/comps.txt" ] || cp data/comps.txt "$build/lang_editor/comps.txt"

export RUX6_SIMULATED_MODULE=${RUX6_SIMULATED_MODULE:-1}
exec "$build/config_tool/RUX6Loader" "$@"
