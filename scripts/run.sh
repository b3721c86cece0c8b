#!/bin/sh
# Installs what is missing, builds, installs the program folder and starts Varlendo.
# The program folder is /opt/varlendo unless VARLENDO_DIR names another.
# It builds in build/, keeping the installation settings it was configured
# with (cmake -S . -B build -DVARLENDO_INITIAL_PASSWORD=...), but always for
# use: optimised, without tests, benchmark or sanitizers.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${VARLENDO_DIR:-/opt/varlendo}
"$here/scripts/deps.sh"
generator="-G Ninja"
[ ! -f "$here/build/CMakeCache.txt" ] || generator=""  # the one it was configured with
# shellcheck disable=SC2086
cmake -S "$here" -B "$here/build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLENDO_GUI=ON \
  -DVARLENDO_TESTS=OFF -DVARLENDO_BENCH=OFF -DVARLENDO_SANITIZE=OFF -DVARLENDO_FUZZ=OFF
cmake --build "$here/build" -j "$(nproc)"
cmake --install "$here/build" --prefix "$dest"
exec "$dest/varlendo"
