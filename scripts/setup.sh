#!/usr/bin/env bash
# Installs the Debian 12 packages Tovarin builds with (only the missing ones)
# and configures the build. Usage: scripts/setup.sh [preset]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(cmake ninja-build g++ pkg-config
  libsdl2-dev libstb-dev libfreetype-dev libharfbuzz-dev libfribidi-dev
  fonts-noto-core fonts-noto-ui-core fonts-noto-cjk
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libglm-dev nlohmann-json3-dev
  librsvg2-dev libvorbis-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth libbullet-dev
  libcpp-httplib-dev libnotify-dev dbus libcli11-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
