# Installs the Debian packages that building and testing Mirvano needs, when
# any of them is missing. Sourced by the other scripts.
mirvano_balicky=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libsqlcipher-dev libssl-dev libcli11-dev
  nlohmann-json3-dev
  libre2-dev # the pattern engine of mappings
  libpugixml-dev # the XML reader of camt.053 statements
  libgtest-dev googletest libbenchmark-dev
  ofxstatement-plugins) # an ABO reader that is not Mirvano's, for the test of the example mappings
# For the Windows build of the core and its tests under Wine (scripts/test_windows):
# MinGW-w64 with posix threads, the 64-bit Wine, GoogleTest's sources, and
# what building RE2 and pugixml from their Debian sources needs (unpacking
# them, and making RE2's Unicode tables from Debian's Unicode data).
mirvano_balicky_windows=(g++-mingw-w64-x86-64-posix wine wine64 googletest
  dpkg-dev perl python3 python3-six unicode-data)
# For showing the window without a desktop (scripts/run, scripts/screenshot):
# a virtual X server, pictures of it, and clicks into it.
mirvano_balicky_obrazovka=(xvfb xauth imagemagick xdotool)

mirvano_zabezpec_balicky() {
  local chybajuce=() balik
  for balik in "${mirvano_balicky[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$balik" 2>/dev/null | grep -q 'install ok installed' ||
      chybajuce+=("$balik")
  done
  [ ${#chybajuce[@]} -eq 0 ] && return 0
  echo "Installing: ${chybajuce[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${chybajuce[@]}"
}
