// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// From a press of "Расчитать" to the frame that shows its report, with 0,
// 10 and 100 reports already above it, in one engine (chromium, firefox or
// webkit), driven as the page's tests drive it.
//   node press_to_paint.mjs <engine> <node_modules folder> <site folder>
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveSite } from '../../web/serve.mjs';
import { startEngine } from '../../web/tests/browsers.mjs';
import { median, oneLetterToPaint } from './frame_clock.mjs';

const [engineName, nodeModules, site] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const engine = await startEngine(engineName, { puppeteer: require('puppeteer-core'), axeSource: '' });
const server = await serveSite(site);
const Presses = 41;

// In the page: presses until `count` reports are in the report, each
// awaited, as a player pressing again and again.
async function fillWith(count) {
    const report = document.querySelector('#report');
    const button = document.querySelector('#generate');
    report.replaceChildren();
    for (let press = 0; press < count; press += 1) {
        const before = report.children.length;
        button.click();
        while (report.children.length === before) {
            await new Promise((resolve) => setTimeout(resolve, 1));
        }
    }
}

// In the page: the time from the click's event to the end of the first
// frame drawn after the report is in; then that report is taken away, so
// that every press finds the same number above it. A player's click comes
// at any moment of a frame, not just after one is drawn: each press waits
// a random part of a frame first, so that the median holds the half frame
// a real press waits on average, not a whole one.
async function pressToPaint() {
    const report = document.querySelector('#report');
    const button = document.querySelector('#generate');
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    const blocksBefore = report.children.length;
    const appended = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
            observer.disconnect();
            resolve(performance.now());
        });
        observer.observe(report, { childList: true });
    });
    const clicked = new Promise((resolve) => button.addEventListener('click', (event) => resolve(event.timeStamp), { once: true }));
    button.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    const start = await clicked;
    const inReport = await appended;
    // This frame lays out and paints the report; the next task after it
    // comes once it is drawn.
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(0);
    });
    const time = performance.now() - start;
    while (report.children.length > blocksBefore) {
        report.lastChild.remove();
    }
    return [time, inReport - start];
}

const page = await engine.open(`http://127.0.0.1:${server.address().port}`, { width: 800, height: 900 });
await page.waitFor(() => document.querySelector('#luck-level, #level')?.options.length > 1);
// The engine's first calls are slower than the rest.
await page.evaluate(fillWith, 10);
console.log(`${engineName}: "Расчитать" to the report painted, ${Presses} presses each; goal one frame (16.7 ms)`);
console.log('reports above   median      min      max   of which until the report is in');
const medians = {};
for (const before of [0, 10, 100]) {
    await page.evaluate(fillWith, before);
    const times = [];
    const untilIn = [];
    for (let press = 0; press < Presses; press += 1) {
        const [time, inReport] = await page.evaluate(pressToPaint);
        times.push(time);
        untilIn.push(inReport);
    }
    medians[before] = median(times);
    console.log(`${String(before).padStart(13)} ${median(times).toFixed(1).padStart(8)} ms ${Math.min(...times).toFixed(1).padStart(6)} ${Math.max(...times).toFixed(1).padStart(8)} ${median(untilIn).toFixed(1).padStart(10)} ms`);
}
const floor = [];
for (let change = 0; change < Presses; change += 1) {
    floor.push(await page.evaluate(oneLetterToPaint, 'h1'));
}
console.log(`${engineName}: one letter added, to its frame painted (the clock's floor): median ${median(floor).toFixed(1)} ms`);
console.log(`${engineName}: with 100 reports above, ${(medians[100] / medians[0]).toFixed(2)} times the empty case (goal at most 1.5)`);
await page.close();
await engine.closePages();
await engine.close();
server.close();
