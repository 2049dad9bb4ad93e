#!/usr/bin/env bash
# The installed hshtab as another project meets it: tests/consumer, a program outside this
# tree, is configured against installed trees and packages, built (its tables through
# hshtab_add_tables) and run, finding a text:
#   - `cmake --install` of the linux preset into a scratch prefix, by find_package (shared and
#     static) and by pkg-config (shared and --static); the consumer's own install; tables
#     rebuilt when a source changes; a source error failing the build at its line;
#   - the Debian packages (cpack -G DEB): lintian without errors, their dependencies resolved
#     by apt, unpacked into a scratch root and used by find_package and pkg-config;
#   - the .zip of each Windows preset: its contents, then the consumer cross-built with mingw
#     against it, with the native command building the tables, and run under Wine.
# Builds the three presets first where needed (scripts/test-all.sh has built them).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
scratch=$(mktemp -d /tmp/hshtab-packages.XXXXXX)
export WINEPREFIX=$scratch/wine WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

fail() { echo "test-packages: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }
passed=0
pass() { passed=$((passed + 1)); echo "   ok: $*"; }

# The consumer's sources, copied so that a test may change them.
consumer=$scratch/consumer
cp -r tests/consumer "$consumer"
expected="Hallo aus der Tabelle"

# configure_consumer BUILD_DIR ARGS...: configures the consumer, quietly unless it fails.
configure_consumer() {
  local build=$1; shift
  cmake -S "$consumer" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1 ||
    { cat "$build.log"; fail "configuring the consumer in $build"; }
}
build_consumer() {
  cmake --build "$1" >>"$1.log" 2>&1 || { cat "$1.log"; fail "building the consumer in $1"; }
}
expect_text() {  # expect_text WHAT OUTPUT
  [ "$(printf '%s' "$2" | tr -d '\r')" = "$expected" ] || fail "$1 printed '$2', not '$expected'"
  pass "$1"
}

for preset in linux windows-x64 windows-x86; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
done
# The Windows builds run hshtab.exe for the examples' tables: in this script's prefix.
wineboot -i >/dev/null 2>&1; wineserver -w
for preset in linux windows-x64 windows-x86; do
  cmake --build --preset "$preset" >/dev/null
done
wineserver -w

step "installed tree of the linux preset"
linux=$scratch/linux
cmake --install build/linux --prefix "$linux" >/dev/null
command=$linux/bin/hshtab
[ "$("$command" --version)" = "hshtab $(sed -n 's/^project(hshtab VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  fail "hshtab --version does not print the project's version"
pc_dir=$(dirname "$(find "$linux" -name hshtab.pc)")
for way in package package-static pkg-config pkg-config-static; do
  build=$scratch/native-$way
  PKG_CONFIG_PATH=$pc_dir configure_consumer "$build" -DCMAKE_PREFIX_PATH="$linux" -DHSHTAB_WAY=$way
  build_consumer "$build"
  expect_text "find by $way, run in the build tree" "$("$build/greet")"
  expect_text "find by $way, the C++17 program" "$("$build/greet_cxx")"
done
ldd "$scratch/native-package/greet" | grep -q "$linux/.*libhshtab.so.0" || fail "greet is not linked to the installed libhshtab.so.0"
! ldd "$scratch/native-package-static/greet" | grep -q libhshtab || fail "greet (static) needs libhshtab.so"
file "$scratch/native-pkg-config-static/greet" | grep -q "statically linked" || fail "pkg-config --static gave no static program"
pass "shared, static and pkg-config --static links"

step "the consumer's own install, and tables rebuilt from changed sources"
build=$scratch/native-package
cmake --install "$build" --prefix "$scratch/app" >/dev/null
# Installed, the program loses the build tree's run path to the scratch prefix's library.
expect_text "installed consumer" "$(LD_LIBRARY_PATH=$(dirname "$pc_dir") "$scratch/app/bin/greet")"
sed -i 's/^\$\$IDS_GREETING=.*/$$IDS_GREETING=Servus aus der Tabelle/' "$consumer/lang/strings.de.txt"
build_consumer "$build"
[ "$("$build/greet")" = "Servus aus der Tabelle" ] || fail "the table was not rebuilt after its source changed"
cp tests/consumer/lang/strings.de.txt "$consumer/lang/strings.de.txt"
build_consumer "$build"
expect_text "tables rebuilt after a change" "$("$build/greet")"

# A bucket over 1 MiB (one key 18 times, 60,000 bytes each) is an error at the entry that
# overflows it: the build fails and names the file and line.
big=$consumer/lang/strings.big.txt
for i in $(seq 18); do printf '$$IDS_BIG=%s\n' "$(head -c 60000 /dev/zero | tr '\0' x)"; done >"$big"
configure_consumer "$scratch/native-error" -DCMAKE_PREFIX_PATH="$linux" "-DHSHTAB_EXTRA_SOURCES=lang/strings.big.txt"
if cmake --build "$scratch/native-error" >"$scratch/error.log" 2>&1; then fail "a source error did not fail the build"; fi
grep -q "strings.big.txt:[0-9]*: error:" "$scratch/error.log" || { cat "$scratch/error.log"; fail "the failed build names no FILE:LINE"; }
[ ! -e "$scratch/native-error/lang/strings.big.hsh" ] || fail "a failed build left a table"
rm "$big"
pass "a source error fails the build at its line"

# Review against the base and PO sources: run where the command has these verbs.
check_help=$("$command" check --help)
if [[ $check_help == *--against* ]]; then
  configure_consumer "$scratch/native-base" -DCMAKE_PREFIX_PATH="$linux" -DHSHTAB_BASE=ON
  build_consumer "$scratch/native-base"
  expect_text "reviewed against BASE" "$("$scratch/native-base/greet")"
  sed -i '/IDS_FAREWELL/d' "$consumer/lang/strings.de.txt"
  if cmake --build "$scratch/native-base" >"$scratch/review.log" 2>&1; then fail "a review error did not fail the build"; fi
  grep -q "strings.de.txt[:0-9]*: error:" "$scratch/review.log" || { cat "$scratch/review.log"; fail "the review error names no FILE:LINE"; }
  cp tests/consumer/lang/strings.de.txt "$consumer/lang/strings.de.txt"
  pass "a review error fails the build"
else
  echo "   skipped: this hshtab has no 'check --against' yet"
fi
if "$command" po --help >/dev/null 2>&1; then
  cat >"$consumer/lang/strings.fr.po" <<'EOF'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: fr\n"

msgctxt "IDS_GREETING"
msgid "Hello from the table"
msgstr "Bonjour de la table"
EOF
  configure_consumer "$scratch/native-po" -DCMAKE_PREFIX_PATH="$linux" "-DHSHTAB_EXTRA_SOURCES=lang/strings.fr.po"
  build_consumer "$scratch/native-po"
  [ "$("$command" get "$scratch/native-po/lang/strings.fr.hsh" IDS_GREETING)" = "Bonjour de la table" ] ||
    fail "the PO source gave no table with its text"
  rm "$consumer/lang/strings.fr.po"
  pass "a PO source becomes a table"
else
  echo "   skipped: this hshtab has no 'po' verbs yet"
fi

step "Debian packages"
rm -rf build/linux/packages
(cd build/linux && cpack -G DEB >"$scratch/cpack-deb.log" 2>&1) || { cat "$scratch/cpack-deb.log"; fail "cpack -G DEB"; }
debs=(build/linux/packages/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "expected 3 packages, got: ${debs[*]}"
lintian --fail-on error "${debs[@]}" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "${debs[@]}" >/dev/null 2>&1 || fail "lintian reports errors"
pass "lintian: no errors"
apt-get install --simulate "${debs[@]/#/./}" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot install the packages"; }
pass "apt-get install resolves their dependencies"
debroot=$scratch/debroot
for deb in "${debs[@]}"; do dpkg -x "$deb" "$debroot"; done
[ -f "$debroot/usr/share/man/man1/hshtab.1.gz" ] && [ -f "$debroot/usr/share/doc/libhshtab0/copyright" ] ||
  fail "man page or copyright missing from the packages"
for way in package pkg-config; do
  build=$scratch/deb-$way
  PKG_CONFIG_PATH=$debroot/usr/lib/$(gcc -print-multiarch)/pkgconfig \
    configure_consumer "$build" -DCMAKE_PREFIX_PATH="$debroot/usr" -DHSHTAB_WAY=$way
  build_consumer "$build"
  expect_text "packages by $way" "$("$build/greet")"
done

step "Windows packages, under Wine"
for preset in windows-x64 windows-x86; do
  rm -rf "build/$preset/packages"
  (cd "build/$preset" && cpack -G ZIP >"$scratch/cpack-$preset.log" 2>&1) || { cat "$scratch/cpack-$preset.log"; fail "cpack -G ZIP ($preset)"; }
  zip=$(echo build/$preset/packages/hshtab-*-$preset.zip)
  [ -f "$zip" ] || fail "no .zip for $preset"
  cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | sort >"$scratch/$preset.contents"
  wanted="bin/hshtab.dll bin/hshtab.exe lib/libhshtab.dll.a lib/libhshtab_static.a include/hshtab.h
          lib/cmake/hshtab/hshtabConfig.cmake lib/cmake/hshtab/hshtabTargets.cmake lib/pkgconfig/hshtab.pc"
  [ "$preset" = windows-x86 ] && wanted="$wanted bin/libgcc_s_dw2-1.dll bin/libwinpthread-1.dll"
  for file in $wanted; do
    grep -qx "$file" "$scratch/$preset.contents" || fail "$zip lacks $file"
  done
  pass "$zip holds the DLL, libraries, header, command and CMake package"

  tree=$scratch/$preset
  mkdir -p "$tree" && (cd "$tree" && cmake -E tar xf "$source_dir/$zip")
  tree=$(echo "$tree"/hshtab-*)
  toolchain=$source_dir/cmake/toolchains/mingw-$([ "$preset" = windows-x64 ] && echo x86_64 || echo i686).cmake
  for way in package package-static; do
    build=$scratch/$preset-$way
    configure_consumer "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$tree" \
      -DHSHTAB_WAY=$way -DHSHTAB_COMMAND="$command"
    build_consumer "$build"
    expect_text "$preset by $way, under Wine" "$(WINEPATH="$tree/bin" wine "$build/greet.exe")"
  done
  # The Windows command makes the same bytes as the native one.
  WINEPATH="$tree/bin" wine "$tree/bin/hshtab.exe" build "$consumer/lang/strings.de.txt" "$scratch/$preset.hsh"
  cmp "$scratch/$preset.hsh" "$scratch/$preset-package/lang/strings.de.hsh" ||
    fail "hshtab.exe ($preset) and the native hshtab build different tables"
  pass "$preset: hshtab.exe builds the same table as the native command"
done

echo "test-packages: $passed passed, 0 failed"
