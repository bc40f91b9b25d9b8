#!/usr/bin/env bash
# Checks the bash completion of s12conv as bash-completion loads it from an installed tree:
# the file in DATA_DIR/bash-completion/completions/s12conv, found by bash-completion's loader,
# registers a completion for s12conv, and completes the options, the types, .s12 files of a
# folder as the source (every source of --diff, --totals and --statement) and any file as the
# destination (of -o too). Every option and type is completed that the installed s12conv's help
# names (DATA_DIR/../bin/s12conv), no other.
#   completion_test.sh DATA_DIR        (DATA_DIR: the installed share/ folder)
set -euo pipefail

data_dir=$(realpath "$1")
[[ -f "$data_dir/bash-completion/completions/s12conv" ]] || {
    echo "completion_test: $data_dir/bash-completion/completions/s12conv is missing" >&2
    exit 1
}
loader=/usr/share/bash-completion/bash_completion
[[ -f "$loader" ]] || {
    echo "completion_test: $loader is missing (package bash-completion)" >&2
    exit 1
}

s12conv=$data_dir/../bin/s12conv
[[ -x "$s12conv" ]] || {
    echo "completion_test: $s12conv is missing" >&2
    exit 1
}
help=$("$s12conv" --help)
# The options of the help's option lines ("  -q, --quiet ...", "  --each ...") and "--"; the
# types of its usage lines ("s12conv [--quiet] [FORM] 800 SOURCE [DEST]"), ";" between.
all_options=$({
    echo --
    grep -oE '^  (-[a-zA-Z], )?--[a-z-]+' <<<"$help" | tr -d ' ' | tr ',' '\n'
} | LC_ALL=C sort -u | paste -sd ';')
all_types=$(sed -nE 's/.*s12conv \[--quiet\] \[FORM\] ([0-9]+) .*/\1/p' <<<"$help" |
    LC_ALL=C sort -u | paste -sd ';')
[[ $all_options == *--csv* && $all_types == *800* ]] || {
    echo "completion_test: no options or types read from s12conv --help: $help" >&2
    exit 1
}
types_beginning() { tr ';' '\n' <<<"$all_types" | grep "^$1" | paste -sd ';'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/files/folder"
touch "$work/files/"{calls.s12,METERS.S12,notes.txt,-dash.s12,"with space.s12"}

# Each case: the command line up to the cursor, and the words completed (sorted, ";" between).
cases=(
    "s12conv --ta|--table;--target-directory"
    "s12conv --tab|--table"
    "s12conv --q|--quiet"
    "s12conv -|$all_options"
    "s12conv --d|--dates;--db;--diff"
    "s12conv --h|--help;--html"
    "s12conv --st|--statement"
    "s12conv 800 --statement 37004815 calls.s12 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv --number |"
    "s12conv --db |-dash.s12;METERS.S12;calls.s12;folder;notes.txt;with space.s12"
    "s12conv 800 --db notes.txt calls.s12 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv --an|--any-type"
    "s12conv --up|--update"
    "s12conv --to|--totals"
    "s12conv 803 --diff calls.s12 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv 800 --totals calls.s12 METERS.S12 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv 803 --diff calls.s12 METERS.S12 -o |-dash.s12;METERS.S12;calls.s12;folder;notes.txt;with space.s12"
    "s12conv 800 --totals calls.s12 --output=n|notes.txt"
    "s12conv --cs|--csv"
    "s12conv --encoding |CP866;UTF-8"
    "s12conv --encoding=U|UTF-8"
    "s12conv --xl|--xlsx"
    "s12conv -t |folder"
    "s12conv --target-directory=|folder"
    "s12conv -j |"
    "s12conv --jobs=|"
    "s12conv 800 -t folder calls.s12 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv 800 --each calls.s12 M|METERS.S12"
    "s12conv |$all_types"
    "s12conv 80|$(types_beginning 80)"
    "s12conv 800 |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv 800 c|calls.s12"
    "s12conv -q 803 --table |-dash.s12;METERS.S12;calls.s12;folder;with space.s12"
    "s12conv 803 calls.s12 |-dash.s12;METERS.S12;calls.s12;folder;notes.txt;with space.s12"
    "s12conv 800 calls.s12 out.txt |"
    "s12conv 800 -- -|-dash.s12"
    "s12conv -- 8|$(types_beginning 8)"
)

# In a bash of its own, without the user's settings, in the folder of sample files.
cd "$work/files"
HOME=$work/home XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$data_dir \
    bash --norc --noprofile -s "$loader" "${cases[@]}" <<'EOF'
set -u
loader=$1
shift
source "$loader"
__load_completion s12conv || {
    echo "completion_test: bash-completion found no completion file for s12conv" >&2
    exit 1
}
registered=$(complete -p s12conv) || exit 1
echo "completion_test: $registered"
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registered")
[[ -n $function ]] || { echo "completion_test: no function: $registered" >&2; exit 1; }

failed=0
for case in "$@"; do
    line=${case%%|*} expected=${case#*|}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
    COMPREPLY=()
    "$function" s12conv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ';')
    if [[ "$got" != "$expected" ]]; then
        echo "completion_test: '$line': completed '$got', expected '$expected'" >&2
        failed=1
    fi
done
((failed == 0)) && echo "completion_test: $# command lines completed as expected"
exit $failed
EOF
