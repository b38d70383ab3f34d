// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's engine reading out a pool of 50 players, its lines, rows and
// picture laid out, in Node: what the page's worker does after a cell is
// typed into. Medians of a few, for small counts and for 10^12 kills.
//   node pool_engine.mjs <build/wasm/web/engine.js>
import { loadEngines } from '../../web/tests/engines.mjs';
import { median } from './frame_clock.mjs';

const [enginePath] = process.argv.slice(2);
const engine = await loadEngines(enginePath);
const frame = { width: 480, height: 0, font: { lineHeight: 14, widths: {} } };
console.log('a pool of 50 players read out, its picture laid out; goal one frame, 16.7 ms');
for (const [name, killed, collected] of [['about 9000 kills and 30 drops', 9000, 30],
    ['about 10^6 kills and 3000 drops', 1e6, 3000], ['about 10^12 kills and 3·10^9 drops', 1e12, 3e9],
    ['about 10^12 kills and 30 drops', 1e12, 30]]) {
    const text = Array.from({ length: 50 }, (_, row) => [`Игрок ${row + 1}`, String(killed + row * Math.floor(killed / 100)),
        String(collected + row * Math.floor(collected / 50))].join('\t')).join('\n');
    const times = [];
    for (let run = 0; run < 7; run += 1) {
        const start = performance.now();
        const shown = engine.readOutPool(text, ',', frame);
        times.push(performance.now() - start);
        if (shown.rows.length !== 50) {
            throw new Error(`${name}: ${shown.rows.length} rows`);
        }
    }
    console.log(`${name}: ${median(times).toFixed(1)} ms`);
}
