// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the page costs a player, in Debian's headless Chromium:
//  1. every file the first visit loads (the service worker keeps them all),
//     compressed with gzip -9 and with brotli;
//  2. the page's main thread while a player types the slowest luck inputs:
//     long tasks (over 50 ms), the longest gap between frames, and how long
//     the worker takes to answer.
//   node page_timings.mjs <node_modules folder> <site folder>
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveSite } from '../../web/serve.mjs';
import { printSizes } from './site_size.mjs';

const [nodeModules, site] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const puppeteer = require('puppeteer-core');

const SlowLuckInputs = [
    { name: '0,46 % × 100000 materials', chance: '0,46', materials: '100000', rate: '41', killed: '', collected: '' },
    { name: '1/2 × 100000, 4e9 killed, 1999999959 collected', chance: '1/2', materials: '100000', rate: '41', killed: '4000000000', collected: '1999999959' },
    { name: '1/10^12 × 100000 materials', chance: '1/1000000000000', materials: '100000', rate: '2147483647', killed: '', collected: '' },
    { name: '0,0001 % × 100000, 10^11 killed, 99000 collected', chance: '0,0001', materials: '100000', rate: '41', killed: '100000000000', collected: '99000' },
    { name: '50 digits: 1/3 × 99999, 299997 killed, 99999 collected', chance: '1/3', materials: '99999', rate: '41', killed: '299997', collected: '99999' },
];

async function typingLuck(page, inputs) {
    await page.evaluate(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) => entry.duration))).observe({ type: 'longtask' });
        window.frameGaps = [];
        let last = performance.now();
        const frame = (now) => { window.frameGaps.push(now - last); last = now; if (!window.stopFrames) requestAnimationFrame(frame); };
        window.stopFrames = false;
        requestAnimationFrame(frame);
    });
    for (const name of ['chance', 'materials', 'rate', 'killed', 'collected']) {
        const field = await page.$(`#luck-form [name="${name}"]`);
        await field.evaluate((input) => { input.value = ''; input.dispatchEvent(new Event('input', { bubbles: true })); });
        await field.type(inputs[name], { delay: 30 });
    }
    const typed = Date.now();
    await page.waitForFunction(() => document.querySelector('#luck-table tbody').getAttribute('aria-busy') === 'false', { polling: 'raf' });
    const answered = Date.now() - typed;
    const measured = await page.evaluate(() => {
        window.stopFrames = true;
        return { longTasks: window.longTasks, longestGap: Math.max(...window.frameGaps.slice(1)) };
    });
    const shown = await page.evaluate(() => document.querySelector('tbody td').textContent
        || document.querySelector('#standing').textContent || document.querySelector('#luck-message').textContent);
    return { ...measured, answered, shown };
}

printSizes(site);
const server = await serveSite(site);
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--accept-lang=ru-RU'],
});
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 900 });
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.click('#luck-button');
await page.waitForSelector('#luck-view:not([hidden])');
console.log('luck inputs typed (30 ms a key)                         long tasks   longest frame gap   answer after last key   first cell, or the standing');
for (const inputs of SlowLuckInputs) {
    const result = await typingLuck(page, inputs);
    console.log(`${inputs.name.padEnd(56)} ${String(result.longTasks.length).padStart(10)} ${result.longestGap.toFixed(1).padStart(16)} ms ${String(result.answered).padStart(18)} ms   ${result.shown}`);
}
await browser.close();
server.close();
