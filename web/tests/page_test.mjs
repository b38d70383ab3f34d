// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page in Debian's headless Chromium, used as a player uses it: found by
// what is seen and heard (captions, names, roles), typed into and clicked.
//   node page_test.mjs <node_modules folder> <site folder> [native tallowick-report]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import assert from 'node:assert/strict';
import { serveSite } from '../serve.mjs';

const [nodeModules, site, nativeReport] = process.argv.slice(2);
// npm's packages are installed in the build, not beside this file.
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const puppeteer = require('puppeteer-core');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const server = await serveSite(site);
const origin = `http://127.0.0.1:${server.address().port}`;

// The figures the report's own rules give for rate 41 (see the README's
// worked rows); the whole report is compared with the native companion's.
const FirstRow = 'шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк';
const Level995Row1330 = 'шанс 0,46% | мобы 10906 | время 266 | стоимость времени 1330кк';

function nativeLines(args) {
    if (!nativeReport) {
        return null;
    }
    try {
        return execFileSync(nativeReport, args, { encoding: 'utf8' }).split('\n').slice(0, -1);
    } catch (failure) {
        return failure.stdout.split('\n').slice(0, -1);
    }
}

async function launch(language) {
    return puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: [
            '--no-sandbox', '--disable-dev-shm-usage', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--accept-lang=${language}`,
        ],
    });
}
const browsers = { ru: await launch('ru-RU'), en: await launch('en-US') };

// A fresh profile for each test: no service worker or cache of another.
async function openPage({ language = 'ru', address = '/', viewport = { width: 800, height: 900 } } = {}) {
    const context = await browsers[language].createBrowserContext();
    const page = await context.newPage();
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            page.problems.push(`console: ${message.text()}`);
        }
    });
    page.on('request', (request) => {
        const url = new URL(request.url());
        if (!['data:', 'blob:'].includes(url.protocol) && url.origin !== origin) {
            page.problems.push(`request to another origin: ${request.url()}`);
        }
    });
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
            console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
        });
    });
    await page.setViewport(viewport);
    await page.goto(origin + address);
    return page;
}

async function closePage(page) {
    const { problems } = page;
    await page.browserContext().close();
    assert.deepEqual(problems, [], 'the page reported problems');
}

const reportLines = (page) => page.$eval('::-p-aria(Отчёт)', (area) => area.value.split('\n'));

async function waitForLines(page, count) {
    await page.waitForFunction(
        (wanted) => document.querySelector('textarea').value.split('\n').length >= wanted, {}, count);
}

async function press(page, name) {
    await page.click(`::-p-aria(${name}[role="button"])`);
}

async function typeInto(page, caption, text) {
    const field = await page.$(`::-p-aria(${caption})`);
    await field.click({ count: 3 });
    await page.keyboard.press('Backspace');
    await field.type(text);
}

const tests = [];
function test(name, body) {
    tests.push({ name, body });
}

test('the main road gives the exact report, twice, in a Russian browser', async () => {
    const page = await openPage();
    assert.equal(await page.title(), 'Quenmar - Tallowick');
    assert.equal(await page.$eval('html', (html) => html.lang), 'ru');
    const rate = await page.$('::-p-aria(Мобов в минуту:)');
    assert.equal(await rate.evaluate((field) => field.value), '41');
    assert.equal(await rate.evaluate((field) => document.activeElement === field), true);
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    const lines = await reportLines(page);
    assert.equal(lines.length, 563);
    assert.equal(lines[1], ' ');
    assert.equal(lines[3], FirstRow);
    assert.ok(lines.includes(Level995Row1330));
    assert.equal(lines.at(-1), 'шанс 0,07% | мобы 155800 | время 3800 | стоимость времени 19000кк');
    const native = nativeLines(['--decimal-separator', ',', '41']);
    if (native) {
        assert.deepEqual(lines, native);
    }
    await press(page, 'Расчитать');
    await waitForLines(page, 1126);
    const twice = await reportLines(page);
    assert.equal(twice.length, 1126);
    assert.deepEqual(twice.slice(563), lines);
    await closePage(page);
});

test('an English browser writes the chance with a full stop', async () => {
    const page = await openPage({ language: 'en' });
    await typeInto(page, 'Мобов в минуту:', '8');
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    const lines = await reportLines(page);
    // 100 / ((100 / 5 × 8) / 7) = 4.375, written half up.
    assert.ok(lines.includes('шанс 4.38% | мобы 160 | время 20 | стоимость времени 100кк'));
    const native = nativeLines(['--decimal-separator', '.', '8']);
    if (native) {
        assert.deepEqual(lines, native);
    }
    await closePage(page);
});

test('the rate field refuses letters and steps with the arrow keys', async () => {
    const page = await openPage();
    const rate = await page.$('::-p-aria(Мобов в минуту:)');
    await rate.type('x');
    assert.equal(await rate.evaluate((field) => field.value), '41');
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction((field) => field.value === '42', {}, rate);
    await typeInto(page, 'Мобов в минуту:', '0');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction((field) => field.value === '-1', {}, rate);
    await page.keyboard.press('Enter'); // does not make a report
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    const lines = await reportLines(page);
    assert.equal(lines[3], 'шанс -700,00% | мобы -1 | время 1 | стоимость времени 5кк');
    await closePage(page);
});

test('rate 0 gives three lines and a modal error box that gives the focus back', async () => {
    const page = await openPage();
    await page.$eval('textarea', (area) => { area.value = 'мои заметки'; });
    await typeInto(page, 'Мобов в минуту:', '');
    await press(page, 'Расчитать');
    const dialog = await page.waitForSelector('::-p-aria([role="dialog"])');
    assert.equal(await dialog.evaluate((box) => box.open && box.matches(':modal')), true);
    assert.equal(await dialog.evaluate((box) => box.querySelector('p').textContent),
        'Floating point division by zero.');
    const ok = await page.$('::-p-aria(OK[role="button"])');
    assert.equal(await ok.evaluate((button) => document.activeElement === button), true);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('dialog') !== null), true);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog').open);
    assert.deepEqual(await reportLines(page), [
        'мои заметки',
        'В основе взято выбивание 50кк(410мобов) за 10 мин (120 мобов на крупной локации)',
        ' ',
        '== Уровень 110, 7 материалов:',
    ]);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Расчитать');
    await typeInto(page, 'Мобов в минуту:', '41');
    await press(page, 'Расчитать');
    await waitForLines(page, 567);
    await closePage(page);
});

test('the Authors view has the same texts and links', async () => {
    const page = await openPage();
    await page.click('::-p-aria(Авторы[role="link"])');
    await page.waitForSelector('::-p-aria(Авторы[role="heading"])', { visible: true });
    const text = await page.$eval('#authors-view', (view) => view.innerText);
    for (const expected of ['Tallowick', 'Обратная связь:', 'support@example.org', 'http://www.example.org/', 'ICQ 123456789']) {
        assert.ok(text.includes(expected), expected);
    }
    const mail = await page.$('::-p-aria(support@example.org)');
    assert.equal(await mail.evaluate((link) => link.getAttribute('href')), 'mailto:support@example.org?subject=Ossitane');
    const web = await page.$('::-p-aria(http://www.example.org/)');
    assert.deepEqual(await web.evaluate((link) => [link.getAttribute('href'), link.target, link.rel]),
        ['http://www.example.org/', '_blank', 'noopener noreferrer']);
    await mail.evaluate((link) => {
        // The mail program is not ours to start here: only the click's mark.
        link.addEventListener('click', (event) => event.preventDefault());
        link.click();
    });
    assert.equal(await mail.evaluate((link) => getComputedStyle(link).color), 'rgb(128, 0, 0)');
    await press(page, 'Назад');
    await page.waitForSelector('::-p-aria(Расчитать[role="button"])', { visible: true });
    await closePage(page);
});

const StandingFields = [
    ['Шанс за моба, % или 1/N:', '0,46'],
    ['Мобов в минуту:', '41'],
    ['Уже убито мобов:', '9000'],
    ['Уже собрано:', '30'],
];

async function tableRows(page) {
    return page.$$eval('table tbody tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
}

async function waitForStanding(page, text) {
    await page.waitForFunction((wanted) => document.querySelector('#standing').textContent === wanted, {}, text);
}

function nativeStandingRows() {
    const native = nativeLines(['--decimal-separator', ',', '--chance', '0,46', '--level', '995', '--killed', '9000', '--collected', '30', '41']);
    return native?.filter((line) => line.includes(' | мобы ')).map((line) => {
        const [label, mobs, minutes, cost] = line.split(' | ');
        return [label, mobs.slice('мобы '.length), minutes.slice('время '.length), cost.slice('стоимость времени '.length, -2)];
    });
}

test('the luck view gives the standing example digit for digit, and a link shows it anew', async () => {
    const page = await openPage();
    await press(page, 'Удача…');
    const luckView = '#luck-view';
    await page.waitForSelector(luckView, { visible: true });
    const luckField = (caption) => `${luckView} ::-p-aria(${caption})`;
    for (const [caption, text] of StandingFields) {
        const field = await page.$(luckField(caption));
        await field.click({ count: 3 });
        await page.keyboard.press('Backspace');
        await field.type(text);
    }
    await page.select(luckField('или уровень:'), '995');
    assert.equal(await page.$eval(luckField('Материалов:'), (field) => field.value), '50');
    await waitForStanding(page, 'Больше собрали бы 96,0% игроков, осталось 20.');
    await page.waitForFunction(() => document.querySelector('tbody td').textContent !== '');
    const rows = await tableRows(page);
    assert.deepEqual(rows[0], ['в среднем', '4348', '106,0', '530']);
    const native = nativeStandingRows();
    if (native) {
        assert.deepEqual(rows, native);
    }
    const picture = await page.$('::-p-aria(Вероятность собрать все материалы[role="image"])');
    const labels = await picture.evaluate((svg) => [...svg.querySelectorAll('text')].map((text) => text.textContent));
    for (const label of ['в среднем', 'удача 50%', 'удача 90%', 'удача 99%', 'Минуты фарма', 'Собрано всё, %']) {
        assert.ok(labels.includes(label), label);
    }
    const link = page.url();
    assert.match(link, /#.*chance=0%2C46/);
    await closePage(page);

    const friend = await openPage({ address: link.slice(origin.length) });
    await friend.waitForSelector(luckView, { visible: true });
    await waitForStanding(friend, 'Больше собрали бы 96,0% игроков, осталось 20.');
    await friend.waitForFunction(() => document.querySelector('tbody td').textContent !== '');
    assert.deepEqual(await tableRows(friend), rows);
    assert.equal(await friend.$eval('#level', (select) => select.value), '995');
    await closePage(friend);

    // The same link pasted into a tab where the page is already open.
    const openTab = await openPage();
    await press(openTab, 'Расчитать');
    await waitForLines(openTab, 563);
    await openTab.goto(link);
    await openTab.waitForSelector(luckView, { visible: true });
    await waitForStanding(openTab, 'Больше собрали бы 96,0% игроков, осталось 20.');
    await openTab.waitForFunction(() => document.querySelector('tbody td').textContent === '4348');
    // The report, hidden behind the luck view, stays.
    assert.equal(await openTab.$eval('#report', (area) => area.value.split('\n').length), 563);
    await closePage(openTab);
});

test('"Удача…" fills the luck view from the report row under the caret', async () => {
    const page = await openPage();
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    await page.$eval('textarea', (area, row) => {
        area.focus();
        const at = area.value.indexOf(row) + 5;
        area.setSelectionRange(at, at);
    }, Level995Row1330);
    await press(page, 'Удача…');
    await page.waitForSelector('#luck-view', { visible: true });
    const fields = await page.$$eval('#luck-form input, #luck-form select', (inputs) => inputs.map((input) => input.value));
    assert.deepEqual(fields, ['50/10906', '50', '995', '41', '5', '', '']);
    // 50 materials at 50/10906 a mob: 10906 mobs on average, 266 minutes.
    await page.waitForFunction(() => document.querySelector('tbody td').textContent === '10906');
    assert.deepEqual((await tableRows(page))[0], ['в среднем', '10906', '266,0', '1330']);
    await closePage(page);
});

test('a value the luck view cannot use is named, and typed markup stays text', async () => {
    const page = await openPage();
    await press(page, 'Удача…');
    await page.waitForSelector('#luck-view', { visible: true });
    await page.type('#luck-view ::-p-aria(Шанс за моба, % или 1/N:)', '<img src=x onerror=alert(1)>');
    await page.waitForFunction(() => document.querySelector('#luck-message').textContent.startsWith('Шанс:'));
    assert.equal(await page.$eval('#luck-message', (line) => line.textContent),
        'Шанс: нужен процент больше 0 и не больше 100, например 0,46, или доля вида 1/250.');
    assert.equal(await page.$('img'), null);
    assert.deepEqual((await tableRows(page))[0], ['в среднем', '', '', '']);
    assert.equal(await page.$eval('#picture-drawing', (group) => group.childElementCount), 0);
    await closePage(page);
});

test('an address made to break the page opens the main view, its text as text', async () => {
    const page = await openPage({
        address: '/#view=__proto__&report-rate=%3Cimg%20src%3Dx%3E&chance=%3Cb%3E1%3C%2Fb%3E&level=constructor',
    });
    await page.waitForSelector('#main-view', { visible: true });
    assert.equal(await page.$eval('::-p-aria(Мобов в минуту:)', (field) => field.value), '<img src=x>');
    await press(page, 'Расчитать');
    await page.waitForSelector('dialog[open]');
    assert.equal(await page.$('img'), null);
    await page.keyboard.press('Enter');
    await press(page, 'Удача…');
    await page.waitForFunction(() => document.querySelector('#luck-message').textContent.startsWith('Шанс:'));
    assert.equal(await page.$eval('#chance', (field) => field.value), '<b>1</b>');
    assert.equal(await page.$('b'), null);
    await closePage(page);
});

test('after one visit the page opens and computes with no network', async () => {
    const page = await openPage();
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
        }
    });
    await page.setOfflineMode(true);
    await page.reload();
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    assert.equal((await reportLines(page))[3], FirstRow);
    await press(page, 'Удача…');
    await typeInto(page, 'Шанс за моба, % или 1/N:', '1/250');
    await page.waitForFunction(() => document.querySelector('tbody td').textContent === '1750');
    await closePage(page);
});

async function checkPhoneView(page, view) {
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.equal(overflow, 0, `${view}: the page scrolls sideways`);
    const small = await page.evaluate(() => [...document.querySelectorAll('button, input, select, a')]
        .filter((control) => control.offsetParent !== null)
        .map((control) => [control.textContent.trim() || control.id, control.getBoundingClientRect(), getComputedStyle(control).fontSize])
        .filter(([, box, size]) => box.width < 48 || box.height < 48 || parseFloat(size) < 16)
        .map(([name, box, size]) => `${name} ${box.width}×${box.height} ${size}`));
    assert.deepEqual(small, [], `${view}: controls too small for a finger`);
}

test('on a 320 px phone nothing scrolls sideways and every control fits a finger', async () => {
    const page = await openPage({ viewport: { width: 320, height: 640, isMobile: true, hasTouch: true } });
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    await checkPhoneView(page, 'main');
    await press(page, 'Удача…');
    await typeInto(page, 'Шанс за моба, % или 1/N:', '0,46');
    await page.waitForFunction(() => document.querySelector('tbody td').textContent !== '');
    await checkPhoneView(page, 'luck');
    await press(page, 'Назад');
    await page.click('::-p-aria(Авторы[role="link"])');
    await page.waitForSelector('#authors-view', { visible: true });
    await checkPhoneView(page, 'authors');
    await closePage(page);
});

async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        });
        return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(', ')}`);
    });
}

test('axe-core finds no WCAG 2.1 A or AA violation in any view', async () => {
    const page = await openPage();
    await press(page, 'Расчитать');
    await waitForLines(page, 563);
    assert.deepEqual(await axeViolations(page), [], 'main view');
    await press(page, 'Удача…');
    await typeInto(page, 'Шанс за моба, % или 1/N:', '0,46');
    await page.waitForFunction(() => document.querySelector('tbody td').textContent !== '');
    assert.deepEqual(await axeViolations(page), [], 'luck view');
    await typeInto(page, 'Материалов:', '0');
    await page.waitForFunction(() => document.querySelector('#luck-message').textContent !== '');
    assert.deepEqual(await axeViolations(page), [], 'luck view with a message');
    await press(page, 'Назад');
    await page.click('::-p-aria(Авторы[role="link"])');
    await page.waitForSelector('#authors-view', { visible: true });
    assert.deepEqual(await axeViolations(page), [], 'authors view');
    await press(page, 'Назад');
    await typeInto(page, 'Мобов в минуту:', '0');
    await press(page, 'Расчитать');
    await page.waitForSelector('dialog[open]');
    assert.deepEqual(await axeViolations(page), [], 'error box');
    await closePage(page);
});

test('the keyboard alone reaches and uses every control', async () => {
    const page = await openPage();
    const reached = [];
    for (let step = 0; step < 8; step += 1) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.textContent.trim() || document.activeElement.id));
    }
    for (const control of ['Расчитать', 'Авторы', 'Удача…', 'report']) {
        assert.ok(reached.includes(control), `${control} is not reached by Tab: ${reached}`);
    }
    await page.$eval('::-p-aria(Авторы[role="link"])', (link) => link.focus());
    await page.keyboard.press('Enter');
    await page.waitForSelector('#authors-view', { visible: true });
    await page.$eval('#authors-view ::-p-aria(Назад[role="button"])', (button) => button.focus());
    await page.keyboard.press('Space');
    await page.waitForSelector('#main-view', { visible: true });
    await page.$eval('::-p-aria(Расчитать[role="button"])', (button) => button.focus());
    await page.keyboard.press('Enter');
    await waitForLines(page, 563);
    await closePage(page);
});

let failed = 0;
for (const { name, body } of tests) {
    try {
        await body();
        console.log(`ok   ${name}`);
    } catch (error) {
        failed += 1;
        console.log(`FAIL ${name}\n${error.stack}`);
    }
}
await Promise.all(Object.values(browsers).map((browser) => browser.close()));
server.close();
console.log(`${tests.length - failed} of ${tests.length} passed`);
process.exit(failed === 0 ? 0 : 1);
