#!/bin/bash
# The bash completion of hshtab, called as bash calls it (COMP_WORDS and COMP_CWORD set,
# then COMPREPLY read), with unset variables refused as a careful shell setup refuses them: verbs, subverbs, options, their values, and files of each verb's kind.
# Usage: check_completion.sh COMPLETION SCRATCH_FOLDER
set -u
completion=$1
work=$2
rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch a.txt b.hsh c.po d.rc e.cpp f.pot g.json
source "$completion" || exit 1
failures=0

# expect "EXPECTED REPLIES" WORD...: the words of the command line, the last one being
# completed; the replies sorted and joined by spaces.
expect() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _hshtab
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
    if [[ $got != "$expected" ]]; then
        echo "hshtab ${COMP_WORDS[*]:1}|: expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

expect "--help --version build check dump extract get help lang po pseudo stats" hshtab ""
expect "check" hshtab ch
expect "--against" hshtab check --ag
expect "--untranslated" hshtab check a.txt --strict --u
expect "--sarif-output --strict" hshtab check --s
expect "a.txt b.hsh sub" hshtab check --against ""
expect "a.txt b.hsh sub" hshtab build ""
expect "a.txt b.hsh sub" hshtab build a.txt ""
expect "b.hsh sub" hshtab get ""
expect "d.rc e.cpp sub" hshtab extract ""
expect "d.rc e.cpp sub" hshtab extract --keyword TR:1 ""
expect "" hshtab extract --keyword ""
expect "--keyword" hshtab extract --k
expect "" hshtab extract -k ""
expect "g.json sub" hshtab extract --sarif-output ""
expect "always auto never" hshtab check --color = ""
expect "always" hshtab check --color = al
expect "always auto never" hshtab dump --color ""
expect "sarif text" hshtab po import --diagnostics-format = ""
expect "--help export import template" hshtab po ""
expect "import" hshtab po im
expect "a.txt c.po sub" hshtab po import ""
expect "a.txt b.hsh c.po sub" hshtab po export ""
expect "a.txt b.hsh f.pot sub" hshtab po template ""
expect "base omit" hshtab po import --untranslated ""
expect "--use-fuzzy" hshtab po import --use
expect "--base-codepage" hshtab po template --b
expect "build check dump extract findings get lang po pseudo stats" hshtab help ""
expect "export import template" hshtab help po ""
expect "" hshtab get --frob
expect "" hshtab frob ""
expect "b.hsh sub" hshtab dump -- ""
expect "" hshtab dump -- --h

exit $((failures > 0))
