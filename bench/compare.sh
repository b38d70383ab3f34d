#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Runs the report benchmark and prints the exact path's cost relative to the
# processor's long double path.
set -euo pipefail
bench=${1:-build/bench/bench/report_bench}
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json
python3 - "$json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
exact = runs["ExactReport"]["real_time"]
hardware = runs["HardwareReport"]["real_time"]
unit = runs["ExactReport"]["time_unit"]
print(f"whole report, exact path:       {exact:.1f} {unit} (median of 5)")
print(f"whole report, long double path: {hardware:.1f} {unit} (median of 5)")
print(f"exact / long double:            {exact / hardware:.2f} (goal: at most 3)")
PY
