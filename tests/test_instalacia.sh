#!/usr/bin/env bash
# The installed program: `cmake --install` lays out the program folder, the
# launchers, the desktop entry and the icon under one prefix, and a user who
# may not write into the installed folder gets a program folder of their own
# in which a run works and keeps its settings. A build that made up its
# database password is refused by `cmake --install` and `cpack`; the test
# then installs it through the opt-in meant for tests.
#   test_instalacia.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

if grep -q '^set(CPACK_MIRVANO_HESLO_VYMYSLENE "ON")' "$build/CPackConfig.cmake"; then
  for prikaz in "cmake --install $build --prefix $prefix" "cpack --config $build/CPackConfig.cmake -B $tmp/balik"; do
    if $prikaz >"$tmp/vystup.txt" 2>&1; then
      echo "not refused with a made-up password: $prikaz"; exit 1
    fi
    grep -q 'made up its MIRVANO_DB_PASSWORD' "$tmp/vystup.txt" ||
      { cat "$tmp/vystup.txt"; echo "no reason given: $prikaz"; exit 1; }
  done
  [ ! -e "$prefix" ] && [ -z "$(ls "$tmp/balik" 2>/dev/null)" ] ||
    { echo "something was installed or packaged with a made-up password"; exit 1; }
  export MIRVANO_INSTALL_MADE_UP_PASSWORD=1
fi
cmake --install "$build" --prefix "$prefix" >/dev/null
for subor in lib/mirvano/mirvano-cli lib/mirvano/default.dat lib/mirvano/release.nfo \
    bin/mirvano-cli; do
  [ -f "$prefix/$subor" ] || { echo "missing after install: $subor"; exit 1; }
done
if [ -f "$build/bin/mirvano" ]; then
  for subor in lib/mirvano/mirvano bin/mirvano share/applications/mirvano.desktop \
      share/icons/hicolor/scalable/apps/mirvano.svg share/icons/hicolor/256x256/apps/mirvano.png; do
    [ -f "$prefix/$subor" ] || { echo "missing after install: $subor"; exit 1; }
  done
fi

# A user other than the owner of the installed folder.
domov=$tmp/domov
mkdir -p "$domov/vstup" "$domov/vystup"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$domov"
  ako_pouzivatel() { su nobody -s /bin/sh -c "HOME='$domov' $(printf '%q ' "$@")"; }
else
  chmod a-w "$prefix/lib/mirvano"
  ako_pouzivatel() { HOME=$domov "$@"; }
fi
cp "$(dirname "$0")/data/vypis.txt" "$domov/vstup/"
chmod 666 "$domov/vstup/vypis.txt"

# The numbering is stored first; a run then goes on from it.
ako_pouzivatel "$prefix/bin/mirvano-cli" --save --number 7 >/dev/null
vystup=$(ako_pouzivatel "$prefix/bin/mirvano-cli" --input "$domov/vstup" --output "$domov/vystup" \
  --format 0 --account 2612345678 --periodicity 0)
echo "$vystup"
grep -q '^Vygenerovaný výpis č. 7: vypis.txt (20110131).clr$' <<<"$vystup" ||
  { echo "no statement written"; exit 1; }
[ -f "$domov/vystup/vypis.txt" ] || { echo "the input file was not moved"; exit 1; }
vlastny=$domov/.local/share/mirvano
[ -f "$vlastny/user.dat" ] || { echo "no user.dat in the user's program folder"; exit 1; }
[ ! -e "$prefix/lib/mirvano/user.dat" ] || { echo "user.dat written into the installed folder"; exit 1; }
# The next run finds the advanced number in the user's own settings.
vystup=$(ako_pouzivatel "$prefix/bin/mirvano-cli" --input "$domov/vstup" --output "$domov/vystup" \
  --account 2612345678)
grep -q '^Číslo ďalšieho výpisu: 8$' <<<"$vystup" || { echo "number not kept: $vystup"; exit 1; }
echo "1 passed, 0 failed"
