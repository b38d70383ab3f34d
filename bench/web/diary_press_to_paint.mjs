// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// From a press of "Записать вечер" to the frame that shows the new row and
// lines, with a diary of 9 999 evenings, on to the diary kept in the
// browser's storage, and to the frame that shows the way so far drawn anew;
// then, with every evening shown, from the press
// that writes a mended evening back to the frame that shows its row; in one
// engine (chromium, firefox or webkit).
//   node diary_press_to_paint.mjs <engine> <node_modules folder> <site folder>
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveSite } from '../../web/serve.mjs';
import { startEngine } from '../../web/tests/browsers.mjs';
import { installFrameDrawn, median, oneLetterToPaint } from './frame_clock.mjs';

const [engineName, nodeModules, site] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const engine = await startEngine(engineName, { puppeteer: require('puppeteer-core'), axeSource: '' });
const server = await serveSite(site);
const Presses = 31;
const Evenings = 9999;

// In the page, once: a row added to the table's body, and when the diary
// was last written to the browser's storage.
function installHelpers() {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function keptAt(key, value) {
        setItem.call(this, key, value);
        if (key === 'tallowick.diary') {
            window.bench.keptAt = performance.now();
        }
    };
    window.bench = {
        keptAt: 0,
        rowAdded: (rows) => new Promise((resolve) => {
            const observer = new MutationObserver((changes) => {
                if (changes.some((change) => change.addedNodes.length > 0)) {
                    observer.disconnect();
                    resolve();
                }
            });
            observer.observe(rows, { childList: true });
        }),
    };
}

// In the page: a press at a random moment of a frame, the time to the end
// of the frame that shows the row, and to the end of the one that shows
// the picture laid out for it; then the evening is removed again, so that
// every press finds the same diary.
async function pressToPaint() {
    const rows = document.querySelector('#diary-table tbody');
    const picture = document.querySelector('#diary-picture');
    const sums = document.querySelector('#diary-sums');
    const before = sums.textContent;
    document.querySelector('#diary-killed').value = '4800';
    document.querySelector('#diary-collected').value = '12';
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    const pictureDrawn = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
            if (picture.getAttribute('aria-busy') === 'false') {
                observer.disconnect();
                resolve();
            }
        });
        observer.observe(picture, { attributes: true, attributeFilter: ['aria-busy'] });
    });
    const rowIn = window.bench.rowAdded(rows);
    const start = performance.now();
    document.querySelector('#write-evening').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    await rowIn;
    const rowPainted = await window.frameDrawn() - start;
    while (window.bench.keptAt < start) {
        await new Promise((resolve) => setTimeout(resolve, 1));
    }
    const kept = window.bench.keptAt - start;
    await pictureDrawn;
    const picturePainted = await window.frameDrawn() - start;
    document.querySelector('#remove-evening').click();
    while (sums.textContent !== before || picture.getAttribute('aria-busy') !== 'false') {
        await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return [rowPainted, picturePainted, kept];
}

// In the page, every evening shown: an evening's minutes mended, from the
// press to the frame that shows its row.
async function mendToPaint(index) {
    const rows = document.querySelector('#diary-table tbody');
    const form = document.querySelector('#diary-form');
    rows.rows[index].querySelector('button').click();
    document.querySelector('#diary-minutes').value = String(60 + Math.floor(Math.random() * 60));
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    const rowIn = window.bench.rowAdded(rows);
    const start = performance.now();
    document.querySelector('#write-evening').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    await rowIn;
    const painted = await window.frameDrawn() - start;
    while (form.getAttribute('aria-busy') !== 'false') {
        await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return painted;
}

function diaryOf(count) {
    const lines = ['дата,минут,мобов,собрано'];
    for (let evening = 0; evening < count; evening += 1) {
        lines.push(`2026-12-14,120,${4000 + (evening % 1000)},${10 + (evening % 7)}`);
    }
    return `${lines.join('\r\n')}\r\n`;
}

const origin = `http://127.0.0.1:${server.address().port}`;
const page = await engine.open(origin, { width: 800, height: 900 });
await page.waitFor(() => document.querySelector('#luck-level')?.options.length > 1);
await page.evaluate((csv) => localStorage.setItem('tallowick.diary', csv), diaryOf(Evenings));
await page.goto('/#view=luck&chance=0%2C46&level=995&materials=50');
await page.reload();
await page.waitFor((count) => document.querySelector('#diary-sums').textContent.includes(`вечеров: ${count},`), Evenings);
await page.evaluate(() => document.querySelector('#diary-button').click());
await page.waitFor(() => !document.querySelector('#diary-view').hidden
    && document.querySelectorAll('#diary-picture .way').length === 1);
await page.evaluate(installHelpers);
await page.evaluate(installFrameDrawn);
// The engine's first calls are slower than the rest.
for (let press = 0; press < 3; press += 1) {
    await page.evaluate(pressToPaint);
}
const untilRow = [];
const untilPicture = [];
const untilKept = [];
for (let press = 0; press < Presses; press += 1) {
    const [row, picture, kept] = await page.evaluate(pressToPaint);
    untilRow.push(row);
    untilPicture.push(picture);
    untilKept.push(kept);
}
const floor = [];
for (let change = 0; change < Presses; change += 1) {
    floor.push(await page.evaluate(oneLetterToPaint, '#diary-title'));
}
await page.evaluate(() => document.querySelector('#show-all-evenings').click());
await page.waitFor((count) => document.querySelectorAll('#diary-table tbody tr').length === count, Evenings);
const untilMended = [];
for (let press = 0; press < Presses; press += 1) {
    untilMended.push(await page.evaluate(mendToPaint, Math.floor(Math.random() * 100)));
}
const line = (name, times) => `${name.padEnd(26)} median ${median(times).toFixed(1).padStart(6)} ms, min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}`;
console.log(`${engineName}: "Записать вечер" with ${Evenings} evenings, ${Presses} presses; goal one frame (16.7 ms) to the row`);
console.log(line('to the row and lines', untilRow));
console.log(line('to the diary kept', untilKept));
console.log(line('to the picture drawn anew', untilPicture));
console.log(line('one letter (the floor)', floor));
console.log(line(`a mend, ${Evenings} rows shown`, untilMended));
console.log(`${engineName}: the press costs ${(median(untilRow) - median(floor)).toFixed(1)} ms beyond the floor`);
await page.close();
await engine.closePages();
await engine.close();
server.close();
