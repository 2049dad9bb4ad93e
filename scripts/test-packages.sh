#!/usr/bin/env bash
# The installed hshtab as another project meets it: tests/consumer, a program outside this
# tree, is configured against installed trees and packages, built (its tables through
# hshtab_add_tables) and run, finding a text:
#   - `cmake --install` of the linux preset into a scratch prefix, by find_package (shared and
#     static, by component) and by pkg-config (shared and --static, normalised paths, a moved
#     tree); the consumer's own install; tables rebuilt when a source changes; a source error
#     failing the build at its line; the translation target (template and merged PO file as
#     expected; a key the base lacks is named and fails it); docs/building.md's example project, its files and
#     commands taken from its own blocks; the SARIF logs against the multitool;
#   - the Debian packages (cpack -G DEB): lintian --pedantic without a warning, the symbols
#     file held against the library, unpacked into a scratch root and used by find_package and
#     pkg-config (as a sysroot); where this runs as root, installed by apt, used from /usr,
#     and removed, leaving nothing in dpkg's database;
#   - the .zip of each Windows preset: its contents, then the consumer cross-built with mingw
#     against it (its own toolchain file, the native command building the tables) and run
#     under Wine with no PATH to its DLLs; for x64 docs/building.md's cross build as it stands.
# Builds the three presets first where needed (scripts/test-all.sh has built them).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
scratch=$(mktemp -d /tmp/hshtab-packages.XXXXXX)
export WINEPREFIX=$scratch/wine WINEDEBUG=-all
installed_debs=""
remove_debs() { [ -z "$installed_debs" ] || apt-get remove -y -qq $installed_debs >/dev/null 2>&1 || true; }
trap 'remove_debs; wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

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

# readme_block KIND NAME: the fenced block of docs/building.md after the line
# `<!-- readme-KIND: NAME -->` (KIND example: a file of the example project; run: commands).
readme_block() {
  awk -v marker="<!-- readme-$1: $2 -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' docs/building.md
}
# readme_example DIR: the documented example project, written below DIR.
readme_example() {
  local file
  for file in $(sed -n 's/^<!-- readme-example: \(.*\) -->$/\1/p' docs/building.md); do
    mkdir -p "$1/$(dirname "$file")"
    readme_block example "$file" >"$1/$file"
  done
}
# readme_run NAME DIR FROM=TO...: runs the command block NAME of docs/building.md in DIR, each FROM of
# its text (a path of the example's, a sed pattern) replaced by TO; prints the last two lines
# of its output (the example program's).
readme_run() {
  local name=$1 dir=$2 commands pair log=$scratch/readme-$1.log; shift 2
  commands=$(readme_block run "$name")
  [ -n "$commands" ] || fail "docs/building.md has no command block '$name'"
  for pair in "$@"; do commands=$(printf '%s' "$commands" | sed "s|${pair%%=*}|${pair#*=}|g"); done
  (cd "$dir" && bash -euo pipefail -c "$commands") >"$log" 2>&1 ||
    { cat "$log"; fail "the documented '$name' commands failed"; }
  tail -n 2 "$log" | tr -d '\r'
}
readme_output=$'OK\nAbbrechen'  # what the documented example prints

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
scripts/validate-sarif.sh "$command" || fail "the SARIF logs of the installed command are not valid"
pass "the installed command's SARIF logs pass the SARIF multitool (or npm cannot install it)"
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

flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs hshtab)
[ "$flags" = "-I$linux/include -L$linux/lib/$(gcc -print-multiarch) -lhshtab " ] ||
  fail "pkg-config gives '$flags', not the prefix's own normalised paths"
# Moved after its install: the CMake package finds itself, pkg-config is told the new prefix.
moved=$scratch/moved
cp -a "$linux" "$moved"
for way in package pkg-config; do
  build=$scratch/moved-$way
  PKG_CONFIG_PATH=${pc_dir/#$linux/$moved} configure_consumer "$build" -DCMAKE_PREFIX_PATH="$moved" \
    -DHSHTAB_WAY=$way "-DPKG_CONFIG_ARGN=--define-variable=prefix=$moved"
  build_consumer "$build"
  ! grep -rq "$linux" "$build/build.ninja" || fail "the moved tree's $way build names the old prefix"
  expect_text "moved tree by $way" "$("$build/greet")"
done
rm -rf "$moved"

# A component the package does not have is named in the failure.
if cmake -S "$consumer" -B "$scratch/native-component" -G Ninja -DCMAKE_PREFIX_PATH="$linux" \
    -DHSHTAB_EXTRA_COMPONENTS=satic >"$scratch/native-component.log" 2>&1; then
  fail "an unknown component was found"
fi
grep -q "hshtab has no component named 'satic'" "$scratch/native-component.log" ||
  { cat "$scratch/native-component.log"; fail "the unknown component is not named"; }
pass "an unknown component is named in the failure"

# What the ABI keeps, the version file accepts: a program asking for an older 0.x configures
# against this one; one asking for a newer version than this does not.
mkdir -p "$scratch/asks"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(asks LANGUAGES C)\nfind_package(hshtab ${ASKED} REQUIRED)\n' \
  >"$scratch/asks/CMakeLists.txt"
for asked in 0.2 0.3 0.99; do
  if cmake -S "$scratch/asks" -B "$scratch/asks/build-$asked" -DASKED=$asked -DCMAKE_PREFIX_PATH="$linux" \
      >"$scratch/asks/$asked.log" 2>&1; then found=yes; else found=no; fi
  case $asked in 0.99) want=no ;; *) want=yes ;; esac
  [ "$found" = "$want" ] || { cat "$scratch/asks/$asked.log"; fail "find_package(hshtab $asked): found '$found', not '$want'"; }
done
pass "find_package(hshtab 0.2) configures against this 0.x; a newer version than it is refused"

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

# Review against the base, and a PO source (lang/strings.fr.po) made a table.
configure_consumer "$scratch/native-base" -DCMAKE_PREFIX_PATH="$linux" -DHSHTAB_BASE=ON
build_consumer "$scratch/native-base"
expect_text "reviewed against BASE" "$("$scratch/native-base/greet")"
[ "$("$command" get "$scratch/native-base/lang/strings.fr.hsh" IDS_GREETING)" = "Bonjour de la table" ] ||
  fail "the PO source gave no table with its text"
sed -i '/IDS_FAREWELL/d' "$consumer/lang/strings.de.txt"
if cmake --build "$scratch/native-base" >"$scratch/review.log" 2>&1; then fail "a review error did not fail the build"; fi
grep -q "strings.de.txt[:0-9]*: error:" "$scratch/review.log" || { cat "$scratch/review.log"; fail "the review error names no FILE:LINE"; }
cp tests/consumer/lang/strings.de.txt "$consumer/lang/strings.de.txt"
pass "a review error fails the build; a PO source becomes a table"

step "the translation target"
build=$scratch/native-package
[ ! -e "$consumer/lang/strings.pot" ] || fail "the default build ran the translation target"
cmake --build "$build" --target greet_translations >"$scratch/translations.log" 2>&1 ||
  { cat "$scratch/translations.log"; fail "greet_translations"; }
for file in strings.pot strings.fr.po; do
  diff -u "tests/consumer/expected/$file" "$consumer/lang/$file" || fail "lang/$file is not as expected"
done
msgfmt -c --check-format -o /dev/null "$consumer/lang/strings.fr.po" || fail "msgfmt -c rejects the merged PO file"
pass "the template and the merged PO file are as expected"
cp "$consumer/lang/strings.fr.po" "$scratch/merged.po"
sed -i 's/TEXT("IDS_GREETING");/TEXT("IDS_GREETING");\n    (void)TEXT("IDS_NEW");/' "$consumer/main.c"
if cmake --build "$build" --target update_translations >"$scratch/translations.log" 2>&1; then
  fail "a key the base lacks did not fail the translation target"
fi
grep -q "main.c:[0-9]*: error: key 'IDS_NEW' is not stored in" "$scratch/translations.log" ||
  { cat "$scratch/translations.log"; fail "the missing key is not named at FILE:LINE"; }
# The template and the merge stand on the base alone, so they are still made, and the same.
diff -u "tests/consumer/expected/strings.pot" "$consumer/lang/strings.pot" || fail "the template was not made past a missing key"
cmp -s "$scratch/merged.po" "$consumer/lang/strings.fr.po" || fail "the merge past a missing key changed the PO file"
cp tests/consumer/main.c "$consumer/main.c"
cp tests/consumer/lang/strings.fr.po "$consumer/lang/strings.fr.po"
rm "$consumer/lang/strings.pot"
pass "a key the base lacks is named at its FILE:LINE, the template and merge go on, and the target fails"

step "the documented example project"
readme=$scratch/readme
readme_example "$readme"
[ "$(readme_run linux "$readme" "/opt/hshtab=$linux")" = "$readme_output" ] ||
  fail "the documented example did not print what docs/building.md says"
pass "the documented example, built and run as docs/building.md shows"
readme_run translations "$readme" >/dev/null
grep -q 'msgctxt "IDS_CANCEL"' "$readme/app/lang/strings.pot" || fail "the documented translation target wrote no template"
msgfmt --check-format -o /dev/null "$readme/app/lang/strings.de.po" || fail "the documented merged PO file is rejected by msgfmt"
pass "the documented translation target"
[ "$(readme_run make "$readme" "/opt/hshtab=$linux")" = "$readme_output" ] ||
  fail "the documented Makefile build did not print what docs/building.md says"
pass "the documented Makefile build with pkg-config"

step "Debian packages"
rm -rf build/linux/packages
(cd build/linux && cpack -G DEB >"$scratch/cpack-deb.log" 2>&1) || { cat "$scratch/cpack-deb.log"; fail "cpack -G DEB"; }
debs=(build/linux/packages/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "expected 3 packages, got: ${debs[*]}"
# Every tag down to pedantic, and the hardening ones, which lintian shows only as information.
lintian --pedantic --display-info "${debs[@]}" 2>&1 | grep -v "running with root privileges" >"$scratch/lintian.log" || true
if grep -E '^(E|W|P): |hardening-' "$scratch/lintian.log"; then fail "lintian --pedantic reports the tags above"; fi
pass "lintian --pedantic: no error, warning or pedantic tag, no hardening tag"
for deb in "${debs[@]}"; do
  package=$(dpkg-deb --field "$deb" Package)
  case $package in hshtab) want=foreign ;; *) want=same ;; esac
  [ "$(dpkg-deb --field "$deb" Multi-Arch)" = "$want" ] || fail "$package is not Multi-Arch: $want"
  ! dpkg-deb --ctrl-tarfile "$deb" | tar t | grep -Eq '(pre|post)(inst|rm)$' || fail "$package has maintainer scripts"
done
pass "Multi-Arch fields; no maintainer scripts"
dpkg-deb --field build/linux/packages/hshtab_*.deb Recommends | grep -qw bash-completion ||
  fail "the command's package does not recommend bash-completion, which loads its completion"
pass "the command's package recommends bash-completion"
apt-get install --simulate "${debs[@]/#/./}" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot install the packages"; }
pass "apt-get install resolves their dependencies"
debroot=$scratch/debroot
for deb in "${debs[@]}"; do dpkg -x "$deb" "$debroot"; done
[ -f "$debroot/usr/share/man/man1/hshtab.1.gz" ] && [ -f "$debroot/usr/share/doc/libhshtab0/copyright" ] ||
  fail "man page or copyright missing from the packages"
# The symbols file names every export of the packaged library, and no other.
version=$(dpkg-deb --field build/linux/packages/libhshtab0_*.deb Version)
mkdir -p "$scratch/symbols/debian"
printf 'Source: hshtab\n\nPackage: libhshtab0\nArchitecture: any\n' >"$scratch/symbols/debian/control"
(cd "$scratch/symbols" && dpkg-gensymbols -plibhshtab0 -v"$version" -c4 -O/dev/null \
  -I"$source_dir/cmake/debian/symbols" -e"$(echo "$debroot"/usr/lib/*/libhshtab.so.0)") ||
  fail "cmake/debian/symbols does not match the exports of libhshtab.so.0"
pass "the symbols file matches the library (dpkg-gensymbols -c4)"
multiarch=$(gcc -print-multiarch)
for way in package pkg-config; do
  build=$scratch/deb-$way
  PKG_CONFIG_PATH=$debroot/usr/lib/$multiarch/pkgconfig PKG_CONFIG_SYSROOT_DIR=$debroot \
    configure_consumer "$build" -DCMAKE_PREFIX_PATH="$debroot/usr" -DHSHTAB_WAY=$way
  build_consumer "$build"
  expect_text "packages unpacked into a scratch root, by $way" "$("$build/greet")"
done

# Installed for real, where this runs as root and no hshtab package is installed already.
if [ "$(id -u)" != 0 ]; then
  echo "   skipped: installing the packages needs root"
elif dpkg-query -W -f='${db:Status-Abbrev}\n' libhshtab0 libhshtab-dev hshtab 2>/dev/null | grep -q .; then
  echo "   skipped: a hshtab package is installed on this machine already"
else
  installed_debs="libhshtab0 libhshtab-dev hshtab"
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "${debs[@]/#/./}" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; fail "apt-get install of the packages"; }
  [ "$(pkg-config --cflags --libs hshtab)" = "-lhshtab " ] ||
    fail "pkg-config gives '$(pkg-config --cflags --libs hshtab)' for the system install, not only -lhshtab"
  for way in package pkg-config; do
    build=$scratch/system-$way
    configure_consumer "$build" -DHSHTAB_WAY=$way
    build_consumer "$build"
    expect_text "installed packages by $way" "$("$build/greet")"
  done
  apt-get remove -y -qq -o DPkg::Lock::Timeout=300 $installed_debs >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; fail "apt-get remove of the packages"; }
  installed_debs=""
  left=$(dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' libhshtab0 libhshtab-dev hshtab 2>/dev/null || true)
  [ -z "$left" ] || fail "dpkg still lists the removed packages: $left"
  pass "apt-get remove leaves nothing in dpkg's database"
fi

step "Windows packages, under Wine"
for preset in windows-x64 windows-x86; do
  rm -rf "build/$preset/packages"
  (cd "build/$preset" && cpack -G ZIP >"$scratch/cpack-$preset.log" 2>&1) || { cat "$scratch/cpack-$preset.log"; fail "cpack -G ZIP ($preset)"; }
  zip=$(echo build/$preset/packages/hshtab-*-$preset.zip)
  [ -f "$zip" ] || fail "no .zip for $preset"
  cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | sort >"$scratch/$preset.contents"
  arch=$([ "$preset" = windows-x64 ] && echo x86_64 || echo i686)
  wanted="bin/hshtab.dll bin/hshtab.exe lib/libhshtab.dll.a lib/libhshtab_static.a include/hshtab.h
          lib/cmake/hshtab/hshtabConfig.cmake lib/cmake/hshtab/hshtabTargets.cmake lib/pkgconfig/hshtab.pc
          lib/cmake/hshtab/HshtabRuntimeDlls.cmake lib/cmake/hshtab/mingw-$arch.cmake"
  [ "$preset" = windows-x86 ] && wanted="$wanted bin/libgcc_s_dw2-1.dll bin/libwinpthread-1.dll"
  for file in $wanted; do
    grep -qx "$file" "$scratch/$preset.contents" || fail "$zip lacks $file"
  done
  pass "$zip holds the DLL, libraries, header, command, CMake package and toolchain file"

  tree=$scratch/$preset
  mkdir -p "$tree" && (cd "$tree" && cmake -E tar xf "$source_dir/$zip")
  tree=$(echo "$tree"/hshtab-*)
  # The program finds its DLLs beside it, as it would on Windows: no WINEPATH.
  for way in package package-static; do
    build=$scratch/$preset-$way
    configure_consumer "$build" -DCMAKE_TOOLCHAIN_FILE="$tree/lib/cmake/hshtab/mingw-$arch.cmake" \
      -DCMAKE_PREFIX_PATH="$tree" -DHSHTAB_WAY=$way -DHSHTAB_COMMAND="$command"
    build_consumer "$build"
    expect_text "$preset by $way, under Wine" "$(cd "$build" && wine greet.exe)"
  done
  # The Windows command makes the same bytes as the native one.
  WINEPATH="$tree/bin" wine "$tree/bin/hshtab.exe" build "$consumer/lang/strings.de.txt" "$scratch/$preset.hsh"
  cmp "$scratch/$preset.hsh" "$scratch/$preset-package/lang/strings.de.hsh" ||
    fail "hshtab.exe ($preset) and the native hshtab build different tables"
  pass "$preset: hshtab.exe builds the same table as the native command"
done

step "the documented cross build, under Wine"
# Its C++ program needs hshtab.dll and the toolchain's three runtime DLLs beside it.
tree=$(echo "$scratch"/windows-x64/hshtab-*)
[ "$(readme_run windows "$readme" "/opt/hshtab-[0-9.]*-windows-x64=$tree" "/opt/hshtab=$linux")" = "$readme_output" ] ||
  fail "the documented cross-built example did not print what docs/building.md says"
for dll in hshtab.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$readme/app/build-win/$dll" ] || fail "$dll is not beside the documented app.exe"
done
pass "the documented cross build runs under Wine as docs/building.md shows"

echo "test-packages: $passed passed, 0 failed"
