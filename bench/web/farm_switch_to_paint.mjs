// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Choosing the other of two farms, each with a diary of 9 999 evenings, in
// the luck view: from the choice to the frame that shows its fields, and to
// the frame that shows its readout (made by the engine) and its diary's
// newest rows; against the clock's floor. In one engine (chromium, firefox
// or webkit). Then the page opened with one farm kept against fifty.
//   node farm_switch_to_paint.mjs <engine> <node_modules folder> <site folder>
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveSite } from '../../web/serve.mjs';
import { startEngine } from '../../web/tests/browsers.mjs';
import { installFrameDrawn, median, oneLetterToPaint } from './frame_clock.mjs';

const [engineName, nodeModules, site] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const engine = await startEngine(engineName, { puppeteer: require('puppeteer-core'), axeSource: '' });
const server = await serveSite(site);
const Choices = 21;
const Evenings = 9999;

function diaryOf(count, mobs) {
    const lines = ['дата,минут,мобов,собрано'];
    for (let evening = 0; evening < count; evening += 1) {
        lines.push(`2026-12-14,120,${mobs},12`);
    }
    return `${lines.join('\r\n')}\r\n`;
}

// In the page: `count` farms, each with its fields and its diary.
function keepFarms([count, diaries]) {
    localStorage.clear();
    const farms = Array.from({ length: count }, (_, index) => ({ id: index + 1, name: `Ферма ${index + 1}` }));
    localStorage.setItem('tallowick.farms', JSON.stringify({ farms, chosen: 1, next: count + 1 }));
    farms.forEach(({ id }, index) => {
        const suffix = id === 1 ? '' : `.${id}`;
        localStorage.setItem(`tallowick.luck-fields${suffix}`, JSON.stringify({
            chance: index % 2 === 0 ? '0,46' : '1/250', level: '995', materials: '50', rate: '41', income: '5',
        }));
        localStorage.setItem(`tallowick.diary${suffix}`, diaries[index % 2]);
    });
}

// In the page: the other farm chosen at a random moment of a frame; the
// time to the end of the frame that shows its fields, and of the one that
// shows its readout and its diary's rows.
async function chooseToPaint(name) {
    const choice = document.querySelector('#farm-choice');
    const killed = document.querySelector('#luck-killed');
    const before = killed.value;
    const shown = () => killed.value !== before && killed.readOnly
        && document.querySelector('#luck-table tbody').getAttribute('aria-busy') === 'false'
        && document.querySelector('#standing').textContent !== ''
        && document.querySelector('#diary-sums').textContent.includes(killed.value);
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    const start = performance.now();
    choice.value = [...choice.options].find((option) => option.text === name).value;
    choice.dispatchEvent(new Event('change'));
    const fields = document.querySelector('#luck-chance').value;
    let fieldsPainted = null;
    for (;;) {
        const drawn = await window.frameDrawn();
        if (fieldsPainted === null && document.querySelector('#luck-chance').value !== fields) {
            fieldsPainted = drawn - start;
        }
        if (shown()) {
            return [fieldsPainted ?? drawn - start, drawn - start];
        }
    }
}

const origin = `http://127.0.0.1:${server.address().port}`;
const page = await engine.open(origin, { width: 800, height: 900 });
await page.waitFor(() => document.querySelector('#luck-level')?.options.length > 1);
await page.evaluate(keepFarms, [2, [diaryOf(Evenings, 4800), diaryOf(Evenings, 4700)]]);
await page.goto('/#view=luck');
await page.reload();
await page.waitFor((count) => document.querySelector('#diary-sums').textContent.includes(`вечеров: ${count},`), Evenings);
await page.evaluate(installFrameDrawn);
// The first visit to the other farm reads its diary from storage.
const firstVisit = await page.evaluate(chooseToPaint, 'Ферма 2');
const untilFields = [];
const untilShown = [];
for (let choice = 0; choice < Choices; choice += 1) {
    const [fields, all] = await page.evaluate(chooseToPaint, choice % 2 === 0 ? 'Ферма 1' : 'Ферма 2');
    untilFields.push(fields);
    untilShown.push(all);
}
const floor = [];
for (let change = 0; change < Choices; change += 1) {
    floor.push(await page.evaluate(oneLetterToPaint, '#luck-title'));
}
const line = (name, times) => `${name.padEnd(34)} median ${median(times).toFixed(1).padStart(6)} ms, min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}`;
console.log(`${engineName}: the other of two farms of ${Evenings} evenings chosen, ${Choices} times; goal one frame (16.7 ms)`);
console.log(line('to its fields', untilFields));
console.log(line('to its readout and diary rows', untilShown));
console.log(line('one letter (the floor)', floor));
console.log(`${engineName}: the first visit, its diary read from storage: ${firstVisit[1].toFixed(1)} ms; `
    + `a choice costs ${(median(untilShown) - median(floor)).toFixed(1)} ms beyond the floor`);

// Start-up: the page opened on the luck view, to its readout shown, with
// one farm kept and with fifty.
const startTimes = {};
for (const count of [1, 50]) {
    await page.evaluate(keepFarms, [count, [diaryOf(200, 4800), diaryOf(200, 4700)]]);
    startTimes[count] = [];
    for (let run = 0; run < 5; run += 1) {
        await page.reload();
        startTimes[count].push(await page.waitFor(() => document.querySelector('#diary-view').dataset.ready !== undefined
            && document.querySelector('#standing').textContent !== '' && performance.now()));
    }
}
console.log(`${engineName}: the page opened to its readout with 1 farm kept ${median(startTimes[1]).toFixed(0)} ms, `
    + `with 50 farms ${median(startTimes[50]).toFixed(0)} ms (ratio ${(median(startTimes[50]) / median(startTimes[1])).toFixed(2)})`);
await page.close();
await engine.closePages();
await engine.close();
server.close();
