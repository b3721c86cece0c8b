#!/bin/sh
# Configures a build folder that only the scripts build in:
#   configure.sh FOLDER CMAKE-ARGUMENTS...
# where the arguments name every option the build relies on. A folder that
# was configured otherwise since the scripts last did it (by hand, with
# another generator, compiler, flags or settings) is configured afresh, so
# what gets built is what a clean checkout builds.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
# The cache as the scripts last left it.
stamp="$folder/.varlendo-configured"
fresh=""
if [ -f "$folder/CMakeCache.txt" ] && ! cmp -s "$stamp" "$folder/CMakeCache.txt" 2>/dev/null; then
  echo "$folder was configured otherwise: configuring it afresh"
  fresh="--fresh"
fi
rm -f "$stamp"
cmake $fresh -S "$here" -B "$folder" -G Ninja "$@"
cp "$folder/CMakeCache.txt" "$stamp"
