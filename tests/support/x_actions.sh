# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Sourced by the scripts that drive a program through the X server and a
# window manager. A key, click, move or close sent there can be lost: sent
# before the window manager has given the focus, or while a busy machine is
# still mapping a window. So an action is never sent once and trusted; it is
# sent, its effect is waited for, and it is sent again when the effect does
# not come. Every action given here must be safe to send twice.
#
# The caller defines fail() (print and exit); x_action_deadline and
# x_action_patience may be set before sourcing.

# Seconds in all before an action counts as failed, and seconds to wait for
# one sending's effect before sending again.
: "${x_action_deadline:=40}"
: "${x_action_patience:=4}"

# Sends an action until its effect holds:
#   send_until WHAT 'EFFECT COMMAND' ACTION [ARGUMENTS...]
# The effect is a shell command line (run with eval, so functions work); the
# action runs as given; a command (not a shell function) runs under a time
# limit, as xdotool's --sync may wait forever for a window that went away.
send_until() {
    local what=$1 effect=$2
    shift 2
    local started=$SECONDS sent=0
    while ((SECONDS - started < x_action_deadline)); do
        eval "$effect" >/dev/null 2>&1 && return 0
        if ((sent > 0)); then
            echo "x_actions: no $what after sending $sent time(s); sending again" >&2
        fi
        if [[ $(type -t "$1") == function ]]; then
            "$@" >/dev/null 2>&1 || true
        else
            timeout 10 "$@" >/dev/null 2>&1 || true
        fi
        sent=$((sent + 1))
        local waited_from=$SECONDS
        while ((SECONDS - waited_from < x_action_patience)); do
            eval "$effect" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
    done
    fail "no $what within $x_action_deadline s (sent $sent time(s))"
}

# Starts openbox on $DISPLAY, with a home of its own that keeps the user's
# settings out, and waits until it manages the screen. With many X servers
# starting at once, an openbox has failed to open a display that had just
# said it was ready: one that does not take the screen is started again (a
# second beside a running one gives way). Their pids go in wm_pid.
#   start_openbox HOME LOG
start_openbox() {
    send_until "X server" 'xprop -root' true
    send_until "window manager" 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        openbox_started "$1" "$2"
}

openbox_started() {
    HOME=$1 openbox --sm-disable >>"$2" 2>&1 &
    wm_pid="${wm_pid:-} $!"
}
