#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The companion's --diary of one evening of 10^12 mobs at chances from
# 0,0001 % to 99,9999 %, against a --killed run of the same sums: the band's
# two ends should cost little beside the rest. Medians of a few whole runs.
#   bench/diary_band.sh [build/bench/cli/tallowick-report]
set -euo pipefail
cd "$(dirname "$0")/.."
companion=${1:-build/bench/cli/tallowick-report}
runs=7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\r\n%s\r\n' 'дата;минут;мобов;собрано' ';;1000000000000;4600000000' >"$work/farm.csv"

# The median of `runs` whole runs, in milliseconds.
median_ms() {
    local times=() start
    for ((run = 0; run < runs; run++)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null
        times+=("$(echo "($EPOCHREALTIME - $start) * 1000" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}

printf '%-9s %12s %12s %7s\n' chance '--diary ms' '--killed ms' ratio
for chance in 0,0001 0,46 1/3 50 99,99 99,9999; do
    common=(--chance "$chance" --level 995 --decimal-separator ,)
    diary=$(median_ms "$companion" "${common[@]}" --diary "$work/farm.csv" 41)
    killed=$(median_ms "$companion" "${common[@]}" --killed 1000000000000 --collected 4600000000 41)
    printf '%-9s %12.1f %12.1f %7.2f\n' "$chance" "$diary" "$killed" "$(echo "$diary / $killed" | bc -l)"
done
echo "goal: each --diary under 100 ms, and at most twice its --killed run"
