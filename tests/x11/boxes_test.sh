#!/usr/bin/env bash
# The boxes and the main window under openbox on Xvfb, as the window manager and a person treat
# them. The About box and a message box are transient for the main window and modal, with Motif
# hints that hold neither minimise nor maximise; the window manager allows neither maximising
# them nor the main window. Minimised as the title bar's minimise button asks it (xdotool
# windowminimize), each box is back at once with the main window, and its key still answers it;
# asked to be full screen or maximised as a pager asks it, the main window stays at its place and
# size, and so does a box.
#   boxes_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
request="$1/tests/x11/wm_state_request.py"
bin=$2
begin_window_test
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
title="Orvane 800.S12"

actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/^[^=]*= *//'; }
net_states() { xprop -id "$1" _NET_WM_STATE | sed 's/^[^=]*= *//'; }
window_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
shown_normal() { [[ $(window_state "$1") == Normal ]]; }
no_state() { [[ $(net_states "$1") != *"$2"* ]]; }
# not_allowed ID ACTION...: none of the actions is in the window's allowed actions.
not_allowed() {
    local id=$1 allowed action
    shift
    allowed=$(actions "$id")
    for action in "$@"; do
        [[ $allowed != *"_NET_WM_ACTION_$action"* ]] || return 1
    done
}
# motif_without_min_max ID: the Motif hints' functions hold neither minimise (8) nor maximise
# (16), and their decorations neither button (32, 64).
motif_without_min_max() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^[^=]*= *//')
    IFS=', ' read -r flags functions decorations _ <<<"$hints"
    (((flags & 1) && !(functions & 24) || !(flags & 1))) && (((flags & 2) && !(decorations & 96)))
}
# motif_without_max ID: neither the maximise function (16) nor its button (64).
motif_without_max() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^[^=]*= *//')
    IFS=', ' read -r flags functions decorations _ <<<"$hints"
    (((flags & 1) && !(functions & 16) || !(flags & 1))) && (((flags & 2) && !(decorations & 64)))
}
transient_for_main() {
    [[ $(xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*') == $(printf '0x%x' "$main") ]]
}
modal() { [[ $(net_states "$1") == *_NET_WM_STATE_MODAL* ]]; }
frame_at() { [[ $(frame "$1") == "$2" ]]; }

# check_box ID WHAT: the hints of a box, then minimised and asked for full screen.
check_box() {
    local box=$1 what=$2
    check "$what is transient for the main window" transient_for_main "$box"
    check "$what is modal" modal "$box"
    check "$what's Motif hints hold no minimise and no maximise" motif_without_min_max "$box"
    check "the window manager allows no maximising of $what ($(actions "$box"))" \
        not_allowed "$box" MAXIMIZE_HORZ MAXIMIZE_VERT
    xdotool windowminimize "$box"
    sleep 1
    check "$what, minimised, is shown again ($(window_state "$box"))" wait_until 5 shown_normal "$box"
    check "the main window with it ($(window_state "$main"))" wait_until 5 shown_normal "$main"
    python3 "$request" "$box" add FULLSCREEN
    sleep 1
    check "$what, asked for full screen, is not ($(net_states "$box"))" \
        wait_until 5 no_state "$box" _NET_WM_STATE_FULLSCREEN
}

"$bin/orvane800" &
pid=$!
wait_until 20 shown "$title" || { echo "FAILED: orvane800 never showed"; exit 1; }
sleep 0.5
main=$(window_id "$title")
place=$(frame "$main")
check "the window manager allows no maximising of the main window ($(actions "$main"))" \
    not_allowed "$main" MAXIMIZE_HORZ MAXIMIZE_VERT
check "the main window's Motif hints hold no maximise" motif_without_max "$main"
for states in FULLSCREEN "MAXIMIZED_VERT MAXIMIZED_HORZ"; do
    # shellcheck disable=SC2086
    python3 "$request" "$main" add $states
    sleep 1
    check "the main window, asked for $states, is not ($(net_states "$main"))" \
        wait_until 5 no_state "$main" "_NET_WM_STATE_${states%% *}"
    check "it stays where it was, as large ($(frame "$main"), was $place)" \
        wait_until 5 frame_at "$main" "$place"
done

# The About box, from the menu; then the start button answers again.
xdotool key F10 Right Right Return
if wait_until 5 shown About; then
    sleep 0.5
    about=$(window_id About)
    check_box "$about" "the About box"
    xdotool key Escape
    check "Escape closes the About box" wait_until 5 gone About
    click_start "$main"  # answered: a run, with the source message
    if wait_until 10 box_shown "$title"; then
        check_box "$(window_of_type "$title" DIALOG)" "the message box"
        dismiss_box "$title" || check "Return dismisses the message box" false
    else
        check "the start button answers after the About box was minimised" false
    fi
else
    check "F10, Right, Right, Return opens the About box" false
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The success message of an unattended run, minimised: back with the window, and answered.
printf '\377%.0s' $(seq 2048) >"$scratch/one.s12"
"$bin/orvane800" "$scratch/one.s12" "$scratch/one.txt" &
pid=$!
if wait_until 20 box_shown "$title"; then
    sleep 0.5
    main=$(window_of_type "$title" NORMAL)
    check_box "$(window_of_type "$title" DIALOG)" "\"Ура Переконвертировали !!!\""
    dismiss_box "$title" || check "Return dismisses the success message" false
    await_end "$pid" 20
    check "the unattended run ends with 0 ($status)" test "$status" = 0
else
    check "a message box after the unattended run" false
fi
pid=

((failures == 0)) || exit 1
