#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(
  qt6-base-dev qt6-translations-l10n libhidapi-dev libudev-dev libgtest-dev libgmock-dev libbenchmark-dev
  ninja-build cmake g++ pkg-config
  clang libclang-rt-14-dev
  xvfb xauth imagemagick openbox fonts-dejavu-core x11-utils xdotool
  desktop-file-utils dpkg-dev
  dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
