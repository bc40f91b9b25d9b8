# Shell functions for the scripts that need an X display of their own: a virtual X server
# (Xvfb), a window manager (openbox) on it, and a Wine prefix that draws its windows on a
# Wine desktop of its own. Sourced by tools/check-windows, tools/screenshot-windows and the
# window-manager tests; every function stops only what it started.

# start_xvfb WIDTHxHEIGHT: starts Xvfb on a free display number and exports DISPLAY.
start_xvfb() {
    local size=${1:-1024x768} fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    x_session_xvfb=$!
    local number
    if ! read -r -t 30 number <"$fifo"; then
        rm -f "$fifo"
        echo "x-session: Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"
}

# start_openbox: a real window manager on the display, for frames and titles; given up to 30 s,
# as a loaded machine can take that long to start it.
start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    x_session_openbox=$!
    local end=$((SECONDS + 30))
    while ((SECONDS < end)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        if ! kill -0 "$x_session_openbox" 2>/dev/null; then
            echo "x-session: openbox ended as it started" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "x-session: openbox did not start within 30 s" >&2
    return 1
}

# start_wine PREFIX WIDTHxHEIGHT: a Wine prefix whose windows stand on a Wine desktop of the
# given size, with a wineserver that stays until stop_x_session.
start_wine() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml="
    local size=${2:-1024x768}
    mkdir -p "$WINEPREFIX"
    wineserver -p
    x_session_wine=1
    timeout 300 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    # The symbols of the title bars' buttons, which this Wine does not find by itself.
    if [[ -f /usr/share/wine/fonts/marlett.ttf ]]; then
        cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
        </dev/null >/dev/null 2>&1
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f \
        </dev/null >/dev/null 2>&1
    # The desktop takes effect in a new session: end the one that made the prefix.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p
}

stop_x_session() {
    if [[ -n ${x_session_wine:-} ]]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        x_session_wine=
    fi
    local pid
    for pid in ${x_session_openbox:-} ${x_session_xvfb:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    x_session_openbox= x_session_xvfb=
}

# windows_titled TITLE: the number of top-level X windows with this title (under a Wine
# desktop, its windows are X windows of their own below the desktop's).
windows_titled() {
    xwininfo -root -tree | grep -c -F "\"$1\": (" || true
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_until() {
    local tenths=$(($1 * 10)) _
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# title_pattern TITLE: a POSIX extended regular expression (as xdotool's --name takes) that
# matches TITLE whole: each character that is special in such an expression (\ . [ ( ) * + ?
# { | ^ $) stands escaped, so that "Orvane 800.S12" matches no "Orvane 800xS12". xdotool
# compares without regard to case.
title_pattern() {
    local title=$1 pattern= c i
    for ((i = 0; i < ${#title}; i++)); do
        c=${title:i:1}
        if [[ '\.[()*+?{|^$' == *"$c"* ]]; then
            pattern+="\\$c"
        else
            pattern+=$c
        fi
    done
    printf '^%s$\n' "$pattern"
}

# The visible window with exactly this title, or nothing.
window_id() {
    xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -1
}
shown() { [[ -n $(window_id "$1") ]]; }
gone() { [[ -z $(window_id "$1") ]]; }

# frame WINDOW_ID: the window's frame as "left top width height", from its place and, under a
# window manager, _NET_FRAME_EXTENTS; a window without them (one of Wine's) is its own frame.
frame() {
    local id=$1 info x y w h left=0 right=0 top=0 bottom=0
    info=$(xwininfo -id "$id")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    if xprop -id "$id" _NET_FRAME_EXTENTS | grep -q =; then
        read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS |
            sed 's/.*= //; s/,//g')
    fi
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# window_of_type TITLE TYPE: the visible window with this title whose _NET_WM_WINDOW_TYPE is
# TYPE (NORMAL: a program's main window, DIALOG: its message box), or nothing.
window_of_type() {
    local id
    for id in $(xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$2"; then
            echo "$id"
            return 0
        fi
    done
}

# click_start MAIN_ID: clicks the start button of a window program's main window (Qt's), as a
# person does: in the client area of 140 pixels below the menu bar, at (136, 116).
click_start() {
    local height
    height=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
    xdotool mousemove --window "$1" 136 $((height - 140 + 116)) click 1
}

# await_end PID SECONDS: waits up to SECONDS for the shell's child PID to end and sets $status
# to its exit status; to "running" when it has not ended by then, after killing it.
process_ended() { ! kill -0 "$1" 2>/dev/null; }
await_end() {
    status=0
    if wait_until "$2" process_ended "$1"; then
        wait "$1" 2>/dev/null || status=$?
    else
        status=running
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# A window program's message box is a second top-level window with the program's TITLE.
box_shown() { [[ $(windows_titled "$1") -ge 2 ]]; }
box_gone() { [[ $(windows_titled "$1") -le 1 ]]; }
windows_gone() { [[ $(windows_titled "$1") -eq 0 ]]; }

# press_until KEY COMMAND...: presses KEY until COMMAND succeeds, up to three times, waiting
# up to twenty seconds after each: under a busy Wine a key press can come before the window
# has the focus, and closing a window can take seconds.
press_until() {
    local key=$1 _
    shift
    for _ in 1 2 3; do
        sleep 0.3
        xdotool key "$key"
        wait_until 20 "$@" && return 0
    done
    return 1
}
# dismiss_box TITLE: presses Return on the program's message box until it is gone.
dismiss_box() { press_until Return box_gone "$1"; }
# close_windows TITLE: presses Alt+F4 until no window of the program is left.
close_windows() { press_until alt+F4 windows_gone "$1"; }

# check WHAT COMMAND...: runs the command and says "ok: WHAT" or "FAILED: WHAT", counting the
# failures in the caller's $failures.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# begin_window_test [--no-display]: the start of a window test: a scratch folder of its own in
# $scratch, $failures and $pid (the program under test) set, and on exit the X session, that
# program and the folder gone (after the caller's own end_test, when it defines one); then Xvfb
# at 1024x768 with openbox on it, unless --no-display (a test that starts its displays itself).
begin_window_test() {
    scratch=$(mktemp -d)
    failures=0
    pid=
    trap end_window_test EXIT
    [[ ${1:-} == --no-display ]] && return
    start_xvfb 1024x768
    start_openbox
}
end_window_test() {
    stop_x_session
    [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null
    if declare -F end_test >/dev/null; then end_test; fi
    rm -rf "$scratch"
}
