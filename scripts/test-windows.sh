#!/usr/bin/env bash
# Builds a Windows preset (windows-x64 or windows-x86) and runs its tests under Wine and
# Xvfb, in a Wine prefix of its own that is removed afterwards.
set -euo pipefail
preset=${1:?usage: test-windows.sh windows-x64|windows-x86}
cd "$(dirname "$0")/.."

export WINEPREFIX=$(mktemp -d /tmp/hshtab-wine.XXXXXX)
export WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# A new prefix boots once without a display; restarting the server afterwards makes the
# desktop process start again under Xvfb, where windows can be created. The build runs
# hshtab.exe in the prefix too (the examples' tables), so it waits for the server after it.
wineboot -i >/dev/null 2>&1
wineserver -w

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
  "ctest --preset '$preset'; status=\$?; wineserver -k 2>/dev/null; exit \$status"
