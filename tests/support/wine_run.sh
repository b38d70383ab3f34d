#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Runs a program built for Windows under Wine, as ctest does with the
# Windows build's tests. Wine now and then fails to start a program without
# a word: exit 1 and no output at all, more often with many started at once.
# That alone is tried once more, and said; every other outcome is the
# program's own.
#   wine_run.sh PROGRAM.exe [ARGUMENT...]
out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
    status=0
    wine "$@" >"$out" 2>"$err" || status=$?
    if [ "$status" -ne 1 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -ge 2 ]; then
        break
    fi
    echo "wine_run.sh: Wine ended $1 with exit 1 and no output; running it once more" >&2
    attempt=$((attempt + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
