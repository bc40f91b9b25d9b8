#!/usr/bin/env bash
# One argument, as a file dropped on the program's icon passes it, to a window
# program under openbox on Xvfb: installed in a folder its user may not write, the program
# converts into the source's name with .txt, beside it, and ends with 0; a copy in a folder its
# user may write converts into 800.TXT there, as before. No message but the success. As root
# (who may write every folder) the program runs as the user nobody.
#   one_argument_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
bin=$(cd "$2" && pwd)
end_test() { chmod -R u+w "$scratch" 2>/dev/null || true; }
begin_window_test
export QT_QPA_PLATFORM=xcb
title="Orvane 800.S12"

# The user who runs the program, and the folders: the program installed in a folder of mode
# 0555, a copy in a folder of the user's own, the user's data.
as_user=()
chmod 0755 "$scratch"
mkdir -p "$scratch/installed" "$scratch/portable" "$scratch/data" "$scratch/runtime"
cp "$bin/orvane800" "$scratch/installed/"
cp "$bin/orvane800" "$scratch/portable/"
chmod 0555 "$scratch/installed"
if [[ $(id -u) -eq 0 ]]; then
    chown 65534:65534 "$scratch/portable" "$scratch/data" "$scratch/runtime"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
chmod 0700 "$scratch/runtime"
printf '\377%.0s' $(seq 4096) >"$scratch/data/A0001.s12"
chmod 0644 "$scratch/data/A0001.s12"
"$bin/s12conv" --quiet 800 "$scratch/data/A0001.s12" "$scratch/expected.txt"

# one_argument FOLDER WHAT: the program of FOLDER started with the source alone, from the data
# folder, its success message answered; checks that it ended with 0.
one_argument() {
    (cd "$scratch/data" && HOME=$scratch/runtime XDG_RUNTIME_DIR=$scratch/runtime \
        exec "${as_user[@]}" "$scratch/$1/orvane800" A0001.s12) &
    pid=$!
    if wait_until 20 box_shown "$title"; then
        dismiss_box "$title" || check "Return dismissed the message ($2)" false
    else
        check "a message came ($2)" false
    fi
    # After a success the window closes; after an early failure it would stay open.
    await_end "$pid" 20
    pid=
    check "$2: the program ends with 0 ($status)" test "$status" = 0
}

one_argument installed "installed in a folder its user may not write"
check "the output is beside the source, A0001.txt" cmp -s "$scratch/data/A0001.txt" "$scratch/expected.txt"
check "nothing in the program's folder" test ! -e "$scratch/installed/800.TXT"

one_argument portable "a copy in a folder its user may write"
check "the output is 800.TXT beside the program" cmp -s "$scratch/portable/800.TXT" "$scratch/expected.txt"

((failures == 0)) || exit 1
