#!/bin/sh
# Installs what building, running and testing Varlendo needs (Debian, as root).
# Extra package names may be given as arguments. Only what is missing is
# installed: with every package present the package manager is not run at
# all, so a second run needs neither the network nor root.
set -eu
packages="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  libqt6svg6 qt6-translations-l10n libsodium-dev libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core fonts-liberation2 fontconfig
  xdg-utils poppler-utils binutils
  clang libclang-rt-14-dev libsqlite3-dev sqlite3 $*"
missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $p"
done
[ -n "$missing" ] || exit 0
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update
# shellcheck disable=SC2086
apt-get install -y --no-install-recommends $missing
