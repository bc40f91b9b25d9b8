#!/usr/bin/env bash
# Checks the desktop entries with desktop-file-validate and by starting them as a file manager
# does (gio launch, with and without a file), the MIME type of the charging files with
# update-mime-database, and the man pages (the English ones and their translations) with man
# --warnings and lexgrog.
#   desktop_man_test.sh SOURCE_DIR MAN_DIR [WINDOW_PROGRAM...]
set -euo pipefail

source_dir=$1 man_dir=$2
shift 2
windows=("$@")

failed=0
fail() {
    echo "desktop_man_test: $*" >&2
    failed=1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The MIME type of the charging files: shared-mime-info takes its description, and *.s12 (in
# any case) is of that type.
mime_type=application/x-s12-charging
if [[ ${#windows[@]} -gt 0 ]]; then
    mkdir -p "$work/mime/packages"
    cp "$source_dir/packaging/s12-charging.xml" "$work/mime/packages/orvane.xml"
    report=$(XDG_DATA_HOME=$work XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1) ||
        fail "update-mime-database: $report"
    [[ -z "$report" ]] || fail "update-mime-database: $report"
    grep -qx "50:$mime_type:\*\.s12" "$work/mime/globs2" ||
        fail "the MIME description gives *.s12 no type $mime_type: $(cat "$work/mime/globs2")"
fi

# A stand-in for the window programs, which writes the arguments it was given into $ARGUMENTS,
# each in brackets.
mkdir -p "$work/bin"
for program in "${windows[@]}"; do
    printf '#!/bin/sh\nfor a; do printf "[%%s]" "$a"; done >"$ARGUMENTS"\n' >"$work/bin/$program"
    chmod +x "$work/bin/$program"
done
# launched ENTRY FILE...: the arguments that GLib's launcher (as a file manager starts an entry)
# gives the program of ENTRY for FILE....
launched() {
    local entry=$1
    shift
    rm -f "$work/arguments"
    ARGUMENTS=$work/arguments PATH=$work/bin:$PATH gio launch "$entry" "$@" >/dev/null 2>&1 ||
        return 1
    local _
    for _ in $(seq 100); do
        [[ -f "$work/arguments" ]] && break
        sleep 0.1
    done
    cat "$work/arguments" 2>/dev/null
}
touch "$work/March calls.s12"

for program in "${windows[@]}"; do
    entry=$source_dir/apps/$program/$program.desktop
    # Hints and warnings count too: the validator prints nothing for a clean entry.
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$entry: rejected"
    [[ -z "$report" ]] || fail "$report"
    grep -qx "Icon=$program" "$entry" || fail "$entry: Icon is not the installed '$program'"
    grep -qx "MimeType=$mime_type;" "$entry" || fail "$entry: MimeType is not $mime_type"
    # Opened with a file: the file, and a destination without a folder, which the window takes
    # for the derived destination (never the default one beside the installed program). From
    # the menu: no argument.
    got=$(launched "$entry" "$work/March calls.s12") || fail "$entry: gio launch with a file failed"
    [[ $got == "[$work/March calls.s12][.txt]" ]] || fail "$entry: opened with a file, started with $got"
    got=$(launched "$entry") || fail "$entry: gio launch without a file failed"
    [[ -z $got ]] || fail "$entry: started from the menu with $got"
done

# check_page PAGE PROGRAM NAME_HEADING: the page renders without a warning, has its name
# section, and lexgrog (which makes the whatis entries) reads that section as PROGRAM's.
check_page() {
    local page=$1 program=$2 heading=$3
    [[ -f "$page" ]] || {
        fail "$page: missing"
        return
    }
    grep -q '@[A-Z_]*@' "$page" && fail "$page: an unfilled @VARIABLE@"
    # The pages name the Russian menu items and messages: read in a UTF-8 locale.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    grep -q "^$heading" <<<"$text" && grep -q "^ *$program " <<<"$text" ||
        fail "$page: no $heading section for $program"
    whatis=$(LC_ALL=C.UTF-8 lexgrog "$page" 2>&1) && [[ $whatis == "$page: \"$program - "* ]] ||
        fail "$page: lexgrog read no whatis entry of $program: $whatis"
}
for program in s12conv "${windows[@]}"; do
    check_page "$man_dir/$program.1" "$program" NAME
done
# The pages in other languages, each with the name section's heading of its language.
declare -A name_heading=([ru]=ИМЯ)
translated=0
for page in "$man_dir"/*/man1/*.1; do
    [[ -e $page ]] || continue
    language=$(basename "$(dirname "$(dirname "$page")")")
    [[ -n ${name_heading[$language]:-} ]] || {
        fail "$page: no name heading known for the language $language"
        continue
    }
    check_page "$page" "$(basename "$page" .1)" "${name_heading[$language]}"
    translated=$((translated + 1))
done
[[ $translated -gt 0 ]] || fail "no translated man page in $man_dir"
exit $failed
