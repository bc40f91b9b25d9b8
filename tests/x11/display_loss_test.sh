#!/usr/bin/env bash
# A window program whose X server goes away (Xvfb killed, each case on a server of its own): the
# program ends with the status of its last run, 0 after a success (also while the success
# message is shown) or when none was made, 1 after a failure; during a run the run stops before
# its next chunk, with whole lines written and both files closed, and the program ends with 1.
#   display_loss_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source "$1/tools/x-session.sh"
bin=$2
end_test() { exec 7<&- 2>/dev/null || true; }
begin_window_test --no-display
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
title="Orvane 800.S12"

# A display of its own for each case, and its loss: the X server ended, as when a session's
# server ends. SIGTERM, not SIGKILL: a killed server leaves its lock file and socket behind, and
# two servers of other tests that start at that moment can both take that display for their own.
new_display() {
    stop_x_session
    start_xvfb 1024x768
    start_openbox
}
lose_display() {
    kill -TERM "$x_session_xvfb"
    wait "$x_session_xvfb" 2>/dev/null || true
    x_session_xvfb=
}
# end_status: waits up to a minute for the program to end; its exit status in $status.
end_status() {
    await_end "$pid" 60
    pid=
}
printf '\377%.0s' $(seq 2048) >"$scratch/one.s12"
"$bin/s12conv" --quiet 800 "$scratch/one.s12" "$scratch/one-all.txt"

# 1. The display goes while the success message of an unattended run is shown.
new_display
"$bin/orvane800" "$scratch/one.s12" "$scratch/one.txt" 2>"$scratch/err" &
pid=$!
if wait_until 20 box_shown "$title"; then
    lose_display
    end_status
    check "the display lost at the success message: exit status 0 ($status)" test "$status" = 0
    check "the output is whole" cmp -s "$scratch/one.txt" "$scratch/one-all.txt"
else
    check "the success message showed" false
    kill "$pid"
    pid=
fi

# 2. And between runs: idle with no run made (0), after a run that succeeded (0) and after one
# that failed (1), the message dismissed and the window left open.
for case in none success failure; do
    new_display
    "$bin/orvane800" 2>"$scratch/err" &
    pid=$!
    if ! wait_until 20 shown "$title"; then
        check "orvane800 showed ($case)" false
        continue
    fi
    main=$(window_id "$title")
    expected=0
    if [[ $case != none ]]; then
        source_name=$scratch/one.s12
        [[ $case == failure ]] && source_name=$scratch/none.s12 && expected=1
        # Tab to each field, typed into as a person types; Tab to the button, Space.
        xdotool windowactivate --sync "$main" key Tab type --delay 5 "$source_name"
        xdotool key Tab type --delay 5 "$scratch/$case.txt"
        xdotool key Tab space
        if wait_until 20 box_shown "$title"; then
            dismiss_box "$title" || check "Return dismissed the message ($case)" false
        else
            check "a run's message came ($case)" false
        fi
        sleep 0.5
    fi
    lose_display
    end_status
    check "the display lost between runs ($case): exit status $expected ($status)" \
        test "$status" = "$expected"
done
check "the run before the loss wrote its whole output" cmp -s "$scratch/success.txt" "$scratch/one-all.txt"

# 3. During a run held by its destination, a FIFO that this script holds open and drains once
# the display is gone.
printf '%*s' $((4096 * 2048)) '' | tr ' ' '\377' >"$scratch/in.s12"
"$bin/s12conv" --quiet 800 "$scratch/in.s12" "$scratch/all.txt"
mkfifo "$scratch/out.fifo"
new_display
exec 7<>"$scratch/out.fifo"
"$bin/orvane800" "$scratch/in.s12" "$scratch/out.fifo" 7<&- 2>"$scratch/err" &
pid=$!
writing() {
    local fd
    for fd in /proc/"$pid"/fd/*; do
        [[ $(readlink "$fd" 2>/dev/null) == "$scratch/out.fifo" ]] && return 0
    done
    return 1
}
if wait_until 30 writing; then
    sleep 0.5
    lose_display
    cat "$scratch/out.fifo" 7<&- >"$scratch/stopped.txt" &
    drain=$!
    sleep 0.5
    exec 7<&-
    end_status
    wait "$drain" || true
    check "the display lost during a run: exit status 1 ($status)" test "$status" = 1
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

((failures == 0)) || exit 1
