#!/usr/bin/env bash
# Builds both programs optimised, without tests, and makes the Debian package of them:
# <build folder>/rux6-loader_<version>_<arch>.deb (install it with: sudo apt install ./<file>.deb).
set -euo pipefail
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=${RUX_PACKAGE_BUILD:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DRUX_TESTS=OFF -DRUX_BENCH=OFF -DRUX_SANITIZE=OFF -DRUX_FUZZ=OFF
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB)
ls -1 "$PWD/$build"/*.deb
