#!/bin/sh
# Installs what is missing, builds, installs the program folder and starts Varlendo.
# The program folder is /opt/varlendo unless VARLENDO_DIR names another.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${VARLENDO_DIR:-/opt/varlendo}
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLENDO_TESTS=OFF
cmake --build "$here/build"
cmake --install "$here/build" --prefix "$dest"
exec "$dest/varlendo"
