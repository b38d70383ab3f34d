// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's engine making the diary's picture for a farm of one evening of
// 10^12 mobs, each chance anew (the band made again), in Node: what the
// page's worker is busy with after the chance changes. Medians of a few.
//   node diary_band_engine.mjs <build/wasm/web/engine.js>
import { loadEngines } from '../../web/tests/engines.mjs';
import { median } from './frame_clock.mjs';

const [enginePath] = process.argv.slice(2);
const engine = await loadEngines(enginePath);
const frame = { width: 480, height: 260, font: { lineHeight: 14, widths: {} } };
engine.startDiary(1, null, ',');
engine.openDiaryCsv('ферма.csv', 'дата;минут;мобов;собрано\r\n;;1000000000000;4600000000\r\n', ',');
console.log('the diary\'s picture of one evening of 10^12 mobs, made anew for each chance; goal 100 ms');
for (const chance of ['0,0001', '0,46', '1/3', '50', '99,99', '99,9999']) {
    const times = [];
    for (let run = 0; run < 5; run += 1) {
        // Another chance between, so that the band is made, not kept.
        engine.layOutDiaryPicture(run % 2 === 0 ? '0,47' : '0,45', frame, ',');
        const start = performance.now();
        const laidOut = engine.layOutDiaryPicture(chance, frame, ',');
        times.push(performance.now() - start);
        if (!laidOut.picture) {
            throw new Error(`no picture at ${chance}: ${laidOut.message}`);
        }
    }
    console.log(`${chance.padEnd(8)} median ${median(times).toFixed(1).padStart(6)} ms, max ${Math.max(...times).toFixed(1)}`);
}
