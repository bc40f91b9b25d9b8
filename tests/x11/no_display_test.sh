#!/usr/bin/env bash
# A window program where no display can be opened says so in one line on standard error,
# names s12conv, prints nothing else and exits with 1.
#   no_display_test.sh PROGRAM...
set -euo pipefail
status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for program in "$@"; do
    name=$(basename "$program")
    # What the environment says about displays | the case
    for setting in "|no display at all" "DISPLAY=:3917|a display that does not answer" \
        "QT_QPA_PLATFORM=xcb|no display, the X11 platform asked for"; do
        variable=${setting%%|*}
        what=${setting#*|}
        code=0
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${variable:+"$variable"} \
            XDG_RUNTIME_DIR="$scratch" timeout 20 "$program" in.s12 out.txt \
            >"$scratch/out" 2>"$scratch/err" </dev/null || code=$?
        expected="$name: cannot open a display: this program needs a graphical display; s12conv converts without one"
        if [[ $code -ne 1 ]]; then
            echo "FAILED: $name, $what: exit status $code, not 1"
            status=1
        elif [[ -s "$scratch/out" || "$(cat "$scratch/err")" != "$expected" ]]; then
            echo "FAILED: $name, $what: it printed:"
            cat "$scratch/out" "$scratch/err"
            status=1
        else
            echo "ok: $name, $what"
        fi
    done
done
exit $status
