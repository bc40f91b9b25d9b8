#!/usr/bin/env bash
# The windows under a real window manager (openbox on Xvfb, both started and stopped here), as
# the X server sees them: the main window's frame at (280, 167); the menus reached by F10 and
# by Alt alone, with the arrow keys and Return; the About box titled "About" and centred at
# every opening; the file dialogs with their own titles only; and a message box wide enough
# for its caption.
#   window_manager_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
bin=$2
begin_window_test
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch

# window_id, shown, gone and frame (a window's frame as "left top width height") come from
# tools/x-session.sh.
centred() {  # the frame's centre is the screen's, to a pixel
    local l t w h
    read -r l t w h < <(frame "$1")
    (((2 * l + w - 1024) ** 2 <= 4 && (2 * t + h - 768) ** 2 <= 4))
}
titled() {  # the window's title as the window manager reads it
    [[ $(xprop -id "$1" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//') == "$2" ]]
}
keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.2
    done
}

"$bin/orvane800" &
pid=$!
wait_until 20 shown "Orvane 800.S12" || { echo "FAILED: orvane800 never showed"; exit 1; }
sleep 0.5
main=$(window_id "Orvane 800.S12")
check "the main window's frame at (280, 167): $(frame "$main")" \
    test "$(frame "$main" | cut -d' ' -f1-2)" == "280 167"

# The menu bar's first item ("Источник", a command without a menu) chosen by F10 is drawn
# selected before anything opens, and plain again after Escape: the screen's pixels of the
# item, compared.
item_shot() {  # item_shot FILE: the first item of the menu bar, from the screen
    local info x y
    info=$(xwininfo -id "$main")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    import -window root "$scratch/screen.png"
    convert "$scratch/screen.png" -crop "40x12+$((x + 6))+$((y + 4))" +repage "$1"
}
differing() {  # the number of pixels that differ between two pictures
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
item_shot "$scratch/plain.png"
keys F10
item_shot "$scratch/chosen.png"
keys Escape
item_shot "$scratch/left.png"
changed=$(differing "$scratch/plain.png" "$scratch/chosen.png")
check "F10 draws the first menu-bar item selected ($changed of 480 pixels changed)" \
    test "$changed" -gt 200
changed=$(differing "$scratch/plain.png" "$scratch/left.png")
check "Escape draws it plain again ($changed pixels differ)" test "$changed" -eq 0

opening=0
for keyboard in F10 Alt_L; do  # F10, then Alt alone, moves to the menu bar
    opening=$((opening + 1))
    keys "$keyboard" Right Right Return  # "О программе"
    if ! wait_until 5 shown About; then
        check "$keyboard, Right, Right, Return opens the About box" false
        continue
    fi
    sleep 0.5
    about=$(window_id About)
    check "the About box's title is \"About\" (opening $opening)" titled "$about" About
    check "the About box is centred, frame included (opening $opening): $(frame "$about")" \
        centred "$about"
    keys Escape
    wait_until 5 gone About || check "Escape closes the About box" false
done

# "Источник" and "Назначение": the dialogs' own titles, without the program's name.
for dialog in "Return|Open" "Right Return|Save As"; do
    read -r -a path <<<"${dialog%%|*}"
    title=${dialog#*|}
    keys F10 "${path[@]}"
    check "the dialog of $(tr ' ' , <<<"${path[*]}") is titled \"$title\"" wait_until 10 shown "$title"
    keys Escape
    wait_until 5 gone "$title" || true
done
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# "Ошибка !!!" over the main window: a batch run whose destination the system does not let
# grow past 1 KiB (SIGXFSZ ignored, so that the write fails with EFBIG).
printf '\377%.0s' $(seq 2048) >"$scratch/one.s12"
(trap '' XFSZ; ulimit -f 1; exec "$bin/orvane800" "$scratch/one.s12" "$scratch/one.txt") &
pid=$!
if wait_until 20 box_shown "Orvane 800.S12"; then
    sleep 0.5
    box=
    for id in $(xdotool search --onlyvisible --name "$(title_pattern "Orvane 800.S12")"); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _DIALOG && box=$id
    done
    # The caption in the window manager's title font, and an icon and three buttons of the
    # title bar's height beside it.
    font=$(fc-match -f '%{file}' 'sans:bold')
    caption=$(convert -font "$font" -pointsize 8 -density 96 label:"Orvane 800.S12" \
        -format '%w' info:)
    bar=$(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | cut -d' ' -f3)
    width=$(frame "$box" | cut -d' ' -f3)
    check "the message box ($width pixels) is wide enough for its caption ($caption + 4 x $bar)" \
        test "$width" -ge $((caption + 4 * bar + 8))
    keys Return
    status=0
    wait "$pid" || status=$?
    check "after \"Ошибка !!!\" the program ends with 1 ($status)" test "$status" -eq 1
else
    check "a message box over the main window" false
fi
pid=

((failures == 0)) || exit 1
