#!/usr/bin/env bash
# A window program while a run holds it, under openbox on Xvfb, as a person or a session acts
# on it: keys pressed during the run act on nothing (the run's message box stays until it is
# answered, a failed run ends with 1 whatever was pressed); a stop signal (SIGTERM, SIGINT,
# SIGHUP) stops the run before its next block with whole lines written and no message, and
# ends an idle window or one with a box open at once, each with 128 + the signal.
# The run is held as long as needed by its destination, a FIFO that this script holds open
# for reading and drains (or closes, to make the run fail) when it has acted.
#   busy_window_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
bin=$2
begin_window_test
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
title="Orvane 800.S12"

# 4096 blocks: far more output than a FIFO holds.
printf '%*s' $((4096 * 2048)) '' | tr ' ' '\377' >"$scratch/in.s12"
mkfifo "$scratch/out.fifo"

has_fifo() {  # has_fifo PID: the process has the FIFO open
    local fd
    for fd in /proc/"$1"/fd/*; do
        [[ $(readlink "$fd" 2>/dev/null) == "$scratch/out.fifo" ]] && return 0
    done
    return 1
}
writing() { has_fifo "$pid"; }
# drain_to FILE: a reader of the FIFO into FILE, in $drain; then the script's own reader goes.
drain_to() {
    cat "$scratch/out.fifo" 7<&- >"$1" &
    drain=$!
    wait_until 30 has_fifo "$drain" || echo "the FIFO's reader did not start"
    exec 7<&-
}
# session_start PROGRAM ARGS...: the program started as a desktop session starts it, SIGINT
# not ignored (a script's background commands have it ignored), by a parent that writes how
# it ended ("exit N" or "killed") to $scratch/ended, which the shell's status does not tell
# apart. The program's own process id in $pid.
runner='import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
child = os.fork()
if child == 0:
    os.execv(sys.argv[2], sys.argv[2:])
with open(sys.argv[1] + ".pid", "w") as f:
    f.write(str(child))
_, raw = os.waitpid(child, 0)
with open(sys.argv[1], "w") as f:
    f.write("killed" if os.WIFSIGNALED(raw) else "exit %d" % os.WEXITSTATUS(raw))'
session_start() {
    rm -f "$scratch/ended" "$scratch/ended.pid"
    python3 -c "$runner" "$scratch/ended" "$@" 7<&- &
    parent=$!
    wait_until 30 test -s "$scratch/ended.pid" || return 1
    pid=$(<"$scratch/ended.pid")
}
running() { [[ ! -s $scratch/ended ]]; }
# The box is still there and the program still waits for it a second after it was first
# seen: a key that came during the run would have dismissed it by now.
box_stays() {
    sleep 1
    box_shown "$title" && running
}

# start_held_run: an unattended run writing to the FIFO, held open for reading on fd 7.
start_held_run() {
    exec 7<>"$scratch/out.fifo"
    session_start "$bin/orvane800" "$scratch/in.s12" "$scratch/out.fifo"
    wait_until 30 writing
}
ended() { ! running; }
# end_status: waits up to a minute for the program to end; its exit status in $status.
end_status() {
    if ! wait_until 60 ended; then
        echo "the program did not end"
        kill "$pid"
    fi
    wait "$parent" || true
    read -r how status <"$scratch/ended" || true
    [[ $how == killed ]] && status=killed
    pid=
}

# 1. Keys during a run that succeeds: Space and Return would answer the box.
if start_held_run; then
    xdotool key space Return
    drain_to "$scratch/out.txt"
    if wait_until 60 box_shown "$title"; then
        check "\"Ура Переконвертировали !!!\" stays after keys pressed during the run" box_stays
        dismiss_box "$title" || true
    else
        check "a box after the run" false
    fi
    end_status
    check "the run that succeeded ends with 0 ($status)" test "$status" = 0
    wait "$drain" || true
else
    check "the run started" false
fi

# 2. Alt+F4 and Space during a run that fails (its reader goes away).
if start_held_run; then
    xdotool key alt+F4 space
    exec 7<&-  # the run's next write fails: "Ошибка !!!"
    if wait_until 60 box_shown "$title"; then
        check "\"Ошибка !!!\" stays after Alt+F4 and Space pressed during the run" box_stays
        dismiss_box "$title" || true
    else
        check "a box after the failed run" false
    fi
    end_status
    check "the failed run ends with 1 ($status)" test "$status" = 1
else
    check "the run started" false
fi

# 3. SIGTERM during a run: whole lines up to a block, no box, 143.
"$bin/s12conv" --quiet 800 "$scratch/in.s12" "$scratch/all.txt"
if start_held_run; then
    kill -TERM "$pid"
    drain_to "$scratch/stopped.txt"
    end_status
    wait "$drain" || true
    check "SIGTERM during a run ends the program with 143 ($status)" test "$status" = 143
    check "no box after the stopped run" test "$(windows_titled "$title")" -eq 0
    size=$(stat -c %s "$scratch/stopped.txt")
    check "the stopped run wrote part of the output ($size bytes)" \
        test "$size" -gt 0 -a "$size" -lt "$(stat -c %s "$scratch/all.txt")"
    check "the stopped run's output is the converted output up to a whole line" \
        cmp -s -n "$size" "$scratch/stopped.txt" "$scratch/all.txt"
    check "the stopped run's output ends with CR LF" \
        test "$(tail -c 2 "$scratch/stopped.txt" | od -An -tx1 | tr -d ' ')" = 0d0a
else
    check "the run started" false
fi

# 4. SIGHUP to an idle window, SIGINT to a window showing a box: ended at once.
for signal in HUP INT; do
    if [[ $signal == HUP ]]; then
        session_start "$bin/orvane800"
        wait_until 20 shown "$title" || check "orvane800 showed" false
    else
        session_start "$bin/orvane800" "$scratch/none.s12" "$scratch/none.txt"
        wait_until 20 box_shown "$title" || check "the source message showed" false
    fi
    kill -"$signal" "$pid"
    end_status
    number=$(kill -l "$signal")
    check "SIG$signal ends the window with $((128 + number)) ($status)" \
        test "$status" = $((128 + number))
    wait_until 10 windows_gone "$title" || check "no window left after SIG$signal" false
done

((failures == 0)) || exit 1
