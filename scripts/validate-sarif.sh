#!/usr/bin/env bash
# The SARIF logs of every verb that writes them, validated by the SARIF multitool of the npm
# registry (@microsoft/sarif-multitool): no error and no warning. Fixtures give each kind of
# location: a line, a table's whole file, a file that cannot be read, a failure of the command.
#   scripts/validate-sarif.sh HSHTAB
# Exits 0 with a message and validates nothing where npm cannot install the multitool.
set -euo pipefail
command=$1
work=$(mktemp -d /tmp/hshtab-sarif.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! timeout 300 npm install --silent --no-audit --no-fund --prefix "$work/npm" @microsoft/sarif-multitool \
    >npm.log 2>&1; then
  echo "validate-sarif: skipped: npm cannot install @microsoft/sarif-multitool here ($(tail -1 npm.log))"
  exit 0
fi
# npm may leave the package's install script (a chmod) unrun.
find npm/node_modules -name Sarif.Multitool -type f -exec chmod u+x {} +
multitool=npm/node_modules/.bin/sarif-multitool

printf '$$IDS_OK=OK\n$$IDS_OK=again\n$$X=short\n$$IDS_SAVE=Save %%d files\n' >en.txt
printf '$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=OK\n$$IDS_SAVE=Ulozit %%s\n$$IDS_OLD=x\n' >cz.txt
printf 'getString(set, "IDS_OK");\ngetString(set, "IDS_GONE");\n"unterminated\n' >main.cpp
printf 'not a table at all' >bad.hsh
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: cs\\n"\n\nmsgctxt "IDS_A"\nmsgid "A %%d"\nmsgstr "$$ %%s"\n' >cs.po
run() {  # run NAME ARGS...: the log of one run, whatever its exit status
  "$command" "$@" --sarif-output "$1.sarif" >/dev/null 2>&1 || true
  [ -s "$1.sarif" ] || { echo "validate-sarif: FAILED: hshtab $* wrote no log" >&2; exit 1; }
  logs+=("$1.sarif")
}
logs=()
run check en.txt
run check bad.hsh
run check --against en.txt cz.txt absent.txt --untranslated
run extract --base en.txt main.cpp --unused
run po import cs.po out.txt

"$multitool" validate "${logs[@]}" --output result.sarif >validate.log 2>&1 ||
  { cat validate.log; echo "validate-sarif: FAILED: the multitool did not run" >&2; exit 1; }
if grep -E ": (error|warning) " validate.log; then
  echo "validate-sarif: FAILED: the multitool finds the errors and warnings above" >&2
  exit 1
fi
echo "validate-sarif: ${#logs[@]} logs valid, no error and no warning"
