#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The web page's benchmarks: Lighthouse's four mobile scores in both
# colour schemes, the site's compressed size, the page's main thread while
# the slowest luck inputs are typed, and the time from "Расчитать" to the
# report painted with 0, 10 and 100 reports above, in Chromium, Firefox and
# WebKit. Builds the site first; npm's packages (Lighthouse pinned, for
# Node 20) go in the build.
#   bench/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web >/dev/null
mkdir -p build/web-bench
cp bench/web/package.json bench/web/package-lock.json build/web-bench/
(cd build/web-bench && npm ci --no-audit --no-fund --loglevel=error)
for scheme in light dark; do
    echo "== Lighthouse, mobile, $scheme scheme"
    node bench/web/lighthouse.mjs build/web-bench/node_modules build/web "$scheme"
done
echo "== sizes, and the main thread while luck is typed, in Chromium"
node bench/web/page_timings.mjs build/web-bench/node_modules build/web
# A page benchmark in each engine; WebKitGTK draws in a window: an X server
# of its own.
in_each_engine() {
    for engine in chromium firefox; do
        node "$1" "$engine" build/web-bench/node_modules build/web
    done
    xvfb-run --auto-servernum --server-args="-screen 0 1400x1000x24" \
        node "$1" webkit build/web-bench/node_modules build/web
}
echo "== \"Расчитать\" to the report painted, in each engine"
in_each_engine bench/web/press_to_paint.mjs
echo "== the diary's picture of a farm of 10^12 mobs, made by the engine"
node bench/web/diary_band_engine.mjs build/wasm/web/engine.js
echo "== a pool of 50 players read out by the engine"
node bench/web/pool_engine.mjs build/wasm/web/engine.js
echo "== \"Записать вечер\" with 9 999 evenings to its row painted, in each engine"
in_each_engine bench/web/diary_press_to_paint.mjs
echo "== the other of two farms of 9 999 evenings chosen, to its readout painted, in each engine"
in_each_engine bench/web/farm_switch_to_paint.mjs
