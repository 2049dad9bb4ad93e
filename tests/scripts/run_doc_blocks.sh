#!/usr/bin/env bash
# Runs the blocks of a document as a reader would, in a scratch folder holding a copy of
# examples/: each file block marked `<!-- tour-file: NAME -->` is written as NAME (C and C++
# are compiled against the tree's headers and library, and run), and each shell block marked
# `<!-- tour -->` runs with the command on the PATH. A block that fails fails the test, with
# what it printed.
#
#   run_doc_blocks.sh DOCUMENT BIN_DIR SOURCE_DIR LIBRARY CC CXX [FLAGS]
# FLAGS are the build's own compiler flags (a sanitizer's, which the library was built with).
set -euo pipefail
document=$1 bin=$2 source=$3 library=$4 cc=$5 cxx=$6 flags=${7:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$source/examples" "$scratch/examples"
export PATH="$bin:$PATH"
export XDG_CONFIG_HOME="$scratch/config"   # no language settings of the user's
# The programs run as for a Czech user, as the README says (gettext's order: LANGUAGE, then
# the first of LC_ALL, LC_MESSAGES, LANG).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=cs_CZ.UTF-8
cd "$scratch"

fail() { echo "$document: $*" >&2; exit 1; }

# block N: the lines of the N-th fenced block after a marker line, and its marker.
blocks=$(awk '
  /^<!-- tour(-file: [^ ]+)? -->$/ { marker = $0; next }
  marker != "" && /^```/ && !inside { inside = 1; count++; print "@@" count " " marker; next }
  inside && /^```$/ { inside = 0; marker = ""; next }
  inside { print }' "$source/$document")
[ -n "$blocks" ] || fail "holds no marked block"

run_block() {  # run_block MARKER TEXT
  local marker=$1 text=$2 name
  case $marker in
    "<!-- tour -->")
      bash -euo pipefail -c "$text" >"$scratch/out" 2>&1 || { cat "$scratch/out" >&2; fail "a shell block failed:
$text"; } ;;
    *)
      name=${marker#<!-- tour-file: }; name=${name% -->}
      printf '%s\n' "$text" >"$name"
      case $name in
        *.c) "$cc" $flags -std=c11 -Wall -Wextra -Werror -I"$source/include" "$name" "$library" -Wl,-rpath,"$(dirname "$library")" -o "${name%.c}" ;;
        *.cpp) "$cxx" $flags -std=c++17 -Wall -Wextra -Werror -I"$source/include" "$name" "$library" -Wl,-rpath,"$(dirname "$library")" -o "${name%.cpp}" ;;
      esac
      case $name in
        *.c|*.cpp) "./${name%.*}" >"$scratch/out" 2>&1 || { cat "$scratch/out" >&2; fail "$name failed"; }
                   echo "--- $name printed:"; cat "$scratch/out" ;;
      esac ;;
  esac
}

marker="" text="" ran=0
while IFS= read -r line; do
  if [[ $line == @@* ]]; then
    [ -n "$marker" ] && { run_block "$marker" "$text"; ran=$((ran + 1)); }
    marker=${line#@@* }; text=""
  else
    text+="${text:+$'\n'}$line"
  fi
done <<<"$blocks"
[ -n "$marker" ] && { run_block "$marker" "$text"; ran=$((ran + 1)); }
echo "$document: $ran blocks ran"
