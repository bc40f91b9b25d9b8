#!/usr/bin/env bash
# A name that is not UTF-8, edited in the real window under openbox on Xvfb: orvane800 started
# with a missing source x\377.s12 and a destination in a missing folder shows the destination
# derived from the source; the source made, the destination's field edited by keys (End, "2")
# and Старт clicked, the file made is x\377.txt2, byte for byte, and no x<U+FFFD>.txt2.
#   edited_name_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
bin=$(cd "$2" && pwd)
begin_window_test
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
title="Orvane 800.S12"

name=$'x\xff'
(cd "$scratch" && exec "$bin/orvane800" "$name.s12" /nonexist/y.txt) &
pid=$!
if wait_until 20 box_shown "$title"; then  # "Имя файла источника указано неправильно"
    main=$(window_of_type "$title" NORMAL)
    printf '\377%.0s' $(seq 4096) >"$scratch/$name.s12"
    dismiss_box "$title" || check "Return dismissed the source message" false
    # Tab from the start button to the source field, on to the destination's; End, "2"; a
    # click on Старт.
    xdotool windowactivate --sync "$main" key Tab Tab End 2
    click_start "$main"
    if wait_until 20 box_shown "$title"; then
        dismiss_box "$title" || check "Return dismissed the success message" false
    else
        check "the run after the edit showed its message" false
    fi
    await_end "$pid" 20
    pid=
    check "the run from the command line ends with 0 ($status)" test "$status" = 0
    "$bin/s12conv" --quiet 800 "$scratch/$name.s12" "$scratch/expected.txt"
    check "the edited destination is x\\377.txt2, the converted source" \
        cmp -s "$scratch/$name.txt2" "$scratch/expected.txt"
    check "no file x\\357\\277\\275.txt2" test ! -e "$scratch/x"$'\xef\xbf\xbd'".txt2"
else
    check "the source message of the first run showed" false
fi

((failures == 0)) || exit 1
