#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The web page's benchmarks: Lighthouse's four mobile scores, the site's
# compressed size, the time from "Расчитать" to the report painted, and the
# page's main thread while the slowest luck inputs are typed. Builds the
# site first; npm's packages (Lighthouse pinned, for Node 20) go in the build.
#   bench/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web >/dev/null
mkdir -p build/web-bench
cp bench/web/package.json bench/web/package-lock.json build/web-bench/
(cd build/web-bench && npm ci --no-audit --no-fund --loglevel=error)
echo "== Lighthouse, mobile"
node bench/web/lighthouse.mjs build/web-bench/node_modules build/web
echo "== sizes and timings in Chromium"
node bench/web/page_timings.mjs build/web-bench/node_modules build/web
