#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Starts the built program in its own Xvfb under a real window manager
# (openbox) and checks where the windows appear: the main window at start,
# the Authors window when first shown, and again after it was moved, closed
# and opened anew. Each must have its outer frame centred on the screen,
# within 2 px, whatever frame openbox draws. The luck window, first shown,
# is centred over the main window (kept on the screen); moved, closed and
# opened again, it comes back where it was put. An edit in the luck window
# is kept a moment later with the window open; killed with SIGKILL then,
# and started again, the program brings that edit back: the lock the killed
# run left does not stop it. A second start while it runs brings the
# running main window to the front and ends with 0, and no second main
# window appears.
#   startup_test.sh PATH-TO-TALLOWICK
set -euo pipefail
program=$1
main_title="Quenmar - Tallowick"
authors_title="Авторы"
luck_title="Удача"
screen_width=1024
screen_height=768
tolerance=2

for tool in Xvfb openbox xwininfo xprop xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "startup_test: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    for pid in ${second_pid:-} ${app_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
        # A program stopped by the test ends only once it runs again.
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# The program's settings, where the luck window keeps its fields, and its
# data folder, where its lock is: the test's own.
export XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data

fail() {
    echo "startup_test: $*" >&2
    for log in "$work"/*.log; do
        echo "--- $log" >&2
        cat "$log" >&2
    done
    exit 1
}

# Runs a command until it succeeds, for at most 20 s; fails if it never does.
keep_trying() {
    for _ in $(seq 200); do
        "$@" 2>/dev/null && return 0
        [[ -z ${app_pid:-} ]] || kill -0 "$app_pid" 2>/dev/null || fail "tallowick exited"
        sleep 0.1
    done
    return 1
}

wait_for() {
    local what=$1
    shift
    keep_trying "$@" || fail "no $what within 20 s"
}

source "$(dirname "$0")/../support/x_actions.sh"

# -displayfd picks a free display and reports its number once it is ready.
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

start_openbox "$work" "$work/openbox.log"

env -u QT_QPA_PLATFORM "$program" >"$work/app.log" 2>&1 &
app_pid=$!

window_id() { xwininfo -name "$1" | awk '/Window id:/ {print $4}'; }
is_viewable() { xwininfo -name "$1" | grep -q 'Map State: IsViewable'; }
# Closed: unmapped, or its X window gone, as Qt may destroy it on a close.
is_closed() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Prints "x y width height" of the window's client area on the screen.
client_geometry() {
    xwininfo -name "$1" | awk '
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2}
        END {print x, y, w, h}'
}

# Prints "left right top bottom" of the frame the window manager drew.
frame_extents() {
    xprop -id "$(window_id "$1")" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','
}

# Prints "x y width height" of the window's outer frame on the screen.
frame_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(client_geometry "$1")
    read -r left right top bottom < <(frame_extents "$1")
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# Whether the frame's top-left is where the rule puts it for the outer
# size; says where it is and where it should be in $placed.
is_centred() {
    local title=$1 x y w h left right top bottom
    read -r x y w h < <(client_geometry "$title")
    read -r left right top bottom < <(frame_extents "$title")
    local outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
    local frame_x=$((x - left)) frame_y=$((y - top))
    local want_x=$((screen_width / 2 - outer_w / 2)) want_y=$((screen_height / 2 - outer_h / 2))
    local dx=$((frame_x - want_x)) dy=$((frame_y - want_y))
    placed="frame ${outer_w}x${outer_h} at ($frame_x,$frame_y), centred at ($want_x,$want_y), off by ($dx,$dy)"
    ((${dx#-} <= tolerance && ${dy#-} <= tolerance))
}

# The window manager places a window in steps: a placement check (the
# command after the first two arguments, which says where in $placed) is
# waited for until it holds; where the window stayed is said either way.
check_placed() {
    local what=$1 failure=$2
    shift 2
    keep_trying "$@" || true
    echo "startup_test: $what: $placed"
    "$@" || fail "$failure"
}

check_centred() {
    local title=$1 when=$2
    wait_for "frame around \"$title\"" sh -c "xprop -id $(window_id "$title") _NET_FRAME_EXTENTS | grep -q ="
    check_placed "\"$title\" $when" "\"$title\" $when is more than $tolerance px from the centre" \
        is_centred "$title"
}

# A click in the middle of the "Авторы" link, which starts at (246, 482).
click_authors_link() {
    local x y w h
    read -r x y w h < <(client_geometry "$main_title")
    xdotool mousemove $((x + 256)) $((y + 488)) click 1
}

wait_for "main window" is_viewable "$main_title"
check_centred "$main_title" "at start"

# The icon drawn at build time reaches the window manager at every size the
# program gives it.
icons=$(xprop -id "$(window_id "$main_title")" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
echo "startup_test: \"$main_title\" icon: $icons"
for size in 16 24 32 48 64; do
    [[ $icons == *"Icon ($size x $size)"* ]] || fail "the window has no $size px icon"
done

send_until "Authors window" "is_viewable '$authors_title'" click_authors_link
check_centred "$authors_title" "at its first show"

authors=$(window_id "$authors_title")
send_until "moved Authors window" "xwininfo -id $authors | grep -q 'Absolute upper-left X:  *4[0-9]$'" \
    xdotool windowmove "$authors" 40 30
send_until "closed Authors window" "is_closed $authors" \
    xdotool windowactivate --sync "$authors" key --clearmodifiers alt+F4
send_until "Authors window shown again" "is_viewable '$authors_title'" click_authors_link
check_centred "$authors_title" "after a move, a close and a new show"

# The luck window, asked for with Ctrl+L in the main window moved aside,
# where it is centred without touching the screen's edges.
main=$(window_id "$main_title")
send_until "moved main window" "xwininfo -id $main | grep -q 'Absolute upper-left X:  *4[0-9][0-9]$'" \
    xdotool windowmove "$main" 400 150
send_until "luck window" "is_viewable '$luck_title'" \
    xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+l
wait_for "frame around \"$luck_title\"" sh -c "xprop -id $(window_id "$luck_title") _NET_FRAME_EXTENTS | grep -q ="
# Whether the luck window is centred over the main window, kept on the
# screen; says where in $placed.
is_over_main() {
    local mx my mw mh lx ly lw lh want_x want_y dx dy
    read -r mx my mw mh < <(frame_geometry "$main_title")
    read -r lx ly lw lh < <(frame_geometry "$luck_title")
    want_x=$((mx + mw / 2 - lw / 2)) want_y=$((my + mh / 2 - lh / 2))
    want_x=$((want_x < 0 ? 0 : want_x > screen_width - lw ? screen_width - lw : want_x))
    want_y=$((want_y > screen_height - lh ? screen_height - lh : want_y))
    want_y=$((want_y < 0 ? 0 : want_y))
    dx=$((lx - want_x)) dy=$((ly - want_y))
    placed="frame ${lw}x${lh} at ($lx,$ly), over the main window's ${mw}x${mh} at ($mx,$my): wanted ($want_x,$want_y), off by ($dx,$dy)"
    ((${dx#-} <= tolerance && ${dy#-} <= tolerance))
}
check_placed "\"$luck_title\" at its first show" "\"$luck_title\" is not centred over the main window" \
    is_over_main

luck=$(window_id "$luck_title")
send_until "moved luck window" "xwininfo -id $luck | grep -q 'Absolute upper-left X:  *3[0-9][0-9]$' &&
    xwininfo -id $luck | grep -q 'Absolute upper-left Y:  *1[0-9][0-9]$'" \
    xdotool windowmove "$luck" 300 100
read -r px py _ < <(client_geometry "$luck_title")
send_until "closed luck window" "is_closed $luck" \
    xdotool windowactivate --sync "$luck" key --clearmodifiers alt+F4
send_until "luck window shown again" "is_viewable '$luck_title'" \
    xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+l
is_where_put() {
    local ax ay dx dy
    read -r ax ay _ < <(client_geometry "$luck_title")
    dx=$((ax - px)) dy=$((ay - py))
    placed="moved to ($px,$py), closed and shown again at ($ax,$ay)"
    ((${dx#-} <= tolerance && ${dy#-} <= tolerance))
}
check_placed "\"$luck_title\"" "\"$luck_title\" did not come back where it was put" is_where_put

# The farm kept across a kill: kept a moment after an edit, with the window
# open, and the program SIGKILLed then and started again has it.
# Selecting all first makes a second sending type over the first.
type_chance() {
    xdotool windowactivate --sync "$(window_id "$luck_title")" key --clearmodifiers ctrl+a &&
        xdotool type --delay 20 '1/250'
}
kept=$XDG_CONFIG_HOME/Tallowick/tallowick.conf
send_until "the edit kept in $kept" "grep -qx 'chance=1/250' '$kept'" type_chance
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
env -u QT_QPA_PLATFORM "$program" >"$work/app-again.log" 2>&1 &
app_pid=$!
wait_for "main window, started again" is_viewable "$main_title"
send_until "luck window, started again" "is_viewable '$luck_title'" \
    xdotool windowactivate --sync "$(window_id "$main_title")" key --clearmodifiers ctrl+l
# Copied from its first field, until the window has taken the keys.
copy_luck_field() {
    xdotool windowactivate --sync "$(window_id "$luck_title")" key --clearmodifiers ctrl+a ctrl+c
}
send_until "the kept chance in the luck window" '[ "$(xclip -o -selection clipboard)" = "1/250" ]' \
    copy_luck_field
echo "startup_test: killed once 1/250 was kept with the window open, started again with 1/250"

# A second start while the program runs, with the luck window in front:
# the main window comes to the front, the start ends with 0 and the
# running program stays the only one.
main=$(window_id "$main_title")
luck_again=$(window_id "$luck_title")
send_until "luck window in front" '[ "$(xdotool getactivewindow)" = "$((luck_again))" ]' \
    xdotool windowactivate --sync "$luck_again"
timeout 30 env -u QT_QPA_PLATFORM "$program" >"$work/app-second.log" 2>&1 ||
    fail "the second start ended with $? (0 wanted)"
wait_for "main window in front after the second start" \
    sh -c "[ \"\$(xdotool getactivewindow)\" = \"$((main))\" ]"
windows=$(xdotool search --onlyvisible --name "^${main_title}\$" | wc -l)
[[ $windows == 1 ]] || fail "$windows main windows after the second start"
kill -0 "$app_pid" || fail "the running program ended at the second start"
echo "startup_test: a second start brought the main window to the front and ended with 0"

# A running program that does not answer (stopped here): a second start
# says so in a box of its own after its patience, ends with 1 and touches
# none of the player's files.
before=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f -exec sha256sum {} + | sort)
kill -STOP "$app_pid"
env -u QT_QPA_PLATFORM "$program" >"$work/app-stuck.log" 2>&1 &
second_pid=$!
x_action_deadline=60 send_until "the box of the second start" "is_viewable Tallowick" true
box=$(window_id Tallowick)
send_until "closed box" "is_closed $box" xdotool windowactivate --sync "$box" key --clearmodifiers Return
status=0
wait "$second_pid" || status=$?
kill -CONT "$app_pid"
((status == 1)) || fail "the second start beside a program that does not answer ended with $status (1 wanted)"
after=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f -exec sha256sum {} + | sort)
[[ $before == "$after" ]] || fail "the second start changed the player's files"
echo "startup_test: beside a program that does not answer, a second start said so and ended with 1"
