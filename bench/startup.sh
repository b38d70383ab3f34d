#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Start-up to a visible main window, the program against a bare Qt window
# built with the same Qt, side by side in one run: in its own Xvfb under
# openbox, the two started in turn so that machine noise falls on both
# alike. A .exe runs under Wine, in a fresh prefix whose server stays up
# between runs. Prints the medians and their ratio.
#   bench/startup.sh [-n RUNS] PROGRAM BARE-WINDOW
set -euo pipefail
runs=15
if [[ ${1:-} == -n ]]; then
    runs=$2
    shift 2
fi
program=$(realpath "$1")
bare=$(realpath "$2")

work=$(mktemp -d)
cleanup() {
    [[ -n ${WINEPREFIX:-} ]] && { wineserver -k 2>/dev/null || true; }
    for pid in ${wm_pid:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$work/home"
# The program reads and writes nothing of the developer's own.
export XDG_CONFIG_HOME=$work/home/.config
HOME=$work/home openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

runner=()
if [[ $program == *.exe ]]; then
    export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot -i >/dev/null 2>&1
    runner=(wine)
fi

# Milliseconds from the start until a visible window has the title.
time_to_window() {
    local binary=$1 title=$2 started pid
    started=$(date +%s%N)
    "${runner[@]}" "$binary" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 3000); do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            echo $((($(date +%s%N) - started) / 1000000))
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            return
        fi
        sleep 0.005
    done
    echo "startup: $binary showed no window titled '$title'" >&2
    exit 1
}

# One run of each to warm the caches, not counted.
time_to_window "$program" "Quenmar - Tallowick" >/dev/null
time_to_window "$bare" "bare Qt window" >/dev/null
program_times=()
bare_times=()
for _ in $(seq "$runs"); do
    program_times+=("$(time_to_window "$program" "Quenmar - Tallowick")")
    bare_times+=("$(time_to_window "$bare" "bare Qt window")")
done

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
program_median=$(median "${program_times[@]}")
bare_median=$(median "${bare_times[@]}")
echo "start-up to a visible main window, median of $runs runs each${runner:+ under Wine}, openbox:"
echo "  $(basename "$program"): $program_median ms"
echo "  $(basename "$bare") (bare Qt window): $bare_median ms"
awk -v p="$program_median" -v b="$bare_median" 'BEGIN { printf "  ratio: %.2f\n", p / b }'
