// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page used as a player uses it, in one engine: found by what is seen
// and heard (captions, names, roles), typed into and clicked. The same
// table of cases runs in Chromium, Firefox and WebKit.
// Each engine runs the table in the light scheme and in the dark one.
//   TALLOWICK_ENGINE=chromium|firefox|webkit [TALLOWICK_SCHEME=light|dark]
//   node page_test.mjs <node_modules folder> <site folder> [native tallowick-report]
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import { serveSite } from '../serve.mjs';
import { startEngine, waitUntil } from './browsers.mjs';

const engineName = process.env.TALLOWICK_ENGINE ?? 'chromium';
const scheme = process.env.TALLOWICK_SCHEME ?? 'light';
const [nodeModules, site, nativeReport] = process.argv.slice(2);
// npm's packages are installed in the build, not beside this file.
const require = createRequire(path.join(path.resolve(nodeModules), 'packages.js'));
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const engine = await startEngine(engineName, { puppeteer: require('puppeteer-core'), axeSource, scheme });

// The server a test can turn: another root (a new build), what it says of
// caching, a file changed on the way, or no answer at all (offline). It
// notes the name of each file asked of it.
const serving = { root: site, cacheControl: undefined, offline: false, change: null, asked: [] };
const server = await serveSite(site, 0, {
    root: () => serving.root,
    get cacheControl() {
        return serving.cacheControl;
    },
    intercept(request, response) {
        serving.asked.push(new URL(request.url, 'http://server').pathname.split('/').at(-1));
        if (serving.offline) {
            request.socket.destroy();
            return true;
        }
        return serving.change?.(request, response) ?? false;
    },
});
const origin = `http://127.0.0.1:${server.address().port}`;

// The figures the report's own rules give for rate 41 (see the README's
// worked rows); the whole report is compared with the native companion's.
const FirstRow = 'шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк';
const Level995Row1330 = 'шанс 0,46% | мобы 10906 | время 266 | стоимость времени 1330кк';
const Standing = 'Больше собрали бы 96,0% игроков, осталось 20.';
const Interval = 'По вашим мобам шанс от 0,225% до 0,476% (95%).';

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

const role = {
    button: (name) => ({ name, role: 'button' }),
    link: (name) => ({ name, role: 'link' }),
    field: (name) => ({ name, role: 'textbox' }),
    luckField: (name) => ({ name, role: 'textbox', within: '#luck-view' }),
};

async function openPage(options = {}) {
    return engine.open(origin, options);
}

// Closes the page; whatever it reported, but for what the test expects,
// fails the test.
async function closePage(page, { expected = [] } = {}) {
    const problems = (await page.close()).filter((problem) => !expected.some((pattern) => pattern.test(problem)));
    assert.deepEqual(problems, [], 'the page reported problems');
}

// The report's text, line by line: notes typed into it, then each press's block.
function linesInPage() {
    return [...document.querySelector('#report').childNodes]
        .flatMap((node) => (node.classList?.contains('report-press') ? [...node.childNodes] : [node]))
        .map((node) => node.textContent)
        .filter((text) => text !== '')
        .join('\n')
        .split('\n');
}

const reportLines = (page) => page.evaluate(linesInPage);

async function waitForLines(page, count) {
    await page.waitFor(`(wanted) => (${linesInPage})().length >= wanted`, count);
}

async function tableRows(page) {
    return page.evaluate(() => [...document.querySelectorAll('#luck-table tbody tr')]
        .map((row) => [...row.cells].map((cell) => cell.textContent)));
}

const waitForMean = (page, mobs) =>
    page.waitFor((wanted) => document.querySelector('#luck-table tbody td')?.textContent === wanted, mobs);
const waitForStanding = (page, text) =>
    page.waitFor((wanted) => document.querySelector('#standing').textContent === wanted, text);
const waitForMessage = (page, start) =>
    page.waitFor((wanted) => document.querySelector('#luck-message').textContent.startsWith(wanted), start);
// Once a keystroke's result is shown, nothing below the fields moves: a
// click aimed at "Назад" lands on it, not on a line that pushed it down.
const waitForLuckShown = (page) => page.waitFor(() => ['#luck-table tbody', '#picture']
    .every((at) => document.querySelector(at).getAttribute('aria-busy') === 'false'));
const fieldValue = (page, selector) => page.evaluate((at) => document.querySelector(at).value, selector);

// --- What the browser keeps: the page's database, read and written as
// another tab of the page would.

// In the page: the page's database, opened (made as the page makes it).
function databaseInPage() {
    return new Promise((resolve, reject) => {
        const opening = indexedDB.open('tallowick', 1);
        opening.onupgradeneeded = () => {
            opening.result.createObjectStore('texts');
            opening.result.createObjectStore('taken');
        };
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => resolve(opening.result);
    });
}

// In the page: { key: text } of everything the page keeps.
async function keptInPage(open) {
    const database = await open();
    const store = database.transaction('texts').objectStore('texts');
    const keys = store.getAllKeys();
    const texts = store.getAll();
    return new Promise((resolve, reject) => {
        texts.onsuccess = () => {
            database.close();
            resolve(Object.fromEntries(keys.result.map((key, index) => [key, texts.result[index]])));
        };
        texts.onerror = () => reject(texts.error);
    });
}

// In the page: `entries` ({ key: text, or null to forget it }) written in
// one transaction, everything else forgotten first when `clear`.
async function keepInPage(open, entries, clear) {
    const database = await open();
    const transaction = database.transaction(['texts', 'taken'], 'readwrite');
    const store = transaction.objectStore('texts');
    if (clear) {
        store.clear();
        transaction.objectStore('taken').clear();
    }
    for (const [key, text] of Object.entries(entries)) {
        if (text === null) {
            store.delete(key);
        } else {
            store.put(text, key);
        }
    }
    return new Promise((resolve, reject) => {
        transaction.oncomplete = () => {
            database.close();
            resolve(true);
        };
        transaction.onabort = () => reject(transaction.error);
    });
}

const readKept = `() => (${keptInPage})(${databaseInPage})`;
const keptTexts = (page) => page.evaluate(readKept);
const keptText = async (page, key) => (await keptTexts(page))[key] ?? null;
// Waits until what is kept passes `test(kept, ...args)`, run in the page.
const waitForKept = (page, test, ...args) =>
    page.waitFor(`async (...args) => (${test})(await (${readKept})(), ...args)`, ...args);
const keepInBrowser = (page, entries, { clear = false } = {}) =>
    page.evaluate(`(entries, clear) => (${keepInPage})(${databaseInPage}, entries, clear)`, entries, clear);

async function openLuck(page) {
    await page.click(role.button('Удача…'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
}

const tests = [];
function test(name, body) {
    tests.push({ name, body });
}

test('the main road gives the exact report, twice, in a Russian browser', async () => {
    const page = await openPage();
    assert.equal(await page.evaluate(() => document.title), 'Quenmar - Tallowick');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    await page.find(role.field('Мобов в минуту:'));
    assert.equal(await fieldValue(page, '#rate'), '41');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'rate');
    await page.click(role.button('Расчитать'));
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
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 1126);
    const twice = await reportLines(page);
    assert.equal(twice.length, 1126);
    assert.deepEqual(twice.slice(563), lines);
    // The report is one text box to a screen reader, and Ctrl+A takes it
    // whole, also from the first report, with the second out of sight.
    await page.evaluate(() => {
        document.querySelector('#report').scrollTop = 0;
    });
    await page.click({ name: 'Отчёт', role: 'textbox' });
    await page.press('a', { modifiers: ['Control'] });
    // Firefox gives a selection's text as drawn, and draws what is selected
    // at its next frame: the text is read as a copy a moment later reads it.
    const selected = await page.waitFor(() => {
        const text = document.getSelection().toString().trim().split('\n');
        return text.length === 1126 && text;
    });
    assert.equal(selected.at(-1), lines.at(-1));
    await closePage(page);
});

test('an English browser writes the chance with a full stop', async () => {
    const page = await openPage({ language: 'en-US' });
    await page.typeInto(role.field('Мобов в минуту:'), '8');
    await page.click(role.button('Расчитать'));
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

test('a browser language that is no valid tag ("C") gives a full stop, not a dead page', async () => {
    const page = await openPage({ language: 'C' });
    assert.equal(await page.evaluate(() => navigator.language), 'C');
    await page.typeInto(role.field('Мобов в минуту:'), '8');
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    assert.ok((await reportLines(page)).includes('шанс 4.38% | мобы 160 | время 20 | стоимость времени 100кк'));
    await closePage(page);
});

test('the rate field refuses letters, and arrow keys held down lose no step', async () => {
    const page = await openPage();
    await page.click(role.field('Мобов в минуту:'));
    await page.type('x');
    assert.equal(await fieldValue(page, '#rate'), '41');
    // Five presses sent at once, as a key held down repeats.
    for (let press = 0; press < 5; press += 1) {
        await page.press('ArrowUp');
    }
    await page.waitFor(() => document.querySelector('#rate').value === '46');
    await page.typeInto(role.field('Мобов в минуту:'), '0');
    await page.press('ArrowDown');
    await page.waitFor(() => document.querySelector('#rate').value === '-1');
    await page.press('Enter'); // does not make a report
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    assert.equal((await reportLines(page))[3], 'шанс -700,00% | мобы -1 | время 1 | стоимость времени 5кк');
    await closePage(page);
});

test('rate 0 gives three lines after the notes and a modal error box that gives the focus back', async () => {
    const page = await openPage();
    await page.click({ name: 'Отчёт', role: 'textbox' });
    await page.type('мои заметки');
    await page.typeInto(role.field('Мобов в минуту:'), '');
    await page.click(role.button('Расчитать'));
    await page.waitFor(() => document.querySelector('dialog').open);
    assert.equal(await page.evaluate(() => document.querySelector('dialog').matches(':modal')), true);
    assert.ok(await page.has({ name: 'Tallowick', role: 'dialog' }));
    assert.equal(await page.evaluate(() => document.querySelector('#error-text').textContent),
        'Floating point division by zero.');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
    await page.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('dialog') !== null), true);
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('dialog').open);
    assert.deepEqual(await reportLines(page), [
        'мои заметки',
        'В основе взято выбивание 50кк(410мобов) за 10 мин (120 мобов на крупной локации)',
        ' ',
        '== Уровень 110, 7 материалов:',
    ]);
    await page.waitFor(() => document.activeElement.textContent === 'Расчитать');
    await page.typeInto(role.field('Мобов в минуту:'), '41');
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 567);
    await closePage(page);
});

test('the Authors view has the same texts and links', async () => {
    const page = await openPage();
    await page.click(role.link('Авторы'));
    await page.find({ name: 'Авторы', role: 'heading' });
    const text = await page.evaluate(() => document.querySelector('#authors-view').innerText);
    for (const expected of ['Tallowick', 'Обратная связь:', 'support@example.org', 'http://www.example.org/', 'ICQ 123456789']) {
        assert.ok(text.includes(expected), expected);
    }
    await page.find(role.link('support@example.org'));
    assert.equal(await page.evaluate(() => document.querySelector('#mail-link').getAttribute('href')),
        'mailto:support@example.org?subject=Ossitane');
    await page.find(role.link('http://www.example.org/'));
    assert.deepEqual(await page.evaluate(() => {
        const link = document.querySelector('#site-link');
        return [link.getAttribute('href'), link.target, link.rel];
    }), ['http://www.example.org/', '_blank', 'noopener noreferrer']);
    // A contact shows as text until it is used, then as a visited link
    // does: maroon, or its light counterpart in the dark.
    const colours = await page.evaluate(() => {
        const mail = document.querySelector('#mail-link');
        const before = getComputedStyle(mail).color;
        // The mail program is not ours to start here: only the click's mark.
        mail.addEventListener('click', (event) => event.preventDefault());
        mail.click();
        return { before, after: getComputedStyle(mail).color, text: getComputedStyle(document.body).color };
    });
    assert.equal(colours.before, colours.text);
    assert.equal(colours.after, { light: 'rgb(128, 0, 0)', dark: 'rgb(255, 158, 158)' }[scheme]);
    await page.click(role.button('Назад'));
    await page.find(role.button('Расчитать'));
    await closePage(page);
});

const StandingFields = [
    ['Шанс за моба, % или 1/N:', '0,46'],
    ['Мобов в минуту:', '41'],
    ['Уже убито мобов:', '9000'],
    ['Уже собрано:', '30'],
];

function nativeStandingRows() {
    const native = nativeLines(['--decimal-separator', ',', '--chance', '0,46', '--level', '995', '--killed', '9000', '--collected', '30', '41']);
    return native?.filter((line) => line.includes(' | мобы ')).map((line) => {
        const [label, mobs, minutes, cost] = line.split(' | ');
        return [label, mobs.slice('мобы '.length), minutes.slice('время '.length), cost.slice('стоимость времени '.length, -2)];
    });
}

async function chooseLevel(page, level) {
    await page.evaluate((wanted) => {
        const select = document.querySelector('#luck-level');
        select.value = wanted;
        select.dispatchEvent(new Event('input', { bubbles: true }));
        select.dispatchEvent(new Event('change', { bubbles: true }));
    }, level);
}

test('the luck view gives the standing example digit for digit, and a link shows it anew', async () => {
    const page = await openPage();
    await openLuck(page);
    for (const [caption, text] of StandingFields) {
        await page.typeInto(role.luckField(caption), text);
    }
    await chooseLevel(page, '995');
    assert.equal(await fieldValue(page, '#luck-materials'), '50');
    await waitForStanding(page, Standing);
    await waitForMean(page, '4348');
    // Worked apart from the program: 0,22500817 % to 0,47551486 %.
    assert.equal(await page.evaluate(() => document.querySelector('#interval').textContent), Interval);
    const rows = await tableRows(page);
    assert.deepEqual(rows[0], ['в среднем', '4348', '106,0', '530']);
    const native = nativeStandingRows();
    if (native) {
        assert.deepEqual(rows, native);
    }
    await page.find({ name: 'Вероятность собрать все материалы', role: 'img' });
    const labels = await page.evaluate(() => [...document.querySelectorAll('#picture text')].map((text) => text.textContent));
    for (const label of ['в среднем', 'удача 50%', 'удача 90%', 'удача 99%', 'Минуты фарма', 'Собрано всё, %']) {
        assert.ok(labels.includes(label), label);
    }
    // The address follows within half a second of the last change: the
    // level was chosen last.
    const link = await page.waitFor(() => location.hash.includes('collected=30')
        && location.hash.includes('level=995') && location.href);
    assert.match(link, /#.*chance=0%2C46/);
    await closePage(page);

    const friend = await openPage({ address: link.slice(origin.length) });
    await waitForStanding(friend, Standing);
    await waitForMean(friend, '4348');
    assert.deepEqual(await tableRows(friend), rows);
    assert.equal(await fieldValue(friend, '#luck-level'), '995');
    await closePage(friend);

    // The same link pasted into a tab where the page is already open.
    const openTab = await openPage();
    await openTab.click(role.button('Расчитать'));
    await waitForLines(openTab, 563);
    await openTab.goto(link.slice(origin.length));
    await waitForStanding(openTab, Standing);
    await waitForMean(openTab, '4348');
    // The report, hidden behind the luck view, stays.
    assert.equal((await reportLines(openTab)).length, 563);
    await closePage(openTab);
});

// The issue's player, worked apart from the program: 20 left cost 300 kk
// bought against 530 kk farmed; 500 / 615 = 0,81301 %; all 20 in 4920
// kills with 73,8946 % (mpmath); 4276, 5628 and 6917 mobs for the lucks.
const DecisionLines = {
    '#farm-or-buy': 'Купить 20 по 15кк: 300кк, фарм в среднем: 530кк — выгоднее купить.',
    '#break-even': 'Фарм выгоднее при шансе выше 0,814%.',
    '#evening': 'За вечер в 120 мин всё с шансом 73,9%.',
    '#evenings': 'Вечеров с удачей 50%: 1, 90%: 2, 99%: 2.',
};
const lineTexts = (page) => page.evaluate((ids) => ids.map((id) => document.querySelector(id).textContent),
    Object.keys(DecisionLines));
const waitForLine = (page, id, text) =>
    page.waitFor(([at, wanted]) => document.querySelector(at).textContent === wanted, [id, text]);

test('the luck view weighs farming against buying and one evening, heard as it changes', async () => {
    const page = await openPage();
    await openLuck(page);
    for (const [caption, text] of [...StandingFields, ['Цена материала, кк:', '15'], ['Минут за вечер:', '120']]) {
        await page.typeInto(role.luckField(caption), text);
    }
    await chooseLevel(page, '995');
    await waitForLine(page, '#evenings', DecisionLines['#evenings']);
    assert.deepEqual(await lineTexts(page), Object.values(DecisionLines));
    // Live regions in the order they are read: what the farms' list says
    // above the fields, then the lines under them.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#luck-view [role="status"]')]
        .map((line) => line.id)), ['farm-note', 'luck-message', 'standing', 'interval', 'farm-or-buy', 'break-even', 'evening', 'evenings']);

    // A cheaper market: the break-even's trailing zero is a digit.
    await page.typeInto(role.luckField('Цена материала, кк:'), '2');
    await waitForLine(page, '#break-even', 'Фарм выгоднее при шансе выше 6,10%.');
    assert.equal(await page.evaluate(() => document.querySelector('#farm-or-buy').textContent),
        'Купить 20 по 2кк: 40кк, фарм в среднем: 530кк — выгоднее купить.');

    // A value it cannot use is named; the table and the other lines stay.
    await page.typeInto(role.luckField('Цена материала, кк:'), '0');
    await waitForMessage(page, 'Цена материала: ');
    assert.equal(await page.evaluate(() => document.querySelector('#luck-message').textContent),
        'Цена материала: нужно число кк больше 0 и не больше 1000000000000, например 15 или 0,5.');
    assert.deepEqual(await lineTexts(page), ['', '', DecisionLines['#evening'], DecisionLines['#evenings']]);
    assert.deepEqual((await tableRows(page))[0], ['в среднем', '4348', '106,0', '530']);
    await page.typeInto(role.luckField('Цена материала, кк:'), '15');
    await page.typeInto(role.luckField('Минут за вечер:'), '1441');
    await waitForMessage(page, 'Минут за вечер: ');
    assert.equal(await page.evaluate(() => document.querySelector('#luck-message').textContent),
        'Минут за вечер: нужно целое число от 1 до 1440.');
    assert.deepEqual(await lineTexts(page), [DecisionLines['#farm-or-buy'], DecisionLines['#break-even'], '', '']);
    assert.equal(await page.evaluate(() => document.querySelector('#standing').textContent), Standing);

    // Both are kept, and an address carries them to a friend.
    await page.typeInto(role.luckField('Минут за вечер:'), '120');
    await waitForLine(page, '#evening', DecisionLines['#evening']);
    await waitForKept(page, (kept) => {
        const fields = JSON.parse(kept['tallowick.luck-fields'] ?? '{}');
        return fields.price === '15' && fields.evening === '120';
    });
    const link = await page.waitFor(() => location.hash.includes('price=15')
        && location.hash.includes('evening=120') && location.href);
    await closePage(page);
    const friend = await openPage({ address: link.slice(origin.length) });
    await waitForLine(friend, '#evenings', DecisionLines['#evenings']);
    assert.deepEqual(await lineTexts(friend), Object.values(DecisionLines));
    await closePage(friend);
});

// --- The farm diary

const diaryField = (name) => ({ name, role: 'textbox', within: '#diary-view' });
const diaryRows = (page) => page.evaluate(() => [...document.querySelectorAll('#diary-table tbody tr')]
    .map((row) => [...row.cells].slice(0, 4).map((cell) => cell.textContent)));
const waitForDiaryRows = (page, count) =>
    page.waitFor((wanted) => document.querySelectorAll('#diary-table tbody tr').length === wanted, count);
const textOf = (page, selector) => page.evaluate((at) => document.querySelector(at).textContent, selector);

// Opened once it shows the chosen farm's diary: a farm just chosen brings
// its rows a moment later.
async function openDiary(page) {
    await page.click(role.button('Дневник…'));
    await page.waitFor(() => !document.querySelector('#diary-view').hidden
        && document.querySelector('#diary-view').dataset.ready !== undefined
        && document.querySelector('#diary-table').getAttribute('aria-busy') !== 'true');
}

// Sets the date as a date field's own picker does, types the rest, and
// writes the evening.
async function writeEvening(page, [date, minutes, killed, collected]) {
    await page.evaluate((wanted) => {
        document.querySelector('#diary-date').value = wanted;
    }, date);
    await page.typeInto(diaryField('Минут фарма:'), minutes);
    await page.typeInto(diaryField('Убито за вечер:'), killed);
    await page.typeInto(diaryField('Собрано за вечер:'), collected);
    await page.click(role.button('Записать вечер'));
}

// Worked apart from the program: three evenings of 120 minutes, 14400 mobs
// and 35 materials, 40,0 a minute; Bin(14400, 0,0046) puts 90 % of players
// between 53 and 80.
const DiarySums = 'В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35.';
const DiaryPace = 'Мобов в минуту по дневнику: 40,0.';
const DiaryBand = 'После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80.';

test('the diary logs evenings, the luck view follows its sums, and it survives a reload', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await chooseLevel(page, '995');
    // Counted before the diary: they become its first row.
    await page.typeInto(role.luckField('Уже убито мобов:'), '4800');
    await page.typeInto(role.luckField('Уже собрано:'), '13');
    await openDiary(page);
    assert.match(await fieldValue(page, '#diary-date'), /^\d{4}-\d\d-\d\d$/);
    await writeEvening(page, ['2026-12-15', '120', '4800', '11']);
    await waitForDiaryRows(page, 2);
    assert.deepEqual(await diaryRows(page), [['', '', '4800', '13'], ['2026-12-15', '120', '4800', '11']]);
    // The typo mended: the first evening was the 14th's, 120 minutes, 12.
    await page.click({ name: 'Исправить вечер 1', role: 'button' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'diary-date');
    await page.evaluate(() => {
        document.querySelector('#diary-date').value = '2026-12-14';
    });
    await page.typeInto(diaryField('Минут фарма:'), '120');
    await page.typeInto(diaryField('Собрано за вечер:'), '12');
    await page.click(role.button('Записать вечер'));
    await page.waitFor(() => document.querySelector('#diary-table tbody td').textContent === '2026-12-14');
    // A value it cannot use is named, and nothing is written.
    await writeEvening(page, ['2026-12-16', '120', 'много', '12']);
    await page.waitFor(() => document.querySelector('#diary-message').textContent !== '');
    assert.equal(await textOf(page, '#diary-message'), 'Убито за вечер: нужно целое число от 0 до 1000000000000.');
    assert.equal((await diaryRows(page)).length, 2);
    await writeEvening(page, ['2026-12-16', '120', '4800', '12']);
    await waitForDiaryRows(page, 3);
    assert.equal(await textOf(page, '#diary-message'), '');
    await page.waitFor((wanted) => document.querySelector('#diary-picture-text').textContent === wanted, DiaryBand);
    assert.equal(await textOf(page, '#diary-sums'), DiarySums);
    assert.equal(await textOf(page, '#diary-pace'), DiaryPace);
    await page.find({ name: 'Путь по дневнику', role: 'img' });
    assert.ok(await page.evaluate(() => document.querySelectorAll('#diary-picture .band, #diary-picture .way, #diary-picture .mean').length === 3));

    // A removal is brought back whole.
    await page.click(role.button('Удалить вечер'));
    await waitForDiaryRows(page, 2);
    await page.click(role.button('Вернуть вечер'));
    await waitForDiaryRows(page, 3);
    assert.deepEqual(await diaryRows(page), [['2026-12-14', '120', '4800', '12'], ['2026-12-15', '120', '4800', '11'],
        ['2026-12-16', '120', '4800', '12']]);

    // The pace goes into the rate; back in the luck view the counts are the
    // diary's, cannot be typed into, and say why.
    await page.click(role.button('Темп в расчёт'));
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    assert.equal(await fieldValue(page, '#luck-rate'), '40');
    assert.equal(await fieldValue(page, '#luck-killed'), '14400');
    assert.equal(await fieldValue(page, '#luck-collected'), '35');
    const locked = await page.evaluate(() => ['#luck-killed', '#luck-collected'].map((at) => {
        const field = document.querySelector(at);
        return [field.readOnly, document.getElementById(field.getAttribute('aria-describedby'))?.textContent];
    }));
    const note = 'Убито и собрано — суммы дневника; их меняет дневник.';
    assert.deepEqual(locked, [[true, note], [true, note]]);
    // 35 where 66,24 are the mean: 3,9 deviations short, so 99,99 % of
    // players would have more; the table is the companion's for the sums.
    await waitForStanding(page, 'Больше собрали бы 100,0% игроков, осталось 15.');
    const native = nativeLines(['--decimal-separator', ',', '--chance', '0,46', '--level', '995', '--killed', '14400', '--collected', '35', '40']);
    if (native) {
        const nativeRows = native.filter((line) => line.includes(' | мобы ')).map((line) => line.split(' | ')[1].slice('мобы '.length));
        await waitForMean(page, nativeRows[0]);
        assert.deepEqual((await tableRows(page)).map((row) => row[1]), nativeRows);
    }
    // The address carries the sums, not the diary.
    await page.waitFor(() => location.hash.includes('killed=14400') && location.hash.includes('collected=35'));
    assert.ok(!(await page.url()).includes('2026-12'));

    // Kept in the browser: a reload shows the same diary.
    await waitForKept(page, (kept) => kept['tallowick.diary']?.includes('2026-12-16'));
    await page.reload();
    await page.waitFor(() => document.querySelector('#luck-killed')?.value === '14400');
    await openDiary(page);
    await waitForDiaryRows(page, 3);
    assert.equal(await textOf(page, '#diary-sums'), DiarySums);
    // With the last evening removed, the counts are the player's again.
    for (const left of [2, 1, 0]) {
        await page.click(role.button('Удалить вечер'));
        await waitForDiaryRows(page, left);
    }
    assert.equal(await textOf(page, '#diary-sums'), '');
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-killed').readOnly);
    assert.ok(await page.evaluate(() => document.querySelector('#counts-note').hidden));
    await closePage(page);
});

// The file chooser is the browser's own window: the test stands in for the
// player's choice by giving the field the file, as a choice does.
async function chooseFile(page, name, text) {
    await page.evaluate(([fileName, content]) => {
        const field = document.querySelector('#csv-file');
        const chosen = new DataTransfer();
        chosen.items.add(new File([content], fileName, { type: 'text/csv' }));
        field.files = chosen.files;
        field.dispatchEvent(new Event('change'));
    }, [name, text]);
}

// Neither a download nor the file chooser leaves the page here. The page's
// policy lets it fetch nothing but its own files: a saved file is read from
// the blob it was made of, into window.saved, its byte-order mark kept.
async function captureDownloads(page) {
    await page.evaluate(() => {
        window.saved = [];
        const blobs = new Map();
        const makeAddress = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
            const made = makeAddress(blob);
            blobs.set(made, blob);
            return made;
        };
        HTMLAnchorElement.prototype.click = function click() {
            window.saved.push(blobs.get(this.href).arrayBuffer()
                .then((bytes) => ({ name: this.download, text: new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes) })));
        };
    });
}

test('the diary goes out as a CSV and comes back, and a file it cannot use changes nothing', async () => {
    const page = await openPage();
    await openLuck(page);
    await openDiary(page);
    await captureDownloads(page);
    await page.evaluate(() => {
        window.choosersOpened = 0;
        HTMLInputElement.prototype.click = function click() {
            window.choosersOpened += 1;
        };
    });
    // An empty diary asks nothing before it opens a file.
    await page.click(role.button('Открыть CSV…'));
    assert.equal(await page.evaluate(() => window.choosersOpened), 1);
    // As a spreadsheet with Russian settings writes it back.
    await chooseFile(page, 'таблица.csv', '\uFEFF"дата";"минут";"мобов";"собрано"\r\n14.12.2026;120;4800;12\r\n15.12.2026;120;4800;11\r\n;;4800;12\r\n');
    await waitForDiaryRows(page, 3);
    assert.deepEqual(await diaryRows(page), [['2026-12-14', '120', '4800', '12'], ['2026-12-15', '120', '4800', '11'],
        ['', '', '4800', '12']]);
    assert.equal(await textOf(page, '#diary-sums'), 'В дневнике вечеров: 3, минут: 240, мобов: 14400, собрано: 35.');

    await page.click(role.button('Сохранить CSV…'));
    const saved = await page.waitFor(() => window.saved.length === 1 && window.saved[0]);
    assert.deepEqual(saved, {
        name: 'дневник.csv',
        text: '\uFEFFдата;минут;мобов;собрано\r\n2026-12-14;120;4800;12\r\n2026-12-15;120;4800;11\r\n;;4800;12\r\n',
    });

    // A diary with evenings asks first; "Нет" keeps it and opens nothing.
    await page.click(role.button('Открыть CSV…'));
    await page.find({ name: 'Дневник', role: 'dialog' });
    assert.equal(await textOf(page, '#replace-text'), 'Заменить вечера дневника вечерами из файла?');
    await page.click(role.button('Нет'));
    await page.waitFor(() => !document.querySelector('#replace-box').open);
    assert.equal(await page.evaluate(() => window.choosersOpened), 1);
    await page.click(role.button('Открыть CSV…'));
    await page.click(role.button('Да'));
    await page.waitFor(() => window.choosersOpened === 2);
    await chooseFile(page, 'плохой.csv', 'дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n2026-12-15,120,4800,4801\n');
    await page.waitFor(() => document.querySelector('#diary-message').textContent !== '');
    assert.equal(await textOf(page, '#diary-message'), 'плохой.csv: строка 3: собрано больше, чем мобов');
    assert.equal((await diaryRows(page)).length, 3);
    await chooseFile(page, 'даты.csv', 'дата,минут,мобов,собрано\n12/17/26,120,4800,12\n');
    await page.waitFor(() => document.querySelector('#diary-message').textContent.startsWith('даты.csv'));
    assert.equal(await textOf(page, '#diary-message'), 'даты.csv: строка 2: дата не вида 2026-12-17 или 17.12.2026');
    assert.equal(await textOf(page, '#diary-sums'), 'В дневнике вечеров: 3, минут: 240, мобов: 14400, собрано: 35.');
    await closePage(page);
});

test('a long diary shows its newest evenings, and all of them when asked', async () => {
    const page = await openPage();
    await openLuck(page);
    await openDiary(page);
    await page.evaluate(() => {
        HTMLInputElement.prototype.click = () => {};
    });
    const evenings = Array.from({ length: 250 }, (_, index) => `,,${index + 1},0`);
    await chooseFile(page, 'долгий.csv', ['дата,минут,мобов,собрано', ...evenings, ''].join('\n'));
    await page.waitFor(() => document.querySelector('#diary-sums').textContent.startsWith('В дневнике вечеров: 250,'));
    let rows = await diaryRows(page);
    assert.equal(rows.length, 200);
    assert.deepEqual([rows[0][2], rows.at(-1)[2]], ['51', '250']);
    // Written, removed and mended among the shown, each row is its evening.
    await writeEvening(page, ['', '', '251', '0']);
    await page.waitFor(() => document.querySelector('#diary-sums').textContent.startsWith('В дневнике вечеров: 251,'));
    await page.click({ name: 'Исправить вечер 60', role: 'button' });
    await page.typeInto(diaryField('Убито за вечер:'), '6000');
    await page.click(role.button('Записать вечер'));
    await page.waitFor(() => [...document.querySelectorAll('#diary-table tbody td')].some((cell) => cell.textContent === '6000'));
    rows = await diaryRows(page);
    assert.equal(rows.length, 200);
    assert.deepEqual([rows[0][2], rows[8][2], rows.at(-1)[2]], ['52', '6000', '251']);
    await page.click(role.button('Показать все вечера'));
    await waitForDiaryRows(page, 251);
    rows = await diaryRows(page);
    assert.deepEqual([rows[0][2], rows[59][2], rows.at(-1)[2]], ['1', '6000', '251']);
    assert.ok(await page.evaluate(() => document.querySelector('#older-evenings').hidden));
    await closePage(page);
});

const CsvHeader = 'дата,минут,мобов,собрано';
const diaryFile = (evenings) => [CsvHeader, ...evenings, ''].join('\r\n');
const mobsColumn = async (page) => (await diaryRows(page)).map((row) => row[2]);
const waitForDiaryMessage = (page, text) =>
    page.waitFor((wanted) => document.querySelector('#diary-message').textContent === wanted, text);
const waitForSums = (page, text) =>
    page.waitFor((wanted) => document.querySelector('#diary-sums').textContent === wanted, text);

async function openDiaryWithFile(page, name, text) {
    await openLuck(page);
    await openDiary(page);
    await page.evaluate(() => {
        HTMLInputElement.prototype.click = () => {};
    });
    await chooseFile(page, name, text);
}

test('a full diary brings nothing back, says why, and is there after a reload', async () => {
    const page = await openPage();
    await openDiaryWithFile(page, 'полный.csv', diaryFile(Array.from({ length: 10000 }, () => ',,10,1')));
    await page.waitFor(() => document.querySelector('#diary-sums').textContent.startsWith('В дневнике вечеров: 10000,'));
    await page.click(role.button('Удалить вечер'));
    await page.waitFor(() => document.querySelector('#diary-sums').textContent.startsWith('В дневнике вечеров: 9999,'));
    await writeEvening(page, ['', '', '7', '0']);
    await page.waitFor(() => document.querySelector('#diary-sums').textContent.startsWith('В дневнике вечеров: 10000,'));
    await page.click(role.button('Вернуть вечер'));
    await waitForDiaryMessage(page, 'В дневнике уже 10000 вечеров: удалённый вечер не вернуть.');
    assert.equal(await textOf(page, '#diary-sums'), 'В дневнике вечеров: 10000, минут: 0, мобов: 99997, собрано: 9999.');
    await page.reload();
    await page.waitFor(() => document.querySelector('#luck-killed')?.value === '99997');
    await closePage(page);
});

test('a diary mend after a removal and a bring-back mends its own evening, and only its row', async () => {
    const page = await openPage();
    await openDiaryWithFile(page, 'пять.csv', diaryFile(['', '', '', '', ''].map((_, index) => `,,${(index + 1) * 1000},0`)));
    await waitForDiaryRows(page, 5);
    await page.click({ name: 'Исправить вечер 2', role: 'button' });
    await page.click(role.button('Удалить вечер'));
    await waitForDiaryRows(page, 4);
    await page.click({ name: 'Исправить вечер 3', role: 'button' }); // D
    await page.click(role.button('Вернуть вечер'));
    await waitForDiaryRows(page, 5);
    // The evening being mended is named where it now stands.
    assert.equal(await textOf(page, '#mending'), 'Исправляется вечер 4.');
    // The rows that stay are the same rows: a mend draws its own only.
    await page.evaluate(() => {
        [...document.querySelectorAll('#diary-table tbody tr')].forEach((row, index) => {
            row.dataset.mark = String(index);
        });
    });
    await page.typeInto(diaryField('Минут фарма:'), '60');
    await page.click(role.button('Записать вечер'));
    await page.waitFor(() => document.querySelector('#diary-table tbody tr:nth-child(4) td:nth-child(2)').textContent === '60');
    assert.deepEqual(await mobsColumn(page), ['1000', '2000', '3000', '4000', '5000']);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#diary-table tbody tr')]
        .map((row) => row.dataset.mark ?? 'new')), ['0', '1', '2', 'new', '4']);
    await closePage(page);
});

test('an emptied diary empties the counts and leaves no phantom evening', async () => {
    const page = await openPage();
    await openLuck(page);
    await openDiary(page);
    await writeEvening(page, ['', '60', '4800', '12']);
    await waitForDiaryRows(page, 1);
    await page.click(role.button('Удалить вечер'));
    await waitForDiaryRows(page, 0);
    await writeEvening(page, ['', '60', '1000', '2']);
    await waitForSums(page, 'В дневнике вечеров: 1, минут: 60, мобов: 1000, собрано: 2.');
    await page.click(role.button('Вернуть вечер'));
    await waitForSums(page, 'В дневнике вечеров: 2, минут: 120, мобов: 5800, собрано: 14.');
    await closePage(page);
});

// A new page's diary with an evening's counts typed, not yet written.
async function diaryWithCountsTyped(killed, collected) {
    const page = await openPage();
    await openLuck(page);
    await openDiary(page);
    await page.typeInto(diaryField('Убито за вечер:'), killed);
    await page.typeInto(diaryField('Собрано за вечер:'), collected);
    return page;
}

test('a second press while a change is on its way writes the evening once, kept at once in the diary', async () => {
    const page = await diaryWithCountsTyped('4800', '12');
    await page.evaluate(() => {
        const write = document.querySelector('#write-evening');
        write.click();
        write.click();
        document.querySelector('#diary-form').requestSubmit();
    });
    await waitForDiaryRows(page, 1);
    await page.waitFor(() => document.querySelector('#diary-form').getAttribute('aria-busy') === 'false');
    assert.equal((await diaryRows(page)).length, 1);
    // Kept within moments of the change: a page left at once has it.
    await page.reload();
    await page.waitFor(() => document.querySelector('#luck-killed')?.value === '4800');
    await page.waitFor(() => document.querySelector('#diary-view').dataset.ready !== undefined);
    await waitForDiaryRows(page, 1);
    await closePage(page);
});

test('an evening is kept the moment the diary shows it: a page left then still has it', async () => {
    const page = await diaryWithCountsTyped('4800', '12');
    // The page is left in the very moment the new row appears: what the
    // browser holds then is all a player who closed the tab would have.
    const kept = await page.evaluate(`() => new Promise((resolve) => {
        new MutationObserver((_, observer) => {
            observer.disconnect();
            window.dispatchEvent(new PageTransitionEvent('pagehide'));
            resolve((${readKept})().then((kept) => kept['tallowick.diary']));
        }).observe(document.querySelector('#diary-table tbody'), { childList: true });
        document.querySelector('#write-evening').click();
    })`);
    // A Russian browser's diary file, as a Russian spreadsheet reads it.
    assert.match(kept ?? '', /;;4800;12\r\n$/);
    await closePage(page);
});

// Kept diaries a reader refuses: cut off in a line, garbage, and more
// evenings than a diary holds, as an older program may have kept.
const UnreadableKeptDiaries = [
    ['cut off', `\uFEFF${CsvHeader}\r\n2026-12-14,120,4800,12\r\n2026-12-15,12`, 'строка 3: нужно 4 поля, а не 2'],
    ['garbage', '\u0000\uFFFD[[[=\n\u0001', 'строка 1: нет заголовка дата,минут,мобов,собрано'],
    ['10 001 evenings', diaryFile(Array.from({ length: 10001 }, () => ',,10,1')), 'строка 10002: вечеров больше 10000'],
];

test('a kept diary that cannot be read is set aside as it was, said, and can be saved', async () => {
    for (const [what, kept, why] of UnreadableKeptDiaries) {
        const page = await openPage();
        // Started first: a reload mid-start would cut its loads short.
        await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
        await keepInBrowser(page, { 'tallowick.diary': kept }, { clear: true });
        await page.reload();
        await openLuck(page);
        await openDiary(page);
        const message = await textOf(page, '#diary-message');
        assert.ok(message.startsWith(`Сохранённый дневник не прочитан (${why}) и отложен в браузере;`), `${what}: ${message}`);
        assert.equal((await diaryRows(page)).length, 0, what);
        const setAside = async () => Object.entries(await keptTexts(page))
            .filter(([key]) => key.startsWith('tallowick.diary.unread-')).map(([, text]) => text);
        assert.deepEqual(await setAside(), [kept], what);
        await writeEvening(page, ['', '', '10', '1']);
        await waitForDiaryRows(page, 1);
        await waitForKept(page, (kept) => kept['tallowick.diary'].includes(';;10;1'));
        assert.deepEqual(await setAside(), [kept], what);
        await captureDownloads(page);
        await page.click(role.button('Сохранить отложенный дневник'));
        assert.deepEqual(await page.waitFor(() => window.saved.length === 1 && window.saved[0]),
            { name: 'дневник.csv', text: kept }, what);
        await closePage(page);
    }
});

// --- Farms

const farmNames = (page) => page.evaluate(() => [...document.querySelector('#farm-choice').options].map((option) => option.text));
const chosenFarm = (page) => page.evaluate(() => document.querySelector('#farm-choice').selectedOptions[0]?.text);
const waitForFarm = (page, name) => page.waitFor((wanted) => document.querySelector('#farm-choice').selectedOptions[0]?.text === wanted, name);

// The name typed into its modal box, and Enter.
async function nameFarm(page, button, title, name) {
    await page.click(role.button(button));
    await page.find({ name: title, role: 'dialog' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'farm-name');
    await page.typeInto(role.field('Имя фермы:'), name);
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('#farm-name-box').open);
}

// As a choice in the list does.
async function chooseFarm(page, name) {
    await page.evaluate((wanted) => {
        const choice = document.querySelector('#farm-choice');
        choice.value = [...choice.options].find((option) => option.text === wanted).value;
        choice.dispatchEvent(new Event('change'));
    }, name);
    await waitForFarm(page, name);
}

async function answerFarmQuestion(page, answer) {
    await page.find({ name: 'Ферма', role: 'dialog' });
    const question = await textOf(page, '#replace-text');
    await page.click(role.button(answer));
    await page.waitFor(() => !document.querySelector('#replace-box').open);
    return question;
}

test('each farm has its own fields and diary, shown at once, renamed, removed, and kept over a reload', async () => {
    const page = await openPage();
    await openLuck(page);
    assert.deepEqual(await farmNames(page), ['Ферма 1']);
    assert.ok(await page.evaluate(() => document.querySelector('#remove-farm').disabled));
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await openDiary(page);
    await writeEvening(page, ['2026-12-14', '120', '4800', '12']);
    await waitForDiaryRows(page, 1);
    await page.click(role.button('Назад'));

    await nameFarm(page, 'Новая ферма…', 'Новая ферма', '  Шахта ');
    await waitForFarm(page, 'Шахта');
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Шахта']);
    assert.equal(await fieldValue(page, '#luck-chance'), '');
    assert.equal(await fieldValue(page, '#luck-killed'), '');
    // The new farm's diary, shown once read, has no evening: its counts are typed.
    await page.waitFor(() => !document.querySelector('#luck-killed').readOnly);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await openDiary(page);
    await waitForDiaryRows(page, 0);
    await writeEvening(page, ['2026-12-15', '60', '500', '2']);
    await waitForDiaryRows(page, 1);
    await page.click(role.button('Назад'));

    // The first farm again: its fields, its locked counts and its diary.
    // From the moment its fields show, its diary shows too or says it is
    // coming: the other farm's rows are never shown as its own.
    await chooseFarm(page, 'Ферма 1');
    const diaryWithFields = await page.waitFor(() => document.querySelector('#luck-chance').value === '0,46'
        && document.querySelector('#luck-killed').value === '4800' && document.querySelector('#luck-killed').readOnly
        && {
            busy: document.querySelector('#diary-table').getAttribute('aria-busy'),
            date: document.querySelector('#diary-table tbody td')?.textContent,
        });
    assert.ok(diaryWithFields.busy === 'true' || diaryWithFields.date === '2026-12-14', JSON.stringify(diaryWithFields));
    await openDiary(page);
    assert.deepEqual(await diaryRows(page), [['2026-12-14', '120', '4800', '12']]);
    await page.click(role.button('Назад'));

    // A name taken, or empty, is refused on the message line; nothing changes.
    await nameFarm(page, 'Новая ферма…', 'Новая ферма', ' шахта ');
    await waitForMessage(page, 'Ферма «Шахта» уже есть.');
    await nameFarm(page, 'Переименовать…', 'Переименовать ферму', '   ');
    await waitForMessage(page, 'Имя фермы: от 1 до 40 знаков.');
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Шахта']);
    await nameFarm(page, 'Переименовать…', 'Переименовать ферму', 'Главная');
    await page.waitFor(() => document.querySelector('#farm-choice').options[0].text === 'Главная');
    // The address carries the chosen farm's name with its fields.
    await page.waitFor(() => location.hash.includes(`farm=${encodeURIComponent('Главная')}`));

    // Every farm is kept: a reload shows them all, the chosen one in front.
    await waitForKept(page, (kept) => kept['tallowick.diary.2']?.includes('500')
        && JSON.parse(kept['tallowick.luck-fields.2'] ?? '{}').chance === '1/250');
    await page.reload();
    await page.waitFor(() => document.querySelector('#farm-choice').options.length === 2);
    await waitForFarm(page, 'Главная');
    await page.waitFor(() => document.querySelector('#luck-killed').value === '4800');
    await chooseFarm(page, 'Шахта');
    await page.waitFor(() => document.querySelector('#luck-chance').value === '1/250'
        && document.querySelector('#luck-killed').value === '500');

    // Removing asks first, naming the farm and its evenings.
    await page.click(role.button('Удалить ферму'));
    assert.equal(await answerFarmQuestion(page, 'Нет'),
        'Удалить ферму «Шахта» с её полями и дневником? В дневнике вечеров: 1.');
    assert.deepEqual(await farmNames(page), ['Главная', 'Шахта']);
    await page.click(role.button('Удалить ферму'));
    await answerFarmQuestion(page, 'Да');
    await waitForFarm(page, 'Главная');
    assert.deepEqual(await farmNames(page), ['Главная']);
    await page.waitFor(() => document.querySelector('#luck-chance').value === '0,46');
    assert.ok(await page.evaluate(() => document.querySelector('#remove-farm').disabled));
    await waitForKept(page, (kept) => kept['tallowick.diary.2'] === undefined
        && kept['tallowick.luck-fields.2'] === undefined);
    // Its name is free again, and a new farm with it starts empty.
    await nameFarm(page, 'Новая ферма…', 'Новая ферма', 'Шахта');
    await waitForFarm(page, 'Шахта');
    assert.equal(await fieldValue(page, '#luck-chance'), '');
    await openDiary(page);
    await waitForDiaryRows(page, 0);
    await closePage(page);
});

test('a link that names a farm adds it when missing and says so, and asks before replacing one the player has', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await waitForKept(page, (kept) => JSON.parse(kept['tallowick.luck-fields'] ?? '{}').chance === '0,46');
    const link = (farm, chance) => `/#view=luck&farm=${encodeURIComponent(farm)}&chance=${encodeURIComponent(chance)}&materials=7&level=&rate=41`;

    await page.goto(link('Лес', '1/100'));
    await waitForFarm(page, 'Лес');
    await waitForMean(page, '700');
    await waitForMessage(page, 'Ферма «Лес» добавлена по ссылке.');
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Лес']);
    await waitForKept(page, (kept) => JSON.parse(kept['tallowick.farms'] ?? '{}').farms?.length === 2);

    // A farm the player has, its name in another case: asked first.
    await page.goto(link('ферма 1', '1/50'));
    assert.equal(await answerFarmQuestion(page, 'Нет'), 'Заменить поля фермы «Ферма 1» полями из ссылки?');
    await waitForFarm(page, 'Ферма 1');
    await page.waitFor(() => document.querySelector('#luck-chance').value === '0,46');
    await page.goto(link('Ферма 1', '1/40'));
    await answerFarmQuestion(page, 'Да');
    await page.waitFor(() => document.querySelector('#luck-chance').value === '1/40');
    await waitForMean(page, '280');
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Лес']);
    await closePage(page);

    // A friend with no farms of their own is not asked: nothing of theirs
    // is replaced.
    const friend = await openPage({ address: link('Ферма 1', '1/100') });
    await waitForMean(friend, '700');
    assert.equal(await friend.evaluate(() => document.querySelector('#replace-box').open), false);
    assert.deepEqual(await farmNames(friend), ['Ферма 1']);
    await closePage(friend);
});

test('all farms at a glance: a row a farm in the library\'s columns, and a row opens its farm', async () => {
    const page = await openPage({ width: 320, height: 640 });
    await openLuck(page);
    for (const [caption, text] of [['Шанс за моба, % или 1/N:', '50'], ['Материалов:', '10'], ['Мобов в минуту:', '1'],
        ['Уже убито мобов:', '2'], ['Уже собрано:', '1']]) {
        await page.typeInto(role.luckField(caption), text);
    }
    await waitForStanding(page, 'Больше собрали бы 25,0% игроков, осталось 9.');
    await nameFarm(page, 'Новая ферма…', 'Новая ферма', 'Шахта');
    await waitForFarm(page, 'Шахта');
    await page.click(role.button('Все фермы…'));
    await page.waitFor(() => !document.querySelector('#farms-view').hidden
        && document.querySelector('#farms-view').dataset.ready !== undefined
        && document.activeElement.id === 'farms-title');
    const table = await page.evaluate(() => ({
        columns: [...document.querySelectorAll('#farms-table thead th')].map((heading) => heading.textContent),
        rows: [...document.querySelectorAll('#farms-table tbody tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
    }));
    assert.deepEqual(table.columns, ['Ферма', 'Шанс', 'Нужно', 'Собрано', 'Осталось', 'Убито мобов', 'Больше собрали бы',
        'Минут осталось, удача 50%']);
    // Worked by hand: one of two fair kills dropped, a quarter of players
    // did better; the nine left take 17 kills at even odds.
    assert.deepEqual(table.rows[0], ['Ферма 1', '50%', '10', '1', '9', '2', '25,0%', '17,0']);
    assert.equal(table.rows[1][0], 'Шахта');
    assert.equal(table.rows.length, 2);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
    await checkFingerSizes(page, 'farms');
    await page.click(role.button('Ферма 1'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await waitForFarm(page, 'Ферма 1');
    await page.waitFor(() => document.querySelector('#luck-killed').value === '2');
    await closePage(page);
});

// Two tabs of one browser share one storage: a change kept in one shows in
// the other, and each is made on what the other kept.
// The luck view, then the diary view, of a page just opened.
async function onDiary(page) {
    await openLuck(page);
    await openDiary(page);
    return page;
}

const hasFarm = (page, name) => page.waitFor((wanted) => [...document.querySelector('#farm-choice').options]
    .some((option) => option.text === wanted), name);

test('two tabs: evenings written in each, in turn, are all kept, each tab shows the other\'s, and a new tab has them', async () => {
    const first = await onDiary(await openPage());
    const second = await onDiary(await first.openBeside());
    await writeEvening(first, ['2026-12-14', '60', '1000', '3']);
    await waitForDiaryRows(first, 1);
    await waitForDiaryRows(second, 1);
    await writeEvening(second, ['2026-12-15', '60', '2000', '4']);
    await waitForDiaryRows(second, 2);
    await waitForDiaryRows(first, 2);
    await writeEvening(first, ['2026-12-16', '60', '3000', '5']);
    await waitForDiaryRows(first, 3);
    await waitForDiaryRows(second, 3);
    assert.deepEqual(await mobsColumn(second), ['1000', '2000', '3000']);
    // The luck view's counts are the diary's sums in both.
    await waitForSums(second, 'В дневнике вечеров: 3, минут: 180, мобов: 6000, собрано: 12.');
    const third = await onDiary(await first.openBeside());
    await waitForDiaryRows(third, 3);
    assert.deepEqual(await mobsColumn(third), ['1000', '2000', '3000']);
    for (const page of [third, second, first]) {
        await closePage(page);
    }
});

test('two tabs: a diary written in both at once loses neither evening', async () => {
    const first = await onDiary(await openPage());
    const second = await onDiary(await first.openBeside());
    // Both presses before either tab hears the other.
    for (const [page, mobs] of [[first, '1000'], [second, '2000']]) {
        await page.evaluate((wanted) => {
            document.querySelector('#diary-date').value = '2026-12-14';
            document.querySelector('#diary-minutes').value = '60';
            document.querySelector('#diary-killed').value = wanted;
            document.querySelector('#diary-collected').value = '1';
        }, mobs);
    }
    await Promise.all([first, second].map((page) => page.evaluate(() => {
        document.querySelector('#diary-form').requestSubmit();
    })));
    await waitForDiaryRows(first, 2);
    await waitForDiaryRows(second, 2);
    const third = await onDiary(await first.openBeside());
    await waitForDiaryRows(third, 2);
    assert.deepEqual((await mobsColumn(third)).sort(), ['1000', '2000']);
    for (const page of [third, second, first]) {
        await closePage(page);
    }
});

test('two tabs: a farm made in both at once loses neither farm', async () => {
    const first = await openPage();
    await openLuck(first);
    const second = await first.openBeside();
    await openLuck(second);
    // Two links that each name a farm the player lacks, opened in the same
    // moment: each tab adds its farm.
    const link = (farm) => `/#view=luck&farm=${encodeURIComponent(farm)}&chance=1%2F100&materials=7&level=&rate=41`;
    await Promise.all([first.goto(link('Лес')), second.goto(link('Шахта'))]);
    for (const page of [first, second]) {
        await page.waitFor(() => document.querySelector('#farm-choice').options.length === 3);
        assert.deepEqual((await farmNames(page)).sort(), ['Лес', 'Ферма 1', 'Шахта']);
    }
    await waitForKept(first, (kept) => JSON.parse(kept['tallowick.farms'] ?? '{}').farms?.length === 3);
    await closePage(second);
    await closePage(first);
});

test('two tabs: farms made in each are both kept, each its own, and a farm removed in one is said in the other', async () => {
    const first = await openPage();
    await openLuck(first);
    const second = await first.openBeside();
    await openLuck(second);
    await nameFarm(first, 'Новая ферма…', 'Новая ферма', 'Шахта');
    await waitForFarm(first, 'Шахта');
    await hasFarm(second, 'Шахта');
    assert.equal(await chosenFarm(second), 'Ферма 1');
    await nameFarm(second, 'Новая ферма…', 'Новая ферма', 'Река');
    await waitForFarm(second, 'Река');
    await hasFarm(first, 'Река');
    assert.deepEqual(await farmNames(first), ['Ферма 1', 'Шахта', 'Река']);
    assert.equal(await chosenFarm(first), 'Шахта');
    await first.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/100');
    await second.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/200');
    // A field typed in one tab reaches the other that shows the farm.
    await chooseFarm(second, 'Шахта');
    await second.waitFor(() => document.querySelector('#luck-chance').value === '1/100');
    await first.typeInto(role.luckField('Мобов в минуту:'), '70');
    await second.waitFor(() => document.querySelector('#luck-rate').value === '70');

    await first.click(role.button('Удалить ферму'));
    await answerFarmQuestion(first, 'Да');
    // The farm after the one removed.
    await waitForFarm(first, 'Река');
    await waitForMessage(second, 'Ферма «Шахта» удалена в другой вкладке; её изменения здесь не сохранены.');
    assert.deepEqual(await farmNames(second), ['Ферма 1', 'Река']);
    assert.notEqual(await chosenFarm(second), 'Шахта');
    // Typed in the tab that still showed it a moment ago: not brought back.
    const third = await first.openBeside();
    await openLuck(third);
    assert.deepEqual(await farmNames(third), ['Ферма 1', 'Река']);
    await chooseFarm(third, 'Река');
    await third.waitFor(() => document.querySelector('#luck-chance').value === '1/200');
    for (const page of [third, second, first]) {
        await closePage(page);
    }
});

// Two tabs on one storage through a random run of what a player does in
// either, each step against a plain model of the farms and their
// evenings: both tabs show it once they settle, and a third tab opened at
// the end reads it back. The controls are used as the page's own events
// would, the luck view's while the diary view is shown.
const FarmSteps = 40;

function randomFrom(seed) {
    let state = seed;
    return (below) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        // The high bits: the low ones of this generator repeat soon.
        return Math.floor(state / 65536) % below;
    };
}

async function settledAs(page, want) {
    await page.waitFor((wanted) => {
        const choice = document.querySelector('#farm-choice');
        const names = [...choice.options].map((option) => option.text);
        const mobs = [...document.querySelectorAll('#diary-table tbody tr')].map((row) => row.cells[2].textContent);
        return JSON.stringify(names) === JSON.stringify(wanted.names)
            && choice.selectedOptions[0]?.text === wanted.chosen
            && JSON.stringify(mobs) === JSON.stringify(wanted.mobs)
            && document.querySelector('#diary-table').getAttribute('aria-busy') !== 'true'
            && document.querySelector('#diary-form').getAttribute('aria-busy') !== 'true'
            && !document.querySelector('#farm-name-box').open && !document.querySelector('#replace-box').open;
    }, want);
}

test('two tabs through a random run of evenings and farms lose, double and bring back nothing', async () => {
    const tabs = [await openPage()];
    tabs.push(await tabs[0].openBeside());
    for (const tab of tabs) {
        await onDiary(tab);
    }
    const random = randomFrom(20270102);
    // The model: farms in order, each with its evenings' mobs; each tab's
    // chosen farm.
    const farms = [{ name: 'Ферма 1', mobs: [] }];
    const chosen = ['Ферма 1', 'Ферма 1'];
    const farmOf = (name) => farms.find((farm) => farm.name === name);
    let nextMobs = 100;
    let nextFarm = 1;
    const did = [];
    for (let step = 0; step < FarmSteps; step += 1) {
        const which = random(2);
        const tab = tabs[which];
        // A player acts in the tab in front; the other hears it behind.
        await tab.toFront();
        const farm = farmOf(chosen[which]);
        const action = random(6);
        if (action <= 1) {
            const mobs = String(nextMobs++);
            await tab.evaluate((killed) => {
                document.querySelector('#diary-minutes').value = '60';
                document.querySelector('#diary-killed').value = killed;
                document.querySelector('#diary-collected').value = '1';
                document.querySelector('#diary-form').requestSubmit();
            }, mobs);
            farm.mobs.push(mobs);
            did.push(`${which}: wrote ${mobs} in ${farm.name}`);
        } else if (action === 2 && farm.mobs.length > 0) {
            const row = random(farm.mobs.length);
            const mobs = String(nextMobs++);
            await tab.evaluate((index, killed) => {
                document.querySelectorAll('#diary-table tbody tr')[index].querySelector('button').click();
                document.querySelector('#diary-killed').value = killed;
                document.querySelector('#diary-form').requestSubmit();
            }, row, mobs);
            did.push(`${which}: mended ${farm.mobs[row]} to ${mobs} in ${farm.name}`);
            farm.mobs[row] = mobs;
        } else if (action === 3 && farm.mobs.length > 0) {
            await tab.evaluate(() => document.querySelector('#remove-evening').click());
            did.push(`${which}: removed ${farm.mobs.pop()} from ${farm.name}`);
        } else if (action === 4) {
            const name = `Шахта ${nextFarm++}`;
            await tab.evaluate(() => document.querySelector('#new-farm').click());
            await tab.waitFor(() => document.querySelector('#farm-name-box').open);
            await tab.evaluate((typed) => {
                document.querySelector('#farm-name').value = typed;
                document.querySelector('#farm-name-form').requestSubmit();
            }, name);
            farms.push({ name, mobs: [] });
            chosen[which] = name;
            did.push(`${which}: made ${name}`);
        } else if (action === 5 && farms.length > 1) {
            const at = farms.indexOf(farm);
            await tab.evaluate(() => document.querySelector('#remove-farm').click());
            await tab.waitFor(() => document.querySelector('#replace-box').open);
            await tab.evaluate(() => document.querySelector('#replace-yes').click());
            farms.splice(at, 1);
            const after = farms[Math.min(at, farms.length - 1)].name;
            // The other tab, if it showed the farm, shows the one the list
            // now has chosen.
            for (const each of [0, 1]) {
                if (chosen[each] === farm.name) {
                    chosen[each] = after;
                }
            }
            did.push(`${which}: removed farm ${farm.name}`);
        } else {
            const name = farms[random(farms.length)].name;
            await tab.evaluate((wanted) => {
                const choice = document.querySelector('#farm-choice');
                choice.value = [...choice.options].find((option) => option.text === wanted).value;
                choice.dispatchEvent(new Event('change'));
            }, name);
            chosen[which] = name;
            did.push(`${which}: chose ${name}`);
        }
        const names = farms.map(({ name }) => name);
        for (const each of [which, 1 - which]) {
            await settledAs(tabs[each], { names, chosen: chosen[each], mobs: farmOf(chosen[each]).mobs })
                .catch(async (failure) => {
                    const shows = await tabs[each].evaluate(() => JSON.stringify({
                        farms: [...document.querySelector('#farm-choice').options].map((option) => option.text),
                        chosen: document.querySelector('#farm-choice').selectedOptions[0]?.text,
                        mobs: [...document.querySelectorAll('#diary-table tbody tr')].map((row) => row.cells[2].textContent),
                        busy: document.querySelector('#diary-form').getAttribute('aria-busy'),
                        message: document.querySelector('#diary-message').textContent,
                    }));
                    throw new Error(`tab ${each} after ${did.join('; ')}: shows ${shows}, wanted ${JSON.stringify({ names, chosen: chosen[each], mobs: farmOf(chosen[each]).mobs })}\n${failure.message.slice(0, 300)}`);
                });
        }
    }
    const third = await onDiary(await tabs[0].openBeside());
    for (const farm of farms) {
        await chooseFarm(third, farm.name);
        await third.waitFor(() => document.querySelector('#diary-table').getAttribute('aria-busy') !== 'true');
        await settledAs(third, { names: farms.map(({ name }) => name), chosen: farm.name, mobs: farm.mobs });
    }
    for (const page of [third, ...tabs.reverse()]) {
        await closePage(page);
    }
});

test('a browser with no room undoes the evening or the farm that would not fit, gives the evening back to its fields and says why', async () => {
    const page = await onDiary(await openPage());
    await writeEvening(page, ['2026-12-14', '60', '1000', '3']);
    await waitForKept(page, (kept) => kept['tallowick.diary']?.includes('1000'));
    // The origin's storage filled by something else: the browser has no
    // room for the diary's next file, nor for anything else.
    await page.evaluate(() => {
        window.roomy = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = () => {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
    });
    await writeEvening(page, ['2026-12-15', '60', '2000', '4']);
    await waitForDiaryMessage(page, 'Дневник не сохранён: в браузере не хватает места. Изменение отменено; '
        + 'сохраните дневники в CSV или удалите ферму, которая больше не нужна.');
    await waitForDiaryRows(page, 1);
    assert.deepEqual(await mobsColumn(page), ['1000']);
    assert.equal(await fieldValue(page, '#diary-killed'), '2000');
    assert.equal(await fieldValue(page, '#diary-collected'), '4');
    // No room for the luck fields, said; nor for a farm: not made, and said.
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await page.typeInto(role.luckField('Минут за вечер:'), '90');
    await waitForMessage(page, 'Поля не сохранены: в браузере не хватает места.');
    await nameFarm(page, 'Новая ферма…', 'Новая ферма', 'Шахта');
    await waitForMessage(page, 'Фермы не сохранены: в браузере не хватает места.');
    assert.deepEqual(await farmNames(page), ['Ферма 1']);
    await openDiary(page);
    // Room made: the same press keeps it.
    await page.evaluate(() => {
        IDBObjectStore.prototype.put = window.roomy;
    });
    await page.click(role.button('Записать вечер'));
    await waitForDiaryRows(page, 2);
    await waitForKept(page, (kept) => kept['tallowick.diary']?.includes('2000'));
    await closePage(page);
});

test('a farm whose kept diary cannot be read, or a list of farms that cannot, is set aside and said', async () => {
    const page = await openPage();
    await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
    await keepInBrowser(page, {
        'tallowick.farms': JSON.stringify({ farms: [{ id: 1, name: 'Ферма 1' }, { id: 3, name: 'Шахта' }], chosen: 1, next: 4 }),
        'tallowick.diary': diaryFile([',,10,1']),
        'tallowick.diary.3': '\u0000 garbage',
    }, { clear: true });
    await page.reload();
    await openLuck(page);
    await waitForFarm(page, 'Ферма 1');
    await page.waitFor(() => document.querySelector('#luck-killed').value === '10');
    await chooseFarm(page, 'Шахта');
    await openDiary(page);
    // Said once the farm's kept diary has been read.
    await page.waitFor(() => document.querySelector('#diary-message').textContent.startsWith('Сохранённый дневник'));
    const message = await textOf(page, '#diary-message');
    assert.ok(message.startsWith('Сохранённый дневник не прочитан (строка 1: нет заголовка дата,минут,мобов,собрано) и отложен в браузере;'), message);
    await waitForDiaryRows(page, 0);
    assert.deepEqual(Object.entries(await keptTexts(page)).filter(([key]) => key.startsWith('tallowick.diary.3.unread-'))
        .map(([, text]) => text), ['\u0000 garbage']);
    await page.click(role.button('Назад'));
    await chooseFarm(page, 'Ферма 1');
    await openDiary(page);
    await waitForDiaryRows(page, 1);

    // A list the page cannot read: set aside, said, and the first farm shown.
    await keepInBrowser(page, { 'tallowick.farms': '{"farms": [{"id": 3, "na' });
    await page.goto('/');
    await openLuck(page);
    await page.waitFor(() => document.querySelector('#farm-note').textContent
        .startsWith('Сохранённый список ферм не прочитан; он отложен в браузере под ключом tallowick.farms.unread-'));
    // The farm whose diary is still kept is shown under a name of its own.
    assert.ok((await textOf(page, '#farm-note')).endsWith('Найдена ферма без списка ферм; она названа «Ферма 2».'));
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Ферма 2']);
    assert.deepEqual(Object.entries(await keptTexts(page)).filter(([key]) => key.startsWith('tallowick.farms.unread-'))
        .map(([, text]) => text), ['{"farms": [{"id": 3, "na']);
    // A new farm takes no identity something is still kept under.
    await nameFarm(page, 'Новая ферма…', 'Новая ферма', 'Лес');
    await waitForKept(page, (kept) => JSON.parse(kept['tallowick.farms'] ?? '{}').chosen === 4);
    await closePage(page);
});

// Kept as the page kept them before it had a database: every key in
// localStorage. A copy set aside then is among them.
const PageBeforeDatabase = {
    'tallowick.farms': JSON.stringify({ farms: [{ id: 1, name: 'Ферма 1' }, { id: 2, name: 'Шахта' }], chosen: 2, next: 3 }),
    'tallowick.luck-fields': JSON.stringify({ chance: '1/250' }),
    'tallowick.luck-fields.2': JSON.stringify({ chance: '0,46', killed: '1200' }),
    'tallowick.diary': diaryFile([',,10,1']),
    'tallowick.diary.2': diaryFile([',,500,3', ',,700,4']),
    'tallowick.pool.2': 'anna\t9000\t30\n',
    'tallowick.diary.unread-2026-12-20-101500': '\u0000 kept aside then',
};

const keepInLocalStorage = (page, entries) => page.evaluate((wanted) => {
    for (const [key, text] of Object.entries(wanted)) {
        localStorage.setItem(key, text);
    }
}, entries);
const pageKeysInLocalStorage = (page) => page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('tallowick.')));

test('a profile kept before the page had a database opens with every item, and what an older tab keeps after is taken', async () => {
    const page = await openPage();
    await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
    await keepInBrowser(page, {}, { clear: true });
    await keepInLocalStorage(page, PageBeforeDatabase);
    await page.goto('/');
    await openLuck(page);
    await waitForFarm(page, 'Шахта');
    assert.deepEqual(await farmNames(page), ['Ферма 1', 'Шахта']);
    await page.waitFor(() => document.querySelector('#luck-chance').value === '0,46');
    await openDiary(page);
    await waitForDiaryRows(page, 2);
    assert.deepEqual(await mobsColumn(page), ['500', '700']);
    await page.click(role.button('Назад'));
    await openPool(page);
    await waitForPoolRows(page, 1);
    assert.equal((await poolRows(page))[0][0], 'anna');
    // The database holds every item as it was, and localStorage none once it does.
    const kept = await keptTexts(page);
    for (const [key, text] of Object.entries(PageBeforeDatabase)) {
        if (key.startsWith('tallowick.luck-fields')) {
            // The page keeps its fields again as it shows them, each as it was.
            const fields = JSON.parse(kept[key]);
            for (const [name, value] of Object.entries(JSON.parse(text))) {
                assert.equal(fields[name], value, `${key} ${name}`);
            }
        } else {
            assert.equal(kept[key], text, key);
        }
    }
    await page.waitFor(() => Object.keys(localStorage).every((key) => !key.startsWith('tallowick.')));

    // A tab of the older page still open keeps a newer diary there: taken
    // at the next start, for nothing changed it here since.
    const newer = diaryFile([',,500,3', ',,700,4', ',,900,5']);
    await keepInLocalStorage(page, { 'tallowick.diary.2': newer });
    await page.goto('/');
    await onDiary(page);
    await waitForDiaryRows(page, 3);
    assert.equal(await keptText(page, 'tallowick.diary.2'), newer);

    // One that differs from what this page kept since is set aside and said.
    await writeEvening(page, ['', '', '1100', '6']);
    await waitForDiaryRows(page, 4);
    await waitForKept(page, (texts) => texts['tallowick.diary.2']?.includes('1100'));
    const older = diaryFile([',,500,3', ',,700,4', ',,900,5', ',,950,1']);
    await keepInLocalStorage(page, { 'tallowick.diary.2': older });
    await page.goto('/');
    await openLuck(page);
    await page.waitFor(() => document.querySelector('#farm-note').textContent.includes('старой версией'));
    const note = await textOf(page, '#farm-note');
    const aside = note.match(/под ключом (tallowick\.diary\.2\.unread-\d{4}-\d\d-\d\d-\d{6}(?:-\d+)?)\./)?.[1];
    assert.ok(aside, note);
    assert.ok(note.startsWith(`Вкладка со старой версией страницы сохранила другие данные; они отложены в браузере под ключом ${aside}.`), note);
    assert.equal(await keptText(page, aside), older);
    await openDiary(page);
    await waitForDiaryRows(page, 4);
    assert.deepEqual(await mobsColumn(page), ['500', '700', '900', '1100']);
    await closePage(page);
});

test('a browser that gives the page no database keeps in localStorage, and says so once', async () => {
    changeScript('browser-keeping.js', (text) => `IDBFactory.prototype.open = () => {
        throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError');
    };\n${text}`);
    try {
        const page = await openPage();
        await openLuck(page);
        const said = 'Браузер не дал странице базу данных (IndexedDB): фермы и дневники хранятся в localStorage, где места намного меньше.';
        await page.waitFor((wanted) => document.querySelector('#farm-note').textContent === wanted, said);
        await openDiary(page);
        await writeEvening(page, ['2026-12-14', '60', '1000', '3']);
        await waitForDiaryRows(page, 1);
        await page.waitFor(() => localStorage.getItem('tallowick.diary')?.includes('1000'));
        await page.goto('/');
        await onDiary(page);
        await waitForDiaryRows(page, 1);
        assert.equal(await textOf(page, '#farm-note'), said);
        await closePage(page);
    } finally {
        serving.change = null;
    }
});

test('fifty farms of ten thousand evenings each are kept, and come back after a reload', async () => {
    const page = await openPage();
    await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
    const evenings = (farm) => Array.from({ length: 10000 }, (_, index) => `2026-01-01,60,${farm * 100000 + index},1`);
    const farms = Array.from({ length: 50 }, (_, index) => ({ id: index + 1, name: `Ферма ${index + 1}` }));
    // Forty-nine of them kept as the page keeps them; the fiftieth the
    // page writes itself, from a file, on top of the others.
    const entries = { 'tallowick.farms': JSON.stringify({ farms, chosen: 50, next: 51 }) };
    for (let farm = 1; farm < 50; farm += 1) {
        entries[farm === 1 ? 'tallowick.diary' : `tallowick.diary.${farm}`] = diaryFile(evenings(farm));
    }
    await keepInBrowser(page, entries, { clear: true });
    await page.goto('/');
    await onDiary(page);
    await waitForFarm(page, 'Ферма 50');
    const file = diaryFile(evenings(50));
    await page.evaluate((text) => {
        const input = document.querySelector('#csv-file');
        const files = new DataTransfer();
        files.items.add(new File([text], 'ферма 50.csv', { type: 'text/csv' }));
        input.files = files.files;
        input.dispatchEvent(new Event('change'));
    }, file);
    await page.waitFor(() => /^В дневнике вечеров: 10\s?000,/.test(document.querySelector('#diary-sums').textContent));
    await waitForKept(page, (kept) => kept['tallowick.diary.50']?.length > 200000);
    await page.goto('/');
    await openLuck(page);
    await waitForFarm(page, 'Ферма 50');
    await openDiary(page);
    await page.waitFor(() => /^В дневнике вечеров: 10\s?000,/.test(document.querySelector('#diary-sums').textContent));
    const kept = await keptTexts(page);
    for (let farm = 1; farm <= 50; farm += 1) {
        const text = kept[farm === 1 ? 'tallowick.diary' : `tallowick.diary.${farm}`] ?? '';
        assert.equal(text.split('\r\n').length, 10002, `farm ${farm}`);
        assert.ok(text.includes(`,${farm * 100000 + 9999},`) || text.includes(`;${farm * 100000 + 9999};`), `farm ${farm}`);
    }
    await chooseFarm(page, 'Ферма 1');
    await page.waitFor(() => /^В дневнике вечеров: 10\s?000,/.test(document.querySelector('#diary-sums').textContent));
    await closePage(page);
});

// The selection's change reaches the page as an event of its own: this
// waits for the first that sees the caret where it was put, which the
// page, listening since it started, has handled before.
async function putCaretOn(page, row) {
    await page.evaluate((wanted) => new Promise((resolve) => {
        const block = [...document.querySelectorAll('#report .report-block')].find((each) => each.textContent.includes(wanted));
        const text = block.firstChild;
        const at = text.data.indexOf(wanted) + 5;
        const seen = () => {
            const selection = document.getSelection();
            if (selection.focusNode === text && selection.focusOffset === at) {
                document.removeEventListener('selectionchange', seen);
                resolve();
            }
        };
        document.addEventListener('selectionchange', seen);
        block.parentNode.focus();
        document.getSelection().collapse(text, at);
    }), row);
}

test('"Удача…" fills the luck view from the row under the caret, and only then', async () => {
    const page = await openPage();
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    await putCaretOn(page, Level995Row1330);
    const entries = await page.evaluate(() => history.length);
    // Pressed twice: one view, one history entry.
    await page.click(role.button('Удача…'));
    await page.evaluate(() => document.querySelector('#luck-button').click());
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    const fields = await page.evaluate(() => [...document.querySelectorAll('#luck-form input, #luck-form select')]
        .map((input) => input.value));
    assert.deepEqual(fields, ['50/10906', '50', '995', '41', '5', '', '', '', '']);
    // 50 materials at 50/10906 a mob: 10906 mobs on average, 266 minutes.
    await waitForMean(page, '10906');
    assert.deepEqual((await tableRows(page))[0], ['в среднем', '10906', '266,0', '1330']);
    assert.equal(await page.evaluate(() => history.length), entries + 1);

    // Back, a new press, and "Удача…" with the caret not put in the report
    // since: the fields stay as they were (Safari focuses no clicked button).
    await page.click(role.button('Назад'));
    await page.typeInto(role.field('Мобов в минуту:'), '8');
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 1126);
    await page.evaluate(() => document.querySelector('#generate').focus());
    await openLuck(page);
    assert.equal(await fieldValue(page, '#luck-chance'), '50/10906');
    await closePage(page);
});

test('a value the luck view cannot use is named, and typed markup stays text', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.typeInto(role.luckField('Уже убито мобов:'), '9000');
    await page.typeInto(role.luckField('Уже собрано:'), '30');
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '<img src=x onerror=alert(1)>');
    await waitForMessage(page, 'Шанс:');
    // The counts alone give the interval, whatever the chance field holds.
    await page.waitFor((wanted) => document.querySelector('#interval').textContent === wanted, Interval);
    assert.equal(await page.evaluate(() => document.querySelector('#luck-message').textContent),
        'Шанс: нужен процент больше 0 и не больше 100, например 0,46, или доля вида 1/250.');
    assert.equal(await page.evaluate(() => document.querySelector('img')), null);
    assert.deepEqual((await tableRows(page))[0], ['в среднем', '', '', '']);
    assert.equal(await page.evaluate(() => document.querySelector('#picture-drawing').childElementCount), 0);
    // A live region a screen reader hears stays in the tree while empty.
    await page.typeInto(role.luckField('Уже убито мобов:'), '');
    await page.typeInto(role.luckField('Уже собрано:'), '');
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await waitForMean(page, '1750');
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#luck-message')).display), 'block');
    assert.equal(await page.evaluate(() => document.querySelector('#luck-view').getAttribute('aria-busy')), null);
    await closePage(page);
});

test('an address made to break the page opens the main view, its text as text', async () => {
    const page = await openPage({
        address: '/#view=__proto__&report-rate=%3Cimg%20src%3Dx%3E&chance=%3Cb%3E1%3C%2Fb%3E&level=constructor',
    });
    await page.find(role.button('Расчитать'));
    assert.equal(await fieldValue(page, '#rate'), '<img src=x>');
    await page.click(role.button('Расчитать'));
    await page.waitFor(() => document.querySelector('dialog').open);
    assert.equal(await page.evaluate(() => document.querySelector('img')), null);
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('dialog').open);
    await openLuck(page);
    await waitForMessage(page, 'Шанс:');
    assert.equal(await fieldValue(page, '#luck-chance'), '<b>1</b>');
    assert.equal(await page.evaluate(() => document.querySelector('b')), null);
    await closePage(page);
});

// --- A farm remembered

test('the luck fields come back on the next visit, and an address with fields wins', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await page.typeInto(role.luckField('Мобов в минуту:'), '60');
    await page.typeInto(role.luckField('Уже убито мобов:'), '500');
    await chooseLevel(page, '995');
    await waitForMean(page, '12500');
    // Kept a moment after the last keystroke, with the page still open; then
    // the page is opened anew.
    await waitForKept(page, (kept) => {
        const fields = JSON.parse(kept['tallowick.luck-fields'] ?? '{}');
        return fields.chance === '1/250' && fields.rate === '60' && fields.killed === '500' && fields.level === '995';
    });
    await page.goto('/');
    await page.find(role.button('Расчитать'));
    // The main view starts as ever; the kept rate wins over its 41.
    assert.equal(await fieldValue(page, '#rate'), '41');
    await openLuck(page);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#luck-form input, #luck-form select')]
        .map((input) => input.value)), ['1/250', '50', '995', '60', '5', '500', '', '', '']);
    await waitForMean(page, '12500');
    // A link's fields win over what was kept.
    await page.goto('/#view=luck&chance=1%2F100&materials=7&level=&rate=41');
    await waitForMean(page, '700');
    assert.equal(await fieldValue(page, '#luck-chance'), '1/100');
    await closePage(page);
});

// The luck view's chance typed and kept, then typed again and the page
// left in the same moment: reloaded (`address` null) or sent to `address`.
async function typeChanceAndLeave(page, kept, typed, address) {
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), kept);
    await waitForKept(page, (texts, wanted) => JSON.parse(texts['tallowick.luck-fields'] ?? '{}').chance === wanted, kept);
    await page.evaluate((text, to) => {
        const chance = document.querySelector('#luck-chance');
        chance.value = text;
        chance.dispatchEvent(new Event('input', { bubbles: true }));
        window.left = true;
        if (to === null) {
            location.reload();
        } else {
            location.href = to;
        }
    }, typed, address);
}

test('luck fields typed the moment the page is left come back on the next visit', async () => {
    const page = await openPage();
    await openLuck(page);
    // Left long before the moment after which fields are kept, for an
    // address that carries none.
    await typeChanceAndLeave(page, '1/250', '1/300', '/');
    await page.waitFor(() => window.left === undefined && document.querySelector('#main-view')?.dataset.ready !== undefined);
    await openLuck(page);
    await page.waitFor(() => document.querySelector('#luck-chance').value === '1/300');
    await waitForKept(page, (kept) => JSON.parse(kept['tallowick.luck-fields'] ?? '{}').chance === '1/300');
    await closePage(page);
});

test('storage that refuses to keep anything stops nothing', async () => {
    const page = await openPage();
    await page.evaluate(() => {
        Storage.prototype.setItem = () => {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
        IDBObjectStore.prototype.put = () => {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
    });
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await waitForMean(page, '1750');
    await page.evaluate(() => {
        // As a switched-off storage, or one closed under the page, answers.
        window.storageAsked = 0;
        IDBDatabase.prototype.transaction = () => {
            window.storageAsked += 1;
            throw new DOMException('The database connection is closing.', 'InvalidStateError');
        };
        Object.defineProperty(window, 'localStorage', {
            get: () => {
                throw new DOMException('The operation is insecure.', 'SecurityError');
            },
        });
    });
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/100');
    await waitForMean(page, '700');
    // The page tried to keep them, was refused, and goes on.
    await page.waitFor(() => window.storageAsked > 0);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await waitForMean(page, '1750');
    await closePage(page);
});

// --- Never silently dead

// A script of the site as served, changed by `change(text)`.
function changeScript(name, change) {
    serving.change = (request, response) => {
        if (!request.url.endsWith(`/${name}`)) {
            return false;
        }
        const folder = readdirSync(site).find((each) => each.startsWith('v-'));
        response.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-cache' });
        response.end(change(readFileSync(path.join(site, folder, name), 'utf8')));
        return true;
    };
}

// worker.js as served, with operations made to fail or to answer late.
function changeWorker(extra) {
    changeScript('worker.js', (text) => `${text}\n${extra}`);
}

test('an engine call that fails is shown, and the next keystroke still updates', async () => {
    changeWorker(`{
        const answer = onmessage;
        onmessage = (event) => {
            const { id, operation, arguments: args } = event.data;
            if ((operation === 'readOutLuck' && args[0].chance === '13') || (operation === 'report' && args[0] === '13')) {
                postMessage({ id, failure: 'Error: made to fail' });
            } else {
                answer(event);
            }
        };
    }`);
    try {
        const page = await openPage();
        await page.typeInto(role.field('Мобов в минуту:'), '13');
        await page.click(role.button('Расчитать'));
        await page.waitFor(() => document.querySelector('dialog').open);
        assert.equal(await page.evaluate(() => document.querySelector('#error-text').textContent), 'Error: made to fail');
        await page.press('Enter');
        await page.waitFor(() => !document.querySelector('dialog').open);
        await openLuck(page);
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '13');
        await waitForMessage(page, 'Error: made to fail');
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
        await waitForMean(page, '1750');
        assert.equal(await page.evaluate(() => document.querySelector('#luck-message').textContent), '');
        await closePage(page);
    } finally {
        serving.change = null;
    }
});

test('a slow luck result that comes after a newer one is never shown', async () => {
    changeWorker(`{
        const answer = onmessage;
        onmessage = (event) => {
            const { operation, arguments: args } = event.data;
            setTimeout(() => answer(event), operation === 'readOutLuck' && args[0].chance === '1/7' ? 1500 : 0);
        };
    }`);
    try {
        const page = await openPage();
        await openLuck(page);
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
        await waitForMean(page, '1750');
        await page.evaluate(() => {
            window.meansShown = [];
            new MutationObserver(() => window.meansShown.push(document.querySelector('#luck-table tbody td').textContent))
                .observe(document.querySelector('#luck-table tbody'), { subtree: true, characterData: true, childList: true });
        });
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/7');
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/100');
        await waitForMean(page, '700');
        // 1/7 for 7 materials would be 49 mobs.
        assert.ok(!(await page.evaluate(() => window.meansShown)).includes('49'));
        await closePage(page);
    } finally {
        serving.change = null;
    }
});

test('an engine that will not load is said so, with a way to reload, and no call hangs', async () => {
    serving.change = (request, response) => {
        if (!request.url.endsWith('/engine.wasm')) {
            return false;
        }
        // Cut off on the way, as a dropped connection leaves it.
        const folder = readdirSync(site).find((name) => name.startsWith('v-'));
        const wasm = readFileSync(path.join(site, folder, 'engine.wasm'));
        response.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': wasm.length });
        response.write(wasm.subarray(0, 1000), () => response.destroy());
        return true;
    };
    try {
        const page = await openPage();
        await page.waitFor(() => document.querySelector('dialog').open);
        assert.match(await page.evaluate(() => document.querySelector('#error-text').textContent), /^Не удалось запустить расчёт/);
        await page.find(role.button('Перезагрузить'));
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Перезагрузить');
        await page.evaluate(() => document.querySelector('dialog').close());
        await page.click(role.button('Расчитать'));
        // The press is answered: the box is shown again, nothing waits for ever.
        await page.waitFor(() => document.querySelector('dialog').open);
        serving.change = null;
        await page.evaluate(() => {
            window.beforeReload = true;
        });
        await page.click(role.button('Перезагрузить'));
        await page.waitFor(() => !window.beforeReload && document.readyState === 'complete');
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        await closePage(page, { expected: [/wasm|WebAssembly|Aborted|abort|CompileError|failed|network/i] });
    } finally {
        serving.change = null;
    }
});

// The moments of an address's write a reload may come at: before it (the
// change still waits), within the very task that writes it, and just after.
const ReloadMoments = [
    ['while the address waits to be written', null],
    ['in the moment the address is written', 'now'],
    ['the moment after the address is written', 'after'],
];

// Whether the page knows the address shown for its own: its entry's state,
// or the tab's own mark of the addresses it wrote.
const knowsOwnAddress = () => history.state?.ours === true
    || JSON.parse(sessionStorage.getItem('tallowick.own-addresses') ?? '[]').includes(location.hash);

test('a page reloaded a moment after a change knows its address for its own and asks nothing', async () => {
    for (const [moment, reloadAt] of ReloadMoments) {
        const page = await openPage();
        await openLuck(page);
        if (reloadAt === null) {
            await typeChanceAndLeave(page, '0,46', '0,5', null);
        } else {
            await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
            await page.waitFor(() => location.hash.includes('chance=0%2C46'));
            // The next write of the address reloads the page, in its own
            // task or the next.
            await page.evaluate((at) => {
                const replace = history.replaceState;
                history.replaceState = function replaced(...args) {
                    replace.apply(this, args);
                    window.left = true;
                    if (at === 'now') {
                        location.reload();
                    } else {
                        setTimeout(() => location.reload());
                    }
                };
            }, reloadAt);
            // Typed in one go: a reload in the middle of typing would leave
            // keys for a page that is gone.
            await page.evaluate(() => {
                const chance = document.querySelector('#luck-chance');
                chance.value = '0,5';
                chance.dispatchEvent(new Event('input', { bubbles: true }));
            });
        }
        await page.waitFor(() => window.left === undefined && performance.getEntriesByType('navigation')[0]?.type === 'reload'
            && document.querySelector('#luck-view')?.hidden === false);
        assert.equal(await page.evaluate(knowsOwnAddress), true, moment);
        await page.waitFor(() => document.querySelector('#diary-view').dataset.ready !== undefined);
        await waitForLuckShown(page);
        assert.equal(await page.evaluate(() => document.querySelector('#replace-box').open), false, moment);
        await closePage(page);
    }
});

test('the address is written after the view, and a browser that refuses it stops nothing', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.evaluate(() => {
        window.addressWrites = 0;
        const replace = history.replaceState.bind(history);
        history.replaceState = (...args) => {
            window.addressWrites += 1;
            // As WebKit refuses the 101st time within 30 s.
            if (window.addressWrites > 100 || window.refuseAddress) {
                throw new DOMException('Attempt to use history.replaceState() more than 100 times per 30 seconds', 'SecurityError');
            }
            return replace(...args);
        };
    });
    await page.click(role.luckField('Доход, кк в минуту:'));
    const typingStarted = Date.now();
    for (let keystroke = 0; keystroke < 75; keystroke += 1) {
        await page.type('7');
        await page.press('Backspace');
    }
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await waitForMean(page, '1750');
    // At most twice a second, however long the 154 keystrokes took, and a
    // write for the view opened and the last change besides.
    const halfSeconds = Math.ceil((Date.now() - typingStarted) / 500);
    const writes = await page.evaluate(() => window.addressWrites);
    assert.ok(writes <= halfSeconds + 2, `${writes} address writes in ${halfSeconds} half seconds`);
    await page.evaluate(() => {
        window.refuseAddress = true;
        window.addressWrites = 0;
    });
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/100');
    await waitForMean(page, '700');
    // Refused, it is written again by itself once the browser takes it.
    await page.waitFor(() => window.addressWrites > 0);
    assert.ok(!(await page.url()).includes('chance=1%2F100'));
    await page.evaluate(() => {
        window.refuseAddress = false;
    });
    await page.waitFor(() => location.hash.includes('chance=1%2F100'));
    await closePage(page);
});

// --- Offline, and a new build deployed over an open page

async function waitForServiceWorker(page) {
    await page.waitFor(() => navigator.serviceWorker.controller !== null);
}

// Whether the luck engine is kept for this build: the first use keeps it.
const luckEngineKept = () => caches.keys()
    .then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.keys()))))
    .then((kept) => kept.flat().some((request) => request.url.endsWith('/luck-engine.wasm')));

test('a first visit loads the report\'s engine alone; the luck view loads its own, and a visit keeps both', async () => {
    serving.asked = [];
    const page = await openPage();
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    await waitForServiceWorker(page);
    assert.ok(serving.asked.includes('engine.wasm'));
    assert.ok(!serving.asked.includes('luck-engine.wasm'), 'the first visit loaded the luck engine');
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
    await waitForMean(page, '1750');
    assert.ok(serving.asked.includes('luck-engine.wasm'));
    await page.waitFor(luckEngineKept);
    await closePage(page);
});

test('after one visit the page opens and computes with no network', async () => {
    const page = await openPage();
    await waitForServiceWorker(page);
    // The luck view used once, its engine is kept with the rest.
    await openLuck(page);
    await page.waitFor(() => document.querySelector('#luck-level').options.length > 1);
    await page.waitFor(luckEngineKept);
    await page.evaluate(() => history.back());
    await page.waitFor(() => !document.querySelector('#main-view').hidden);
    serving.offline = true;
    try {
        await page.reload();
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        assert.equal((await reportLines(page))[3], FirstRow);
        await openLuck(page);
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
        await waitForMean(page, '1750');
    } finally {
        serving.offline = false;
    }
    await closePage(page);
});

test('a host that answers with a maintenance page of its own after one visit gets the kept page', async () => {
    const page = await openPage();
    await waitForServiceWorker(page);
    serving.change = (request, response) => {
        if (new URL(request.url, origin).pathname !== '/') {
            return false;
        }
        response.writeHead(503, { 'Content-Type': 'text/html; charset=utf-8' })
            .end('<!doctype html><title>Maintenance</title><h1>Технические работы</h1>');
        return true;
    };
    try {
        await page.reload();
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        assert.equal(await page.evaluate(() => document.title), 'Quenmar - Tallowick');
    } finally {
        serving.change = null;
    }
    await closePage(page);
});

// Build B: build A with its scripts' folder renamed and a mark in its page
// script, as a new release is deployed.
function makeBuildB() {
    const folder = readdirSync(site).find((name) => name.startsWith('v-'));
    const buildB = mkdtempSync(path.join(os.tmpdir(), 'tallowick-build-b-'));
    cpSync(site, buildB, { recursive: true });
    const folderB = 'v-b0000000000000b';
    cpSync(path.join(site, folder), path.join(buildB, folderB), { recursive: true });
    rmSync(path.join(buildB, folder), { recursive: true });
    writeFileSync(path.join(buildB, folderB, 'app.js'),
        `${readFileSync(path.join(buildB, folderB, 'app.js'), 'utf8')}\ndocument.documentElement.dataset.build = 'B';\n`);
    for (const name of ['index.html', 'sw.js']) {
        const text = readFileSync(path.join(buildB, name), 'utf8').replaceAll(folder, folderB)
            .replace(/tallowick-[0-9a-f]{16}/, 'tallowick-b00000000000000b');
        writeFileSync(path.join(buildB, name), text);
    }
    return { buildB, folder, folderB };
}

test('a new build deployed under a long max-age reaches an open page whole, and offline after', async () => {
    const { buildB, folder, folderB } = makeBuildB();
    serving.cacheControl = 'max-age=600';
    try {
        const page = await openPage();
        await waitForServiceWorker(page);
        // The player has used the luck view: the new build keeps its engine too.
        await openLuck(page);
        await page.waitFor(luckEngineKept);
        await page.evaluate(() => history.back());
        await page.waitFor(() => !document.querySelector('#main-view').hidden);
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        serving.root = buildB;
        // The player comes back to the tab.
        await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
        await page.find(role.button('Обновить страницу'));
        assert.match(await page.evaluate(() => document.querySelector('#update-notice').textContent), /новая версия/);
        await page.click(role.button('Обновить страницу'));
        await page.waitFor(() => document.documentElement.dataset.build === 'B');
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
        assert.deepEqual(loaded.filter((name) => name.includes(folder)), [], 'a file of the old build was loaded');
        assert.ok(loaded.some((name) => name.includes(`${folderB}/app.js`)));
        assert.equal(await page.evaluate(() => document.querySelector('#update-notice').textContent), '');
        await page.waitFor(async () => (await caches.keys()).join() === 'tallowick-b00000000000000b');
        serving.offline = true;
        await page.reload();
        await page.waitFor(() => document.documentElement.dataset.build === 'B');
        await page.click(role.button('Расчитать'));
        await waitForLines(page, 563);
        await openLuck(page);
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '1/250');
        await waitForMean(page, '1750');
        serving.offline = false;
        await closePage(page);
    } finally {
        Object.assign(serving, { root: site, cacheControl: undefined, offline: false });
        rmSync(buildB, { recursive: true, force: true });
    }
});

// --- Phones, widths and pictures

async function checkFits(page, view) {
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.equal(overflow, 0, `${view}: the page scrolls sideways`);
    const clipped = await page.evaluate(() => {
        const frame = document.querySelector('.table-frame');
        const table = document.querySelector('#luck-table');
        return frame.offsetParent !== null
            && (frame.scrollWidth > frame.clientWidth || table.getBoundingClientRect().right > frame.getBoundingClientRect().right + 0.5);
    });
    assert.equal(clipped, false, `${view}: the luck table is cut off`);
}

async function checkFingerSizes(page, view) {
    const small = await page.evaluate(() => [...document.querySelectorAll('button, input, select, a')]
        .filter((control) => control.getClientRects().length > 0)
        .map((control) => [control.textContent.trim() || control.id, control.getBoundingClientRect(), getComputedStyle(control).fontSize])
        .filter(([, box, size]) => box.width < 48 || box.height < 48 || parseFloat(size) < 16)
        .map(([name, box, size]) => `${name} ${box.width}×${box.height} ${size}`));
    assert.deepEqual(small, [], `${view}: controls too small for a finger`);
}

test('from 320 to 1280 px nothing is cut or scrolls sideways, and on a phone every control fits a finger', async () => {
    const page = await openPage({ width: 320, height: 640 });
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    await checkFits(page, 'main 320');
    await checkFingerSizes(page, 'main');
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await page.typeInto(role.luckField('Уже убито мобов:'), '900000');
    await page.waitFor(() => document.querySelector('#interval').textContent !== '');
    await waitForLuckShown(page);
    for (const width of [320, 360, 412, 600, 800, 1024, 1280]) {
        await page.setViewport(width, 800);
        await checkFits(page, `luck ${width}`);
    }
    await page.setViewport(320, 640);
    await waitForLuckShown(page);
    await checkFingerSizes(page, 'luck');
    await openDiary(page);
    await writeEvening(page, ['2026-12-14', '120', '4800', '12']);
    // The 900000 typed before are the first row.
    await waitForDiaryRows(page, 2);
    await page.waitFor(() => document.querySelectorAll('#diary-picture .way').length === 1);
    for (const width of [320, 412, 800]) {
        await page.setViewport(width, 800);
        await checkFits(page, `diary ${width}`);
    }
    await page.setViewport(320, 640);
    await checkFingerSizes(page, 'diary');
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await page.click(role.button('Назад'));
    await page.click(role.link('Авторы'));
    await page.find({ name: 'Авторы', role: 'heading' });
    await checkFingerSizes(page, 'authors');
    await closePage(page);
});

// In the page: each mark's label lies within two lines of its mark and
// nearer it than any other mark, or a leader line joins them.
function labelsAwayFromTheirMarks() {
    const svg = document.querySelector('#picture');
    const marks = [...svg.querySelectorAll('line.mean, circle.mark')].map((mark) => (mark.tagName === 'line'
        ? [Number(mark.getAttribute('x2')), Number(mark.getAttribute('y2'))]
        : [Number(mark.getAttribute('cx')), Number(mark.getAttribute('cy'))]));
    const leaders = [...svg.querySelectorAll('line.leader')].map((line) => [Number(line.getAttribute('x1')), Number(line.getAttribute('y1'))]);
    const names = ['в среднем', 'удача 50%', 'удача 90%', 'удача 99%'];
    const labels = [...svg.querySelectorAll('text')].filter((text) => names.includes(text.textContent));
    const lineHeight = labels[0].getBBox().height;
    const distance = (box, [x, y]) => Math.hypot(Math.max(box.x - x, 0, x - box.x - box.width), Math.max(box.y - y, 0, y - box.y - box.height));
    return labels.flatMap((label, index) => {
        const box = label.getBBox();
        const own = distance(box, marks[index]);
        const nearest = Math.min(...marks.filter((mark, other) => other !== index
            && Math.hypot(mark[0] - marks[index][0], mark[1] - marks[index][1]) >= 0.5).map((mark) => distance(box, mark)));
        const joined = leaders.some(([x, y]) => x === marks[index][0] && y === marks[index][1]);
        return joined || (own <= 2 * lineHeight + 1 && own < nearest) ? [] : [`${label.textContent}: ${own.toFixed(1)} px from its mark, ${nearest.toFixed(1)} from another`];
    });
}

// In the page: the diary picture's label of the last evening lies inside
// the plot and clear of every axis text.
function diaryLabelOverlaps() {
    const svg = document.querySelector('#diary-picture');
    const texts = [...svg.querySelectorAll('text')].map((text) => text.getBBox());
    const [label, ...axisTexts] = [texts.at(-1), ...texts.slice(0, -1)];
    const plot = svg.querySelector('rect.axis').getBBox();
    const apart = (one, other) => one.x + one.width <= other.x || other.x + other.width <= one.x
        || one.y + one.height <= other.y || other.y + other.height <= one.y;
    const inside = label.x >= plot.x - 0.5 && label.y >= plot.y - 0.5
        && label.x + label.width <= plot.x + plot.width + 0.5 && label.y + label.height <= plot.y + plot.height + 0.5;
    return [...(inside ? [] : ['the label leaves the plot']),
        ...axisTexts.filter((text) => !apart(label, text)).map((text) => `the label covers an axis text at ${text.x},${text.y}`)];
}

test('on phones the diary\'s picture keeps its label inside and clear of the axes', async () => {
    const page = await openPage({ width: 360, height: 740 });
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await openDiary(page);
    await writeEvening(page, ['2026-12-14', '120', '4800', '12']);
    await waitForDiaryRows(page, 1);
    await writeEvening(page, ['2026-12-15', '120', '123456', '1234']);
    await waitForDiaryRows(page, 2);
    for (const width of [320, 360, 412]) {
        await page.setViewport(width, 740);
        await page.waitFor((wanted) => document.querySelector('#diary-picture').getAttribute('viewBox')?.startsWith(`0 0 ${wanted}`)
            && document.querySelectorAll('#diary-picture text').length > 4,
        await page.evaluate(() => document.querySelector('#diary-picture').getBoundingClientRect().width));
        assert.deepEqual(await page.evaluate(diaryLabelOverlaps), [], `at ${width} px`);
    }
    await closePage(page);
});

test('on phones the picture\'s labels sit beside their own marks', async () => {
    const page = await openPage({ width: 360, height: 740 });
    await openLuck(page);
    for (const chance of ['0,46', '1/250', '50']) {
        await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), chance);
        for (const width of [320, 360, 412]) {
            await page.setViewport(width, 740);
            await page.waitFor((wanted) => {
                const view = document.querySelector('#picture').getAttribute('viewBox');
                return document.querySelectorAll('#picture text').length > 4 && view?.startsWith(`0 0 ${wanted}`);
            }, await page.evaluate(() => document.querySelector('#picture').getBoundingClientRect().width));
            assert.deepEqual(await page.evaluate(labelsAwayFromTheirMarks), [], `${chance} at ${width} px`);
        }
    }
    await closePage(page);
});

// --- The player's colours

// WCAG's contrast ratio of two computed colours, "rgb(r, g, b)".
function contrast(first, second) {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((value) => {
            const channel = Number(value) / 255;
            return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [lighter, darker] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (lighter + 0.05) / (darker + 0.05);
}

test('the page is in the player\'s scheme from the first paint, the picture readable in it', async () => {
    const page = await openPage();
    const dark = scheme === 'dark';
    assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), dark);
    // The document asks for both schemes before any style sheet loads, and
    // the browser's own bar takes the colour of the scheme.
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="color-scheme"]').content), 'light dark');
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('meta[name="theme-color"]')]
        .find((meta) => matchMedia(meta.media).matches).content), dark ? '#3a0000' : '#800000');
    const [face, text] = await page.evaluate(() => [getComputedStyle(document.documentElement).backgroundColor,
        getComputedStyle(document.body).color]);
    assert.deepEqual([face, text], dark ? ['rgb(22, 22, 22)', 'rgb(232, 232, 232)'] : ['rgb(240, 240, 240)', 'rgb(26, 26, 26)']);

    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await page.waitFor(() => document.querySelectorAll('#picture .curve').length === 1);
    const picture = await page.evaluate(() => {
        const colour = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
        return {
            background: colour('#picture', 'backgroundColor'),
            texts: [...document.querySelectorAll('#picture text')].map((text) => getComputedStyle(text).fill),
            curve: colour('#picture .curve', 'stroke'),
            marks: colour('#picture .mark', 'fill'),
            axes: colour('#picture .axis', 'stroke'),
        };
    });
    assert.ok(picture.texts.length > 4);
    for (const fill of new Set(picture.texts)) {
        assert.ok(contrast(fill, picture.background) >= 4.5, `text ${fill} on ${picture.background}`);
    }
    for (const part of ['curve', 'marks', 'axes']) {
        assert.ok(contrast(picture[part], picture.background) >= 3, `${part} ${picture[part]} on ${picture.background}`);
    }

    // The diary's way so far keeps the same rules: its dots, line and mean
    // line are marks, its band an area behind them.
    await page.typeInto(role.luckField('Материалов:'), '50');
    await openDiary(page);
    await writeEvening(page, ['2026-12-14', '120', '4800', '12']);
    await page.waitFor(() => document.querySelectorAll('#diary-picture .dot').length >= 1);
    const diary = await page.evaluate(() => {
        const colour = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
        return {
            background: colour('#diary-picture', 'backgroundColor'),
            texts: [...document.querySelectorAll('#diary-picture text')].map((text) => getComputedStyle(text).fill),
            way: colour('#diary-picture .way', 'stroke'),
            dots: colour('#diary-picture .dot', 'fill'),
            mean: colour('#diary-picture .mean', 'stroke'),
            axes: colour('#diary-picture .axis', 'stroke'),
        };
    });
    assert.ok(diary.texts.length > 4);
    for (const fill of new Set(diary.texts)) {
        assert.ok(contrast(fill, diary.background) >= 4.5, `diary text ${fill} on ${diary.background}`);
    }
    for (const part of ['way', 'dots', 'mean', 'axes']) {
        assert.ok(contrast(diary[part], diary.background) >= 3, `diary ${part} ${diary[part]} on ${diary.background}`);
    }
    await closePage(page);
});

// --- A clan's pool

const poolRows = (page) => page.evaluate(() => [...document.querySelectorAll('#pool-table tbody tr')]
    .map((row) => [...row.cells].map((cell) => cell.querySelector('input')?.value ?? cell.textContent)));
const waitForPoolRows = (page, count) =>
    page.waitFor((wanted) => document.querySelectorAll('#pool-table tbody tr').length === wanted, count);

// The page's address made a link to the pool: `players` its text, encoded.
function followPoolLink(page, players) {
    return page.evaluate((pool) => {
        location.hash = `#view=pool&pool=${pool}`;
    }, players);
}

async function openPool(page) {
    await page.click(role.button('Общий шанс…'));
    await page.waitFor(() => !document.querySelector('#pool-view').hidden
        && document.querySelector('#pool-view').dataset.ready !== undefined);
}

// A cell typed into and left, as a player moves on to the next.
async function typeCell(page, name, text) {
    await page.typeInto(role.field(name), text);
    await page.press('Tab');
}

// Worked out apart (Clopper-Pearson, Pearson's chi-square): the README's
// three players.
const PoolAll = 'Все игроки: 3, мобов 27000, собрано 118; шанс от 0,361% до 0,524% (95%).';
const PoolOneChance = 'Если шанс у всех один, такой разброс бывает в 18,5% случаев.';

test('the pool: players typed, from a diary and from a farm say what they do together, kept with the farm', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.typeInto(role.luckField('Уже убито мобов:'), '8000');
    await page.typeInto(role.luckField('Уже собрано:'), '40');
    await openPool(page);
    assert.equal(await textOf(page, '#pool-all'), '');
    await page.click(role.button('Добавить игрока'));
    await waitForPoolRows(page, 1);
    await typeCell(page, 'Игрок, Игрок 1', 'anna');
    await page.waitFor(() => document.querySelector('#pool-table tbody th input').value === 'anna');
    await typeCell(page, 'Убито мобов, anna', '9000');
    await typeCell(page, 'Собрано, anna', '30');
    await page.waitFor(() => document.querySelector('#pool-all').textContent.includes('собрано 30'));
    // boris from his diary's file.
    await page.evaluate(() => {
        const chosen = new DataTransfer();
        chosen.items.add(new File(['дата,минут,мобов,собрано\n2026-12-14,60,10000,48\n'], 'boris.csv', { type: 'text/csv' }));
        const field = document.querySelector('#pool-files');
        field.files = chosen.files;
        field.dispatchEvent(new Event('change'));
    });
    await waitForPoolRows(page, 2);
    // The farm shown, by its counts as typed.
    await page.click(role.button('Из фермы…'));
    await page.find({ name: 'Из фермы', role: 'dialog' });
    assert.deepEqual(await axeViolations(page), [], 'the box that chooses a farm');
    await page.click(role.button('Готово'));
    await waitForPoolRows(page, 3);
    await page.waitFor((all) => document.querySelector('#pool-all').textContent === all, PoolAll);
    assert.deepEqual(await poolRows(page), [
        ['anna', '9000', '30', '0,225–0,476%', '98,4%', 'обычная'],
        ['boris', '10000', '48', '0,354–0,636%', '12,8%', 'обычная'],
        ['Ферма 1', '8000', '40', '0,357–0,681%', '9,3%', 'обычная'],
    ]);
    assert.equal(await textOf(page, '#pool-one-chance'), PoolOneChance);
    assert.equal(await textOf(page, '#pool-different'), '');
    assert.equal(await textOf(page, '#pool-picture-text'), 'Шанс по мобам каждого игрока и общий (95%): все игроки '
        + 'от 0,361% до 0,524%; anna от 0,225% до 0,476%; boris от 0,354% до 0,636%; Ферма 1 от 0,357% до 0,681%.');
    assert.equal(await page.evaluate(() => document.querySelectorAll('#pool-picture .bar').length), 3);
    assert.deepEqual(await axeViolations(page), [], 'the pool view');
    // A cell the pool refuses goes back, and says why.
    await typeCell(page, 'Собрано, boris', '10001');
    await page.waitFor(() => document.querySelector('#pool-message').textContent !== '');
    assert.equal(await textOf(page, '#pool-message'), 'Собрано: не больше, чем убито мобов.');
    assert.equal((await poolRows(page))[1][2], '48');
    // "Убрать игрока" takes the row last typed into.
    await typeCell(page, 'Игрок, Ферма 1', 'vera');
    await page.waitFor(() => document.querySelectorAll('#pool-table tbody th input')[2]?.value === 'vera');
    // The pooled chance goes into the farm's chance field.
    await page.click(role.button('Взять общий шанс'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    assert.equal(await page.evaluate(() => document.querySelector('#luck-chance').value), '118/27000');
    // Kept with the farm.
    await page.waitFor(() => location.hash.includes('view=luck') && location.hash.includes('chance=118%2F27000'));
    await page.reload();
    await page.waitFor(() => document.querySelector('#luck-chance')?.value === '118/27000');
    await openPool(page);
    await waitForPoolRows(page, 3);
    assert.equal((await poolRows(page))[2][0], 'vera');
    await page.click({ name: 'Собрано, vera', role: 'textbox' });
    await page.click(role.button('Убрать игрока'));
    await waitForPoolRows(page, 2);
    await waitForKept(page, (kept) => kept['tallowick.pool'] === 'anna\t9000\t30\nboris\t10000\t48\n');
    await closePage(page);
});

test('on a 360 px phone every player\'s verdict shows without sideways scrolling, and the picture cuts no name', async () => {
    const page = await openPage({ width: 360, height: 740 });
    // A player with no kills yet, and one whose name no letter list holds.
    const players = encodeURIComponent('Олег\t9000\t30\nboris\t10000\t48\nЖанна Щукина-Эйхвальд\t8000\t40\nИгрок 4\t0\t0');
    await followPoolLink(page, players);
    await page.waitFor(() => !document.querySelector('#pool-view').hidden);
    await waitForPoolRows(page, 4);
    await page.waitFor(() => document.querySelector('#pool-picture').getAttribute('aria-busy') !== 'true'
        && document.querySelectorAll('#pool-picture text').length > 0);
    // A zero-kill row changes no line: three players, as without it.
    assert.ok((await textOf(page, '#pool-all')).startsWith('Все игроки: 3, мобов 27000, собрано 118;'));
    const seen = await page.evaluate(() => {
        const frame = document.querySelector('#pool-table').closest('.table-frame');
        return {
            scrolls: frame.scrollWidth > frame.clientWidth || document.documentElement.scrollWidth > innerWidth,
            verdicts: [...document.querySelectorAll('#pool-table tbody tr')].map((row) => {
                const box = row.cells[5].getBoundingClientRect();
                return { text: row.cells[5].textContent, inside: box.left >= 0 && box.right <= innerWidth && box.width > 0 };
            }),
            names: [...document.querySelectorAll('#pool-picture text')].filter((text) => !/\d/.test(text.textContent))
                .map((text) => {
                    const box = text.getBBox();
                    const width = document.querySelector('#pool-picture').viewBox.baseVal.width;
                    return { name: text.textContent, whole: box.x >= 0 && box.x + box.width <= width + 0.5 };
                }),
        };
    });
    assert.equal(seen.scrolls, false);
    assert.deepEqual(seen.verdicts.map(({ text }) => text), ['обычная', 'обычная', 'обычная', '—']);
    assert.ok(seen.verdicts.every(({ inside }) => inside), JSON.stringify(seen.verdicts));
    for (const name of ['Олег', 'boris', 'Жанна Щукина-Эйхвальд']) {
        assert.deepEqual(seen.names.find((each) => each.name === name), { name, whole: true }, name);
    }
    await closePage(page);
});

test('a link carries the pool: it asks before replacing the farm\'s players, and one it cannot read is said and left out', async () => {
    const page = await openPage();
    const players = encodeURIComponent('anna\t9000\t30\nboris\t10000\t48\nvera\t8000\t40');
    await followPoolLink(page, players);
    await page.waitFor(() => !document.querySelector('#pool-view').hidden);
    await waitForPoolRows(page, 3);
    await page.waitFor((all) => document.querySelector('#pool-all').textContent === all, PoolAll);
    // The page's own address carries the same players, for the clan's chat.
    await page.waitFor(() => location.hash.includes('pool=anna%099000%0930%0Aboris'));
    // Another link with other players: asked, and "Нет" keeps the farm's.
    const other = encodeURIComponent('gleb\t100\t1');
    await followPoolLink(page, other);
    await page.find({ name: 'Ферма', role: 'dialog' });
    assert.equal(await textOf(page, '#replace-text'), 'Заменить игроков фермы «Ферма 1» игроками из ссылки?');
    await page.click(role.button('Нет'));
    assert.equal((await poolRows(page)).length, 3);
    await followPoolLink(page, `${other}%0A`);
    await page.find({ name: 'Ферма', role: 'dialog' });
    await page.click(role.button('Да'));
    await waitForPoolRows(page, 1);
    assert.equal((await poolRows(page))[0][0], 'gleb');
    // A pool that cannot be read: said, the rest of the link taken.
    await page.evaluate(() => {
        location.hash = '#view=luck&chance=1%2F100&pool=anna%091%092';
    });
    const notTaken = 'Игроки из ссылки не взяты: строка 1: Собрано: не больше, чем убито мобов.';
    await page.waitFor((text) => document.querySelector('#luck-message').textContent === text, notTaken);
    await page.waitFor(() => document.querySelector('#luck-chance').value === '1/100');
    await openPool(page);
    assert.equal((await poolRows(page))[0][0], 'gleb');
    await closePage(page);
});

async function onPool(page) {
    await openLuck(page);
    await openPool(page);
    return page;
}

test('two tabs: players added in each, in turn, are both kept and shown in both; a change on a pool kept elsewhere since is refused and said', async () => {
    const first = await onPool(await openPage());
    const second = await onPool(await first.openBeside());
    await first.click(role.button('Добавить игрока'));
    await waitForPoolRows(first, 1);
    await waitForPoolRows(second, 1);
    await second.click(role.button('Добавить игрока'));
    await waitForPoolRows(second, 2);
    await waitForPoolRows(first, 2);
    assert.deepEqual((await poolRows(first)).map((row) => row[0]), ['Игрок 1', 'Игрок 2']);
    // Another tab keeps the pool as this one changes it, before or after it
    // hears: the change goes on top of the newer pool, or, made on the pool
    // this tab read, finds it changed since, keeps nothing over it, says so
    // and shows the pool as kept. The other tab's player is never lost.
    // Written as a tab that tells no other, or whose word comes late.
    const newer = 'Игрок 1\t0\t0\nИгрок 2\t0\t0\nanna\t9000\t30\n';
    await keepInBrowser(first, { 'tallowick.pool': newer });
    await second.click(role.button('Добавить игрока'));
    const said = 'Игроки изменены в другой вкладке; изменение отсюда не сохранено, показаны игроки оттуда.';
    await second.waitFor((text) => (document.querySelector('#pool-message').textContent === text
        && document.querySelectorAll('#pool-table tbody tr').length === 3)
        || document.querySelectorAll('#pool-table tbody tr').length === 4, said);
    const names = (await poolRows(second)).map((row) => row[0]);
    assert.deepEqual(names.slice(0, 3), ['Игрок 1', 'Игрок 2', 'anna']);
    const kept = await keptText(second, 'tallowick.pool');
    assert.equal(kept, names.length === 3 ? newer : `${newer}Игрок 3\t0\t0\n`);
    for (const page of [second, first]) {
        await closePage(page);
    }
});

test('two tabs: a player added in both at once is kept, or refused and said, and never lost unsaid', async () => {
    const first = await onPool(await openPage());
    const second = await onPool(await first.openBeside());
    await Promise.all([first, second].map((page) => page.evaluate(() => {
        document.querySelector('#add-player').click();
    })));
    const said = 'Игроки изменены в другой вкладке; изменение отсюда не сохранено, показаны игроки оттуда.';
    // Settled when both tabs show what is kept: each tab's player is in it,
    // or that tab says why it is not.
    const stateOf = (page) => page.evaluate(() => ({
        rows: document.querySelectorAll('#pool-table tbody tr').length,
        message: document.querySelector('#pool-message').textContent,
    }));
    let seen = '';
    await waitUntil(async () => {
        const players = ((await keptText(first, 'tallowick.pool')) ?? '').split('\n').filter((line) => line !== '').length;
        const states = [await stateOf(first), await stateOf(second)];
        const refused = states.filter((state) => state.message === said).length;
        seen = `kept ${players}, shown ${JSON.stringify(states)}`;
        return states.every((state) => state.rows === players) && players + refused === 2;
    }, () => seen);
    for (const page of [second, first]) {
        await closePage(page);
    }
});

test('a kept pool that cannot be read is set aside as it was and said; the farm starts with none', async () => {
    const page = await openPage();
    await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
    await keepInBrowser(page, { 'tallowick.pool': 'anna\tмного\t1\n' }, { clear: true });
    await page.reload();
    await openLuck(page);
    await openPool(page);
    await page.waitFor(() => document.querySelector('#pool-message').textContent !== '');
    const said = await textOf(page, '#pool-message');
    assert.match(said, /^Сохранённые игроки не прочитаны \(строка 1: .*\) и отложены под ключом tallowick\.pool\.unread-\d{4}-\d\d-\d\d-\d{6}; список игроков начат пустым\.$/);
    const aside = said.match(/под ключом (\S+);/)[1];
    assert.equal(await keptText(page, aside), 'anna\tмного\t1\n');
    assert.equal((await poolRows(page)).length, 0);
    await page.click(role.button('Добавить игрока'));
    await waitForPoolRows(page, 1);
    await waitForKept(page, (kept) => kept['tallowick.pool'] === 'Игрок 1\t0\t0\n');
    assert.equal(await keptText(page, aside), 'anna\tмного\t1\n');
    await closePage(page);
});

// --- Accessibility and the keyboard

async function axeViolations(page) {
    await page.withAxe();
    return page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        });
        return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(', ')}`);
    });
}

test('axe-core finds no WCAG 2.1 A or AA violation in any view', async () => {
    const page = await openPage();
    await page.click(role.button('Расчитать'));
    await waitForLines(page, 563);
    assert.deepEqual(await axeViolations(page), [], 'main view');
    await openLuck(page);
    await page.typeInto(role.luckField('Шанс за моба, % или 1/N:'), '0,46');
    await page.waitFor(() => document.querySelector('#luck-table tbody td').textContent !== '');
    assert.deepEqual(await axeViolations(page), [], 'luck view');
    await page.typeInto(role.luckField('Материалов:'), '0');
    await page.waitFor(() => document.querySelector('#luck-message').textContent !== '');
    await waitForLuckShown(page);
    assert.deepEqual(await axeViolations(page), [], 'luck view with a message');
    await page.typeInto(role.luckField('Материалов:'), '50');
    await openDiary(page);
    await writeEvening(page, ['2026-12-14', '120', '4800', '12']);
    await waitForDiaryRows(page, 1);
    await writeEvening(page, ['', '', '1', '2']);
    await page.waitFor(() => document.querySelector('#diary-message').textContent !== '');
    await page.waitFor(() => document.querySelector('#diary-picture').getAttribute('aria-busy') === 'false');
    assert.deepEqual(await axeViolations(page), [], 'diary view');
    await page.click(role.button('Открыть CSV…'));
    await page.find({ name: 'Дневник', role: 'dialog' });
    assert.deepEqual(await axeViolations(page), [], 'the question before a file replaces the diary');
    await page.click(role.button('Нет'));
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await page.click(role.button('Новая ферма…'));
    await page.find({ name: 'Новая ферма', role: 'dialog' });
    assert.deepEqual(await axeViolations(page), [], 'the box that asks for a farm\'s name');
    await page.press('Enter');
    await waitForFarm(page, 'Ферма 2');
    await page.click(role.button('Удалить ферму'));
    await page.find({ name: 'Ферма', role: 'dialog' });
    assert.deepEqual(await axeViolations(page), [], 'the question before a farm is removed');
    await page.click(role.button('Нет'));
    await page.click(role.button('Все фермы…'));
    await page.waitFor(() => document.querySelector('#farms-view').dataset.ready !== undefined);
    assert.deepEqual(await axeViolations(page), [], 'all farms');
    await page.click(role.button('Назад'));
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await page.click(role.button('Назад'));
    await page.click(role.link('Авторы'));
    await page.find({ name: 'Авторы', role: 'heading' });
    assert.deepEqual(await axeViolations(page), [], 'authors view');
    await page.click(role.button('Назад'));
    await page.typeInto(role.field('Мобов в минуту:'), '0');
    await page.click(role.button('Расчитать'));
    await page.waitFor(() => document.querySelector('dialog').open);
    assert.deepEqual(await axeViolations(page), [], 'error box');
    await closePage(page);
});

test('the keyboard alone reaches and uses every control', async () => {
    const page = await openPage();
    // From the top of the page, once it has started; past its last control,
    // Tab goes on to the browser's own controls in Firefox, and keys no
    // longer reach the page.
    await page.waitFor(() => document.querySelector('#main-view').dataset.ready !== undefined);
    await page.evaluate(() => document.querySelector('#main-title').focus());
    const reached = [];
    for (let step = 0; step < 5; step += 1) {
        await page.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(reached, ['report', 'generate', 'authors-link', 'luck-button', 'rate']);
    await page.evaluate(() => document.querySelector('#authors-link').focus());
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('#authors-view').hidden);
    await page.evaluate(() => document.querySelector('#authors-view .back').focus());
    await page.press('Space');
    await page.waitFor(() => !document.querySelector('#main-view').hidden);
    await page.evaluate(() => document.querySelector('#generate').focus());
    await page.press('Enter');
    await waitForLines(page, 563);
    // The diary: opened from the luck view, an evening written with Enter
    // from its last field, a row's "Исправить" and Escape leaving it.
    await page.evaluate(() => document.querySelector('#luck-button').focus());
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    // The farm's row comes first after the heading; its name box opens
    // with Enter and closes with Escape, the focus back on its button.
    await page.evaluate(() => document.querySelector('#luck-title').focus());
    const farmControls = [];
    for (let step = 0; step < 3; step += 1) {
        await page.press('Tab');
        farmControls.push(await page.evaluate(() => document.activeElement.id));
    }
    // "Удалить ферму" is disabled with one farm, and skipped.
    assert.deepEqual(farmControls, ['farm-choice', 'new-farm', 'rename-farm']);
    await page.press('Tab', { modifiers: ['Shift'] });
    await page.press('Enter');
    await page.waitFor(() => document.querySelector('#farm-name-box').open && document.activeElement.id === 'farm-name');
    await page.press('Escape');
    await page.waitFor(() => !document.querySelector('#farm-name-box').open && document.activeElement.id === 'new-farm');
    assert.deepEqual(await farmNames(page), ['Ферма 1']);
    await page.evaluate(() => document.querySelector('#diary-button').focus());
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('#diary-view').hidden
        && document.activeElement.id === 'diary-title');
    await page.evaluate(() => document.querySelector('#diary-killed').focus());
    await page.type('4800');
    await page.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'diary-collected');
    await page.type('12');
    await page.press('Enter');
    await waitForDiaryRows(page, 1);
    await page.evaluate(() => document.querySelector('#diary-table button').focus());
    await page.press('Enter');
    await page.waitFor(() => document.activeElement.id === 'diary-date');
    assert.equal(await fieldValue(page, '#diary-killed'), '4800');
    await page.press('Escape');
    await page.waitFor(() => document.querySelector('#mending').hidden);
    assert.equal(await fieldValue(page, '#diary-killed'), '');
    await closePage(page);
});

// The browser gives the focus back as a box closes; the box's close event
// comes a task later. A player quick enough to move on in between keeps the
// focus where they put it: the next Enter must not open the box again.
test('a closed box gives the focus back where it was taken, and not after the player has moved it', async () => {
    const page = await openPage();
    await openLuck(page);
    await page.evaluate(() => document.querySelector('#new-farm').focus());
    await page.press('Enter');
    await page.waitFor(() => document.querySelector('#farm-name-box').open && document.activeElement.id === 'farm-name');
    await page.evaluate(() => {
        const box = document.querySelector('#farm-name-box');
        // Added after the page's own, so it runs after it.
        box.addEventListener('close', () => { box.dataset.closeSeen = 'yes'; }, { once: true });
        document.querySelector('#farm-name-cancel').click();
        document.querySelector('#diary-button').focus();
    });
    await page.waitFor(() => document.querySelector('#farm-name-box').dataset.closeSeen === 'yes');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'diary-button');
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('#diary-view').hidden);
    assert.equal(await page.evaluate(() => document.querySelector('#farm-name-box').open), false);
    // Left where it was, the focus goes back to the button that opened it.
    await page.evaluate(() => document.querySelector('#diary-view .back').click());
    await page.waitFor(() => !document.querySelector('#luck-view').hidden);
    await page.evaluate(() => document.querySelector('#rename-farm').focus());
    await page.press('Enter');
    await page.waitFor(() => document.querySelector('#farm-name-box').open);
    await page.press('Escape');
    await page.waitFor(() => !document.querySelector('#farm-name-box').open && document.activeElement.id === 'rename-farm');
    assert.deepEqual(await farmNames(page), ['Ферма 1']);
    await closePage(page);
});

const only = process.env.TEST_ONLY;
let failed = 0;
let ran = 0;
// TEST_REPEAT=N runs each test N times: how often a race shows.
const repeat = Number(process.env.TEST_REPEAT ?? 1);
for (const { name, body } of tests.flatMap((each) => Array(repeat).fill(each))) {
    if (only && !name.includes(only)) {
        continue;
    }
    ran += 1;
    const started = Date.now();
    try {
        await body();
        console.log(`ok   ${engineName} ${scheme}: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
        failed += 1;
        console.log(`FAIL ${engineName} ${scheme}: ${name}\n${error.stack}`);
    }
    await engine.closePages();
}
await engine.close();
server.close();
console.log(`${engineName} ${scheme}: ${ran - failed} of ${ran} passed`);
process.exit(failed === 0 ? 0 : 1);
