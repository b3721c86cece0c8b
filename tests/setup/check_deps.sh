#!/bin/sh
# scripts/deps.sh runs the package manager only for what is missing, never
# asks it to remove anything, and leaves a machine's own LibreOffice alone:
# with a stand-in dpkg-query and apt-get first on PATH, each row names what
# the machine lacks and the apt-get calls it must see, for the LibreOffice
# that scripts/test.sh asks for. Usage: check_deps.sh <source folder>
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# The last argument is the package; those listed in $MISSING are not installed.
for p; do :; done
for m in $MISSING; do
  if [ "$m" = "$p" ]; then echo "dpkg-query: no packages found matching $p" >&2; exit 1; fi
done
printf 'installed'
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
# Logs each call; a simulated install of a package in $CONFLICTS would have
# to remove something, and fails as apt-get's --no-remove makes it fail.
echo "$*" >>"$APT_LOG"
for p; do :; done
if [ "$1" = "-s" ]; then
  for c in $CONFLICTS; do
    if [ "$c" = "$p" ]; then echo "E: Packages need to be removed but remove is disabled." >&2; exit 100; fi
  done
fi
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"
export APT_LOG="$work/apt.log"
fail() { echo "FAIL: $*"; exit 1; }

# What test.sh asks for besides the build's own packages.
office=$(sed -n 's|^"$here/scripts/deps.sh" "\(.*\)"$|\1|p' "$root/scripts/test.sh")
[ "$office" = "libreoffice-calc-nogui|libreoffice-calc" ] || fail "test.sh asks for LibreOffice as '$office'"

desktop="libreoffice-calc-nogui libreoffice-core-nogui"  # what a desktop with LibreOffice lacks
nogui="libreoffice-calc libreoffice-core"                # what a machine with the no-GUI set lacks
none="libreoffice-calc-nogui libreoffice-core-nogui libreoffice-calc libreoffice-core"
simulate="-s -qq install --no-remove --no-install-recommends"
install="install -y --no-remove --no-install-recommends"

passed=0
# row NAME MISSING CONFLICTS EXPECTED-CALLS [DEPS-ARGUMENTS]
row() {
  : >"$APT_LOG"
  MISSING=$2 CONFLICTS=$3 PATH="$work/bin:$PATH" sh "$root/scripts/deps.sh" ${5-"$office"} >"$work/out" 2>&1 \
    || fail "$1: deps.sh failed: $(cat "$work/out")"
  [ "$(cat "$APT_LOG")" = "$4" ] || fail "$1: apt-get calls were:
$(cat "$APT_LOG")
expected:
$4"
  # Whatever it installs, it never lets the package manager remove a package.
  if grep -v -e '^update$' "$APT_LOG" | grep -q -v -e '--no-remove'; then
    fail "$1: a call without --no-remove: $(cat "$APT_LOG")"
  fi
  passed=$((passed + 1))
}

row "everything installed" "" "" ""
row "a desktop with LibreOffice" "$desktop" "" ""
row "a machine with the no-GUI LibreOffice" "$nogui" "" ""
row "a desktop with LibreOffice, one build package missing" "$desktop qt6-translations-l10n" "" "update
$install qt6-translations-l10n"
row "no LibreOffice, one build package missing" "$none qt6-translations-l10n" "" "update
$simulate libreoffice-calc-nogui
$install qt6-translations-l10n libreoffice-calc-nogui"
row "a desktop LibreOffice without Calc" "libreoffice-calc-nogui libreoffice-core-nogui libreoffice-calc" \
  "libreoffice-calc-nogui" "update
$simulate libreoffice-calc-nogui
$simulate libreoffice-calc
$install libreoffice-calc"
row "neither LibreOffice installs cleanly: apt-get says why" "$none" "libreoffice-calc-nogui libreoffice-calc" "update
$simulate libreoffice-calc-nogui
$simulate libreoffice-calc
$install libreoffice-calc-nogui"
row "the run command's packages, one missing" "$none qt6-translations-l10n" "" "update
$install qt6-translations-l10n" ""
echo "$passed passed, 0 failed"
