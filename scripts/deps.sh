#!/bin/sh
# Installs what building, running and testing Varlendo needs (Debian, as root).
# Extra package names may be given as arguments; "a|b" names alternatives,
# any one of which will do: when one is installed nothing is asked for, and
# otherwise the first that installs without removing anything is chosen
# (LibreOffice: the desktop packages and the no-GUI ones exclude each other).
# Only what is missing is installed: with every package present the package
# manager is not run at all, so a second run needs neither the network nor
# root. Nothing the machine has is ever removed: a conflict stops the
# installation with the package manager's own message.
set -eu
packages="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  libqt6svg6 qt6-translations-l10n libsodium-dev libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core fonts-liberation2 fontconfig
  xdg-utils poppler-utils binutils
  clang libclang-rt-14-dev libsqlite3-dev sqlite3 $*"
installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = "installed" ]
}
missing=""
choices=""
for p in $packages; do
  case "$p" in
  *"|"*)
    found=""
    for alternative in $(echo "$p" | tr '|' ' '); do
      ! installed "$alternative" || found=yes
    done
    [ -n "$found" ] || choices="$choices $p"
    ;;
  *) installed "$p" || missing="$missing $p" ;;
  esac
done
[ -n "$missing$choices" ] || exit 0
export DEBIAN_FRONTEND=noninteractive
apt-get update
for p in $choices; do
  chosen=""
  for alternative in $(echo "$p" | tr '|' ' '); do
    if apt-get -s -qq install --no-remove --no-install-recommends "$alternative" >/dev/null 2>&1; then
      chosen=$alternative
      break
    fi
  done
  # None would install cleanly: the first one, so the package manager says why.
  missing="$missing ${chosen:-${p%%|*}}"
done
echo "Installing:$missing"
# shellcheck disable=SC2086
apt-get install -y --no-remove --no-install-recommends $missing
