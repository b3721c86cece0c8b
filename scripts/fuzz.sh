#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 20 by default), first replaying every saved finding.
# Fails on any finding, and when there is no target to run.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-20}
build="$here/build-fuzz"
CC=clang CXX=clang++ "$here/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARLENDO_FUZZ=ON -DVARLENDO_GUI=OFF -DVARLENDO_TESTS=OFF -DVARLENDO_BENCH=OFF -DVARLENDO_SANITIZE=OFF
cmake --build "$build" -j "$(nproc)"
status=0
targets=0
work=$(mktemp -d)
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  targets=$((targets + 1))
  name=$(basename "$target")
  seeds="$here/fuzz/corpus/$name"
  found="$here/fuzz/regressions/$name"
  if [ -d "$found" ] && [ -n "$(ls -A "$found")" ]; then
    "$target" "$found"/* >"$work/$name.replay.log" 2>&1 || { echo "regression in $name"; cat "$work/$name.replay.log"; status=1; }
  fi
  mkdir -p "$work/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work/$name"/
  mkdir -p "$work/run-$name"
  ( cd "$work/run-$name" && "$target" -max_total_time="$seconds" -print_final_stats=1 "$work/$name" >"$work/$name.log" 2>&1 ) &
done
wait || true
for log in "$work"/fuzz_*.log; do
  case "$log" in *.replay.log) continue ;; esac
  name=$(basename "$log" .log)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if grep -q -E 'ERROR: (libFuzzer|AddressSanitizer)|runtime error|deadly signal' "$log"; then
    echo "$name: FINDING after $runs runs"; tail -40 "$log"; status=1
    mkdir -p "$build/findings/$name"
    for f in "$work/run-$name"/crash-* "$work/run-$name"/leak-* "$work/run-$name"/timeout-* "$work/run-$name"/oom-*; do
      [ -e "$f" ] && mv "$f" "$build/findings/$name/" && echo "kept $build/findings/$name/$(basename "$f")"
    done
  else
    echo "$name: $runs runs, no finding"
  fi
done
rm -rf "$work"
if [ "$targets" -eq 0 ]; then
  echo "no fuzz targets were built"
  status=1
fi
exit $status
