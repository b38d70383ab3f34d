#!/usr/bin/env bash
# Starts the built program in its own Xvfb and waits for its main window.
#   startup_test.sh PATH-TO-TALLOWICK
set -euo pipefail
program=$1
title="Quenmar - Tallowick"

for tool in Xvfb xwininfo; do
    command -v "$tool" >/dev/null || { echo "startup_test: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and reports its number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "startup_test: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

env -u QT_QPA_PLATFORM "$program" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 200); do
    if xwininfo -root -tree | grep -q "\"$title\""; then
        geometry=$(xwininfo -name "$title" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')
        echo "startup_test: window \"$title\" is up ($geometry)"
        exit 0
    fi
    kill -0 "$app_pid" 2>/dev/null || { echo "startup_test: tallowick exited" >&2; cat "$work/app.log" >&2; exit 1; }
    sleep 0.1
done
echo "startup_test: no window \"$title\" within 20 s" >&2
cat "$work/app.log" >&2
exit 1
