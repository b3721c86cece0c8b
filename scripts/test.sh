#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite: once as
# built for use and once under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets. The two builds have folders of their own, configured
# as on a clean checkout whatever ran before (run.sh builds in build/); a
# suite that finds no tests fails.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Any LibreOffice with Calc will do (the tests need only its soffice): a
# desktop keeps its own, and a machine without one gets the no-GUI packages.
"$here/scripts/deps.sh" "libreoffice-calc-nogui|libreoffice-calc"
suite() {
  folder=$1
  shift
  "$here/scripts/configure.sh" "$folder" -DVARLENDO_GUI=ON -DVARLENDO_TESTS=ON -DVARLENDO_FUZZ=OFF "$@"
  cmake --build "$folder" -j "$jobs"
  (cd "$folder" && ctest --output-on-failure --no-tests=error -j "$jobs")
}
suite "$here/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARLENDO_SANITIZE=OFF -DVARLENDO_BENCH=ON
suite "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVARLENDO_SANITIZE=ON -DVARLENDO_BENCH=OFF
"$here/scripts/fuzz.sh"
