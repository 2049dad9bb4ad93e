#!/usr/bin/env bash
# Holds hshtab-preview's pictures against screenshots of the same dialogs shown for real, under
# the same Wine and X server (run it under Xvfb, as scripts/test-windows.sh runs the tests):
#     compare_with_screen.sh EMULATOR PREVIEW SHOW WRITER SOURCE OUT MODULE:DIALOG...
# PREVIEW is hshtab-preview.exe, SHOW show_dialog.exe, WRITER write_test_table.exe, SOURCE the
# text source of the table both translate the dialogs with. MODULE "-" stands for the dialogs
# of SHOW itself, "-=FILE" for the same dialogs shown from SHOW and previewed from FILE (a RES
# file of them). For each dialog SHOW shows it at (20, 20), `xwd -root` takes the screen, and
# ImageMagick's `compare -metric AE` counts the pixels of the window that differ from the
# preview's picture: at most 1 % may (a text caret that happens to be on). The counts are
# printed, and the pictures of a failed comparison are left in OUT. With SHOW_FACE set, SHOW
# shows the dialogs as a Unicode program with that face for "MS Shell Dlg" (show_dialog.cpp).
set -euo pipefail
if (($# < 7)); then
  echo "usage: compare_with_screen.sh EMULATOR PREVIEW SHOW WRITER SOURCE OUT MODULE:DIALOG..." >&2
  exit 2
fi
emulator=$1 preview=$2 show=$3 writer=$4 source=$5 out=$6
shift 6
for tool in xwd convert compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "no X display: run this under xvfb-run" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
table=$out/table.hsh
"$emulator" "$writer" "$source" "$table"
# Without a window manager Wine draws a window's frame only when it manages it itself.
"$emulator" reg add 'HKCU\Software\Wine\AppDefaults\show_dialog.exe\X11 Driver' /v Managed /d N /f >/dev/null

# Shows MODULE's DIALOG and takes the screen; prints "X Y WIDTH HEIGHT" of its window.
screenshot() {
  local module=$1 dialog=$2 shot=$3
  rm -f "$out/ready" "$out/done"
  "$emulator" "$show" "$module" "$dialog" "$table" "$out/ready" "$out/done" ${SHOW_FACE:+"$SHOW_FACE"} &
  local shown=$!
  for _ in $(seq 300); do
    [ -s "$out/ready" ] && break
    kill -0 "$shown" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$out/ready" ]; then
    wait "$shown" || true
    echo "show_dialog did not show dialog $dialog of $module" >&2
    return 1
  fi
  xwd -root -silent -out "$shot"
  touch "$out/done"
  wait "$shown"
  tr -d '\r' < "$out/ready"
}

failed=0
declare -A previewed
for case in "$@"; do
  module=${case%:*} dialog=${case##*:}
  shown_module=$module previewed_module=$module
  [ "$module" = - ] && shown_module=- previewed_module=$show
  [ "${module:0:2}" = -= ] && shown_module=- previewed_module=${module:2}
  pictures=$out/$(basename "$previewed_module")
  if [ -z "${previewed[$pictures]:-}" ]; then
    # Findings (texts that are no keys of the table) do not matter here, only the pictures.
    # Wine's modules hold their dialogs in many languages; the one shown for real is the one
    # the run's language, US English, picks.
    language=()
    [ "$module" = - ] || [ "${module:0:2}" = -= ] || language=(--language 0x0409)
    "$emulator" "$preview" "${language[@]}" --out "$pictures" "$previewed_module" "$table" >/dev/null 2>&1 || true
    previewed[$pictures]=1
  fi
  picture=$pictures/$dialog.table.png
  name=$(basename "$previewed_module")-$dialog
  if [ ! -f "$picture" ]; then
    echo "$name: the preview made no picture" >&2
    failed=1
    continue
  fi
  read -r x y width height < <(screenshot "$shown_module" "$dialog" "$out/$name.xwd") || { failed=1; continue; }
  convert "xwd:$out/$name.xwd" -crop "${width}x${height}+${x}+${y}" +repage "$out/$name.screen.png"
  rm -f "$out/$name.xwd"
  size=$(identify -format %wx%h "$picture")
  if [ "$size" != "${width}x${height}" ]; then
    echo "$name: the picture is $size, the window on the screen ${width}x${height}" >&2
    failed=1
    continue
  fi
  differing=$(compare -metric AE "$out/$name.screen.png" "$picture" "$out/$name.diff.png" 2>&1 || true)
  total=$((width * height))
  echo "$name: $differing of $total pixels differ from the screen"
  if ! [[ $differing =~ ^[0-9]+$ ]] || ((differing * 100 > total)); then
    echo "$name: more than 1 % of the pixels differ; see $out/$name.*.png" >&2
    failed=1
  else
    rm -f "$out/$name.diff.png"
  fi
done
exit $failed
