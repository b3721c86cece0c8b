#!/bin/sh
# Installs what building, running and testing Varlendo needs (Debian, as root).
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev \
  libqt6svg6 libsodium-dev libgl-dev \
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  fonts-dejavu-core fonts-liberation2 fontconfig \
  xdg-utils poppler-utils \
  clang libclang-rt-14-dev libsqlite3-dev sqlite3 "$@"
