#!/bin/sh
# scripts/configure.sh gives the scripts' build folders the configuration of
# a clean checkout: a folder configured by hand with another generator,
# build type and settings is configured afresh, and one the scripts
# configured is configured again in place, keeping its build.
# Usage: check_configure.sh <source folder>
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cached() { grep "^$1:" "$work/b/CMakeCache.txt" | cut -d= -f2-; }

cmake -S "$root" -B "$work/b" -G "Unix Makefiles" -DVARLENDO_GUI=OFF -DVARLENDO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DVARLENDO_INITIAL_PASSWORD=altra >"$work/hand.log" 2>&1 \
  || fail "configuring by hand failed: $(cat "$work/hand.log")"
default_password=$(sed -n 's/.*VARLENDO_INITIAL_PASSWORD "\([^"]*\)".*/\1/p' "$root/CMakeLists.txt")
[ -n "$default_password" ] || fail "no initial password in CMakeLists.txt"

sh "$root/scripts/configure.sh" "$work/b" -DVARLENDO_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/first.log" 2>&1 \
  || fail "configure.sh failed: $(cat "$work/first.log")"
grep -q "configuring it afresh" "$work/first.log" || fail "a folder configured by hand was not configured afresh"
[ "$(cached CMAKE_GENERATOR)" = "Ninja" ] || fail "generator $(cached CMAKE_GENERATOR)"
[ "$(cached CMAKE_BUILD_TYPE)" = "RelWithDebInfo" ] || fail "build type $(cached CMAKE_BUILD_TYPE)"
[ "$(cached VARLENDO_TESTS)" = "ON" ] || fail "tests $(cached VARLENDO_TESTS)"
[ "$(cached VARLENDO_INITIAL_PASSWORD)" = "$default_password" ] || fail "password $(cached VARLENDO_INITIAL_PASSWORD)"

sh "$root/scripts/configure.sh" "$work/b" -DVARLENDO_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/again.log" 2>&1 \
  || fail "configure.sh failed again: $(cat "$work/again.log")"
! grep -q "afresh" "$work/again.log" || fail "a folder the scripts configured was configured afresh"

# An option changed by hand after the scripts' configuration is undone too.
cmake -S "$root" -B "$work/b" -DVARLENDO_TESTS=OFF >"$work/hand2.log" 2>&1 || fail "second hand configuration failed"
sh "$root/scripts/configure.sh" "$work/b" -DVARLENDO_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/third.log" 2>&1 \
  || fail "configure.sh failed a third time: $(cat "$work/third.log")"
[ "$(cached VARLENDO_TESTS)" = "ON" ] || fail "tests left $(cached VARLENDO_TESTS) after a change by hand"
echo "1 passed, 0 failed"
