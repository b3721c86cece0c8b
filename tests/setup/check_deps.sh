#!/bin/sh
# scripts/deps.sh runs the package manager only for what is missing: with a
# stand-in dpkg-query and apt-get first on PATH, it must not call apt-get
# when everything is installed, and must install exactly the missing
# packages otherwise. Usage: check_deps.sh <source folder>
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
echo "$*" >>"$APT_LOG"
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"
export APT_LOG="$work/apt.log"
fail() { echo "FAIL: $*"; exit 1; }

# Everything present: no package manager, no network, no root needed.
: >"$APT_LOG"
MISSING="" PATH="$work/bin:$PATH" sh "$root/scripts/deps.sh" libreoffice-calc-nogui >"$work/out1" 2>&1 \
  || fail "deps.sh failed with everything installed: $(cat "$work/out1")"
[ ! -s "$APT_LOG" ] || fail "apt-get ran although nothing was missing: $(cat "$APT_LOG")"

# Two packages missing (one of the list, one given as an argument): only they are installed.
: >"$APT_LOG"
MISSING="qt6-translations-l10n libreoffice-calc-nogui" PATH="$work/bin:$PATH" \
  sh "$root/scripts/deps.sh" libreoffice-calc-nogui >"$work/out2" 2>&1 || fail "deps.sh failed: $(cat "$work/out2")"
expected="update
install -y --no-install-recommends qt6-translations-l10n libreoffice-calc-nogui"
[ "$(cat "$APT_LOG")" = "$expected" ] || fail "apt-get calls were: $(cat "$APT_LOG")"
echo "1 passed, 0 failed"
