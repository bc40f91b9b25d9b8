#!/usr/bin/env bash
# Checks the desktop entries with desktop-file-validate and the man pages with man --warnings.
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

for program in "${windows[@]}"; do
    entry=$source_dir/apps/$program/$program.desktop
    # Hints and warnings count too: the validator prints nothing for a clean entry.
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$entry: rejected"
    [[ -z "$report" ]] || fail "$report"
    # No file argument: a single argument would send the output beside the installed program.
    grep -qx "Exec=$program" "$entry" || fail "$entry: Exec is not the bare '$program'"
    grep -qx "Icon=$program" "$entry" || fail "$entry: Icon is not the installed '$program'"
done

for program in s12conv "${windows[@]}"; do
    page=$man_dir/$program.1
    [[ -f "$page" ]] || {
        fail "$page: missing"
        continue
    }
    grep -q '@[A-Z_]*@' "$page" && fail "$page: an unfilled @VARIABLE@"
    # The pages name the Russian menu items and messages: read in a UTF-8 locale.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    grep -q "^NAME" <<<"$text" && grep -q "^ *$program " <<<"$text" ||
        fail "$page: no NAME section for $program"
done
exit $failed
