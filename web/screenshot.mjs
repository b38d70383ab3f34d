// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Phone-size screenshots of the page in Debian's headless Chromium, for the
// README, in the light scheme and in the dark one (web-dark.png, ...): the
// main view with a report, the luck view for the standing example
// (0,46 %, level 995, 41 a minute, 9000 killed, 30 collected, a price of
// 15 kk and a 120-minute evening), the diary view with three evenings
// at that chance, and "Все фермы" with a second farm kept beside it.
//   node screenshot.mjs <node_modules folder> <site folder> <pictures folder>
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveSite } from './serve.mjs';

const [nodeModules, site, pictures] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const puppeteer = require('puppeteer-core');

const server = await serveSite(site);
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--accept-lang=ru-RU', '--hide-scrollbars'],
});
const origin = `http://127.0.0.1:${server.address().port}`;
const luckAddress = '#view=luck&report-rate=41&chance=0%2C46&materials=50&level=995&rate=41&income=5&killed=9000&collected=30&price=15&evening=120';
for (const [scheme, suffix] of [['light', ''], ['dark', '-dark']]) {
    const page = await browser.newPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(`${origin}/`);
    await page.click('#generate');
    await page.waitForFunction(() => document.querySelector('#report').textContent.includes('== Уровень 1000'));
    await page.$eval('#report', (report) => { report.scrollTop = 0; report.blur(); });
    await page.screenshot({ path: path.join(pictures, `web${suffix}.png`) });

    await page.goto(`${origin}/${luckAddress}`);
    await page.waitForFunction(() => document.querySelector('#standing').textContent !== ''
        && document.querySelector('#picture-drawing').childElementCount > 0);
    await page.screenshot({ path: path.join(pictures, `web-luck${suffix}.png`), fullPage: true });

    await page.evaluate(() => localStorage.setItem('tallowick.diary', 'дата,минут,мобов,собрано\n'
        + '2026-12-14,120,4800,12\n2026-12-15,120,4800,11\n2026-12-16,120,4800,12\n'));
    await page.goto(`${origin}/${luckAddress.replace('view=luck', 'view=diary')}`);
    await page.reload();
    await page.waitForFunction(() => document.querySelector('#diary-sums').textContent !== ''
        && document.querySelector('#diary-picture-drawing').childElementCount > 0);
    await page.$eval('#diary-date', (date) => { date.value = '2026-12-17'; });
    await page.screenshot({ path: path.join(pictures, `web-diary${suffix}.png`), fullPage: true });

    // A second character's materials at level 800, kept as a farm of its own.
    await page.evaluate(() => {
        localStorage.setItem('tallowick.farms', JSON.stringify({
            farms: [{ id: 1, name: 'Ферма 1' }, { id: 2, name: 'Кладбище, второй персонаж' }], chosen: 1, next: 3,
        }));
        localStorage.setItem('tallowick.luck-fields.2', JSON.stringify({
            chance: '1/250', materials: '40', level: '800', rate: '35', income: '5', killed: '9000', collected: '30',
        }));
    });
    await page.goto(`${origin}/${luckAddress.replace('view=luck', 'view=farms')}`);
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#farms-table tbody tr').length === 2);
    await page.screenshot({ path: path.join(pictures, `web-farms${suffix}.png`), fullPage: true });
    await page.close();
}
await browser.close();
server.close();
