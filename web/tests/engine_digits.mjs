// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The wasm engine gives the native libraries' digits: each case is asked of
// the engine and of the companion built natively, and the two must agree.
//   node engine_digits.mjs <engine.js> <native tallowick-report>
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadEngines } from './engines.mjs';
import assert from 'node:assert/strict';

const [enginePath, nativeReport] = process.argv.slice(2);
const engine = await loadEngines(enginePath);

// The companion's stdout lines, stderr and exit status.
function native(args) {
    try {
        const out = execFileSync(nativeReport, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
        return { lines: out.split('\n').slice(0, -1), status: 0, stderr: '' };
    } catch (failure) {
        return { lines: failure.stdout.split('\n').slice(0, -1), status: failure.status, stderr: failure.stderr };
    }
}

const failures = [];
function check(name, body) {
    try {
        body();
    } catch (error) {
        failures.push(`${name}: ${error.message}`);
    }
}

// Reports: the rate field's text as typed; the companion gets the rate the
// desktop's field reads from it (text that is no 32-bit number is 0).
const reportCases = [
    ['41', '41'], ['-2147483648', '-2147483648'], ['2147483647', '2147483647'], ['0', '0'],
    ['1', '1'], ['8', '8'], ['2', '2'], ['-41', '-41'], ['-1000000', '-1000000'], ['+41', '41'],
    ['', '0'], ['abc', '0'], ['2147483648', '0'], ['41,5', '0'], [' 41', '0'], ['-', '0'],
];
for (const separator of [',', '.']) {
    for (const [typed, rate] of reportCases) {
        check(`report '${typed}' with '${separator}'`, () => {
            const report = engine.report(typed, separator);
            const wasm = { ...report, lines: report.lines === 0 ? [] : report.text.split('\n') };
            assert.equal(wasm.lines.length, report.lines);
            const expected = native(['--decimal-separator', separator, '--', rate]);
            assert.deepEqual(wasm.lines, expected.lines);
            if (rate === '0') {
                assert.equal(wasm.error, 'Floating point division by zero.');
                assert.equal(wasm.lines.length, 3);
                assert.notEqual(expected.status, 0);
                assert.match(expected.stderr, /Floating point division by zero\./);
            } else {
                assert.equal(wasm.error, null);
                assert.equal(wasm.lines.length, 563);
            }
        });
    }
}

// Luck: the engine's table and standing against the companion's lines.
const frame = { width: 480, height: 260, font: { lineHeight: 14, widths: {} } };
const luckCases = [
    { chance: '0,46', level: '995', rate: '41' },
    { chance: '0.46', level: '995', rate: '41', killed: '9000', collected: '30' },
    { chance: '0.46', level: '995', rate: '41', killed: '9000', collected: '30', price: '15', evening: '120' },
    { chance: '0,46', level: '995', rate: '41', price: '2,50', evening: '1440' },
    { chance: '1/250', materials: '7', rate: '41', price: '0.001', evening: '1' },
    { chance: '10', materials: '7', rate: '50', price: '1', evening: '30' },
    { chance: '50', materials: '3', rate: '41', killed: '10', collected: '8', price: '15', evening: '60' },
    { chance: '1/250', materials: '7', rate: '100', income: '3' },
    { chance: '17,07', level: '110', rate: '41', killed: '41', collected: '7' },
    { chance: '1/2', materials: '100000', rate: '41', killed: '4000000000', collected: '1999999959' },
    { chance: '0,001', materials: '110', rate: '2147483647', income: '9223372036854775807' },
    { chance: '100', materials: '1', rate: '1' },
    { chance: '0,46', materials: '100000', rate: '41' },
];
function luckArgs(fields, separator) {
    const args = ['--decimal-separator', separator, '--chance', fields.chance];
    args.push(...(fields.level ? ['--level', fields.level] : ['--materials', fields.materials]));
    if (fields.income) args.push('--kk-per-minute', fields.income);
    if (fields.killed) args.push('--killed', fields.killed);
    if (fields.collected) args.push('--collected', fields.collected);
    if (fields.price) args.push('--price', fields.price);
    if (fields.evening) args.push('--evening', fields.evening);
    return [...args, '--', fields.rate];
}
function engineFields(fields, materialsOfLevel) {
    return {
        chance: fields.chance,
        materials: fields.materials ?? materialsOfLevel.get(fields.level),
        rate: fields.rate,
        income: fields.income ?? '5',
        killed: fields.killed ?? '',
        collected: fields.collected ?? '',
        price: fields.price ?? '',
        evening: fields.evening ?? '',
    };
}
const materialsOfLevel = new Map(engine.pageStart().levels);
for (const separator of [',', '.']) {
    for (const fields of luckCases) {
        check(`luck ${JSON.stringify(fields)} with '${separator}'`, () => {
            const expected = native(luckArgs(fields, separator));
            assert.equal(expected.status, 0, expected.stderr);
            const wasm = engine.readOutLuck(engineFields(fields, materialsOfLevel), separator, frame);
            assert.equal(wasm.message, '');
            // The companion's luck lines: "<label> | мобы N | время M | стоимость времени Kкк".
            const tableLines = expected.lines.filter((line) => / \| мобы /.test(line));
            const rows = tableLines.map((line) => {
                const [label, mobs, minutes, cost] = line.split(' | ');
                return [label, mobs.replace('мобы ', ''), minutes.replace('время ', ''),
                    cost.replace('стоимость времени ', '').replace(/кк$/, '')];
            });
            assert.deepEqual(wasm.rows, rows);
            const standing = expected.lines.find((line) => line.startsWith('уже убито '));
            if (standing) {
                const [, , ahead, left] = standing.split(' | ');
                assert.equal(wasm.standing, `Б${ahead.slice(1)}, ${left}.`);
            } else {
                assert.equal(wasm.standing, '');
            }
            const interval = expected.lines.find((line) => line.startsWith('по вашим мобам '));
            assert.equal(wasm.interval, interval ? `П${interval.slice(1)}.` : '');
            // "купить … | фарм в среднем: … | <verdict> | фарм …" is two sentences.
            const farmOrBuy = expected.lines.find((line) => line.startsWith('купить '));
            if (farmOrBuy) {
                const [buy, farm, verdict, breakEven] = farmOrBuy.split(' | ');
                assert.equal(wasm.farmOrBuy, `К${buy.slice(1)}, ${farm} — ${verdict}.`);
                assert.equal(wasm.breakEven, `Ф${breakEven.slice(1)}.`);
            } else {
                assert.equal(wasm.farmOrBuy + wasm.breakEven, '');
            }
            // "за вечер … | вечеров с удачей 50% 1 | 90% 2 | 99% 2".
            const evening = expected.lines.find((line) => line.startsWith('за вечер '));
            if (evening) {
                const [all, ...lucks] = evening.split(' | ');
                assert.equal(wasm.evening, `З${all.slice(1)}.`);
                const counts = lucks.map((luck) => luck.replace('вечеров с удачей ', '').replace(' ', ': '));
                assert.equal(wasm.evenings, `Вечеров с удачей ${counts.join(', ')}.`);
            } else {
                assert.equal(wasm.evening + wasm.evenings, '');
            }
            assert.equal(Boolean(farmOrBuy), Boolean(fields.price) && rows.length > 0);
            assert.equal(Boolean(evening), Boolean(fields.evening) && rows.length > 0);
            assert.equal(wasm.picture === null, rows.length === 0);
        });
    }
}

// A sweep of standings and evenings: shares that double precision decides
// first and 50 digits only in doubt. The engine's doubles are its own (no
// long double in wasm), so every digit is compared with the native one.
function percentOf(chance) {
    const [top, bottom] = chance.includes('/') ? chance.split('/').map(Number) : [Number(chance.replace(',', '.')), 100];
    return top / bottom;
}
for (const chance of ['0,46', '1/250', '17,07', '50', '0,001', '99,9', '1/3']) {
    for (const killed of [10, 41, 1000, 9000, 123457, 10000000, 4000000000]) {
        const mean = killed * percentOf(chance);
        const counts = new Set([0, 0.5, 0.9, 1, 1.02, 1.1, 1.5].map((share) => Math.min(killed, Math.round(mean * share))));
        for (const collected of counts) {
            const fields = { chance, materials: '110', rate: '41', killed: String(killed), collected: String(collected), evening: '120' };
            check(`sweep ${JSON.stringify(fields)}`, () => {
                const expected = native(luckArgs(fields, ','));
                assert.equal(expected.status, 0, expected.stderr);
                const wasm = engine.readOutLuck(engineFields(fields, materialsOfLevel), ',', frame);
                const standing = expected.lines.find((line) => line.startsWith('уже убито '));
                const [, , ahead, left] = standing.split(' | ');
                assert.equal(wasm.standing, `Б${ahead.slice(1)}, ${left}.`);
                const evening = expected.lines.find((line) => line.startsWith('за вечер '));
                assert.equal(wasm.evening, evening ? `З${evening.split(' | ')[0].slice(1)}.` : '');
            });
        }
    }
}

// Inputs the libraries refuse are refused by both, naming the same field.
const badCases = [
    [{ chance: '0', materials: '7', rate: '41' }, /^Шанс/],
    [{ chance: '1e-3', materials: '7', rate: '41' }, /^Шанс/],
    [{ chance: '101', materials: '7', rate: '41' }, /^Шанс/],
    [{ chance: '1/0', materials: '7', rate: '41' }, /^Шанс/],
    [{ chance: '0,46', materials: '0', rate: '41' }, /^Материалов/],
    [{ chance: '0,46', materials: '100001', rate: '41' }, /^Материалов/],
    [{ chance: '0,46', materials: '7', rate: '0' }, /^Мобов в минуту/],
    [{ chance: '0,46', materials: '7', rate: '2147483648' }, /^Мобов в минуту/],
    [{ chance: '0,46', materials: '7', rate: '41', income: '0' }, /^Доход/],
    [{ chance: '0,46', materials: '7', rate: '41', killed: '-1' }, /^Уже убито/],
    [{ chance: '0,46', materials: '7', rate: '41', killed: '5', collected: '6' }, /^Уже собрано/],
    [{ chance: '1/99999999999999999999', materials: '100000', rate: '41' }, /^Шанс слишком мал/],
];
for (const [fields, message] of badCases) {
    check(`bad luck ${JSON.stringify(fields)}`, () => {
        const expected = native(luckArgs(fields, ','));
        assert.equal(expected.status, 2, expected.stderr);
        const wasm = engine.readOutLuck(engineFields(fields, materialsOfLevel), ',', frame);
        assert.match(wasm.message, message);
        assert.deepEqual(wasm.rows, []);
        assert.equal(wasm.picture, null);
    });
}

// A price or an evening the libraries refuse is named; the table stays.
const badDecisions = [
    [{ price: '0' }, /^Цена материала: /], [{ price: '1/2' }, /^Цена материала: /],
    [{ price: '1000000000000,5' }, /^Цена материала: /], [{ evening: '0' }, /^Минут за вечер: /],
    [{ evening: '1441' }, /^Минут за вечер: /], [{ evening: '60.5' }, /^Минут за вечер: /],
];
for (const [decision, message] of badDecisions) {
    check(`bad decision ${JSON.stringify(decision)}`, () => {
        const fields = { chance: '0,46', materials: '7', rate: '41', ...decision };
        assert.equal(native(luckArgs(fields, ',')).status, 2);
        const wasm = engine.readOutLuck(engineFields(fields, materialsOfLevel), ',', frame);
        assert.match(wasm.message, message);
        assert.equal(wasm.rows.length, 4);
    });
}

// Every luck field the engine lists is one it takes by that name; a name it
// does not know is said, not taken for an empty field.
check('the fields are named once', () => {
    const names = engine.luckStart().luckFields.map((field) => field.name);
    assert.deepEqual(names, ['chance', 'materials', 'level', 'rate', 'income', 'killed', 'collected', 'price', 'evening']);
    const typed = engineFields({ chance: '0,46', materials: '7', rate: '41' }, materialsOfLevel);
    assert.equal(engine.readOutLuck({ ...typed, level: '110' }, ',', frame).message, '');
    const misspelt = engine.readOutLuck({ ...typed, prise: '15' }, ',', frame);
    assert.match(misspelt.message, /no luck field is named 'prise'/);
    assert.deepEqual(misspelt.rows, []);
    assert.match(engine.readOutLuck({ ...typed, price: 15 }, ',', frame).message, /'price' is not text/);
});

// A frame the page could not measure is said on the message line: no trap
// from a NaN made into a count, and the rest of the view stays.
check('a frame that is not measured is said, not trapped on', () => {
    const typed = engineFields({ chance: '0,46', materials: '7', rate: '41' }, materialsOfLevel);
    for (const font of [{ lineHeight: NaN, widths: {} }, { lineHeight: 'tall', widths: {} }]) {
        const view = engine.readOutLuck(typed, ',', { width: 480, height: 260, font });
        assert.match(view.message, /line height is not a finite number/);
        assert.equal(view.picture, null);
        assert.equal(view.rows.length, 4);
        const laidOut = engine.layOutPicture({ width: 320, height: 260, font }, ',');
        assert.match(laidOut.message, /line height is not a finite number/);
        assert.equal(laidOut.picture, null);
    }
    const unmeasured = engine.readOutLuck(typed, ',', { width: NaN, height: 260, font: frame.font });
    assert.match(unmeasured.message, /width is not a finite number/);
    assert.equal(engine.layOutPicture(frame, ',').picture.plot.width > 0, true);
});

// The diary the page writes is the companion's to read, with the same
// sums; and a Russian spreadsheet's file the companion reads, the page
// reads alike. Worked apart from the program: 14400 mobs, 35 collected,
// 40,0 a minute, 90 % of players between 53 and 80 at 0,46 %.
check('a diary written by the page is read by the companion with the same sums', () => {
    const texts = (date, killed, collected) => ({ date, minutes: '120', killed, collected });
    engine.startDiary(11, null, ',');
    engine.writeEvening(11, texts('2026-12-14', '4800', '12'), '', '', ',');
    engine.writeEvening(11, texts('2026-12-15', '4800', '11'), '', '', ',');
    const shown = engine.writeEvening(11, texts('2026-12-16', '4800', '12'), '', '', ',');
    assert.deepEqual([shown.sums, shown.pace, shown.counts, shown.paceRate],
        ['В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35.', 'Мобов в минуту по дневнику: 40,0.',
            { fromDiary: true, killed: '14400', collected: '35' }, '40']);
    const folder = mkdtempSync(path.join(os.tmpdir(), 'tallowick-diary-'));
    try {
        const file = path.join(folder, 'дневник.csv');
        writeFileSync(file, engine.diaryCsv(11));
        const lines = native(['--decimal-separator', ',', '--chance', '0,46', '--level', '995', '--diary', file, '41']).lines;
        assert.equal(lines[1], 'дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в минуту 40,0 | 90% игроков собрали бы от 53 до 80');
        assert.deepEqual(lines.slice(2), native(['--decimal-separator', ',', '--chance', '0,46', '--level', '995',
            '--killed', '14400', '--collected', '35', '41']).lines.slice(1));
        const picture = engine.layOutDiaryPicture(11, '0,46', frame, ',');
        assert.equal(picture.textAlternative, 'После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80.');

        const spreadsheet = '\uFEFF"дата";"минут";"мобов";"собрано"\r\n14.12.2026;120;4800;12\r\n;;9600;23\r\n';
        writeFileSync(file, spreadsheet);
        const read = engine.openDiaryCsv(11, 'таблица.csv', spreadsheet, ',');
        assert.equal(read.message, '');
        assert.deepEqual(read.rows.map((row) => row.cells), [['2026-12-14', '120', '4800', '12'], ['', '', '9600', '23']]);
        assert.equal(native(['--decimal-separator', ',', '--chance', '0,46', '--level', '995', '--diary', file, '41']).lines[1].split(' | ').slice(0, 4).join(' | '),
            'дневник: вечеров 2 | минут 120 | мобов 14400 | собрано 35');
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});

// Whatever a call is given, it answers with a message; the diary as it was.
check('every diary call answers, never throws', () => {
    engine.startDiary(12, null, ',');
    engine.writeEvening(12, { date: '', minutes: '', killed: '10', collected: '1' }, '', '', ',');
    const answers = [
        engine.writeEvening(12, { date: 5 }, '', '', ','),
        engine.writeEvening(12, {}, '', '', ','),
        engine.mendEvening(12, 'no such', { date: '', minutes: '', killed: '1', collected: '0' }, ','),
        engine.mendEvening(12, '1', { date: 'вчера', minutes: '', killed: '1', collected: '0' }, ','),
        engine.removeEvening(12, '18446744073709551616', ','),
        engine.removeEvening(12, 7, ','),
    ];
    for (const answer of answers) {
        assert.notEqual(answer.message, '');
        assert.equal(answer.count, 1);
        assert.equal(answer.changed, false);
        assert.equal(answer.file, undefined);
    }
    assert.equal(answers[2].message, 'Этого вечера в дневнике уже нет.');
});

// Each farm's diary stays in the engine while another is shown, and a
// removed farm's is gone once another farm is shown.
check('the engine keeps a diary for each farm and the farms\' rules', () => {
    const evening = { date: '', minutes: '', killed: '10', collected: '1' };
    engine.startDiary(21, null, ',');
    // A change comes with the file to keep, the same as asked for after it.
    const written = engine.writeEvening(21, evening, '', '', ',');
    assert.equal(written.changed, true);
    assert.deepEqual(written.file, engine.diaryCsv(21));
    assert.match(new TextDecoder().decode(written.file), /\r\n;;10;1\r\n$/);
    assert.equal(engine.startDiary(22, 'дата;минут;мобов;собрано\r\n;;5;0\r\n', ',').count, 1);
    engine.writeEvening(22, evening, '', '', ',');
    // Each call changes the farm it names, whichever was started last.
    assert.equal(engine.writeEvening(21, evening, '', '', ',').count, 2);
    engine.removeEvening(21, null, ',');
    // A farm whose diary was never started (or was forgotten) is not
    // changed: an empty diary kept would write over the kept one.
    for (const notStarted of [engine.writeEvening(98, evening, '', '', ','), engine.undoRemoval(98, ','),
        engine.mergeKeptDiary(98, null, 'дата;минут;мобов;собрано\r\n;;5;0\r\n', ',')]) {
        assert.deepEqual([notStarted.message, notStarted.changed, notStarted.file, notStarted.count],
            ['Дневник этой фермы ещё не открыт; откройте его снова.', false, undefined, 0]);
    }
    assert.equal(engine.diaryCsv(98), null);
    const back = engine.startDiary(21, 'not read again', ',');
    assert.deepEqual([back.count, back.setAside, back.rowsFrom, back.rowsTo], [1, false, 0, 1]);
    assert.equal(back.readKept, false);
    assert.equal(new TextDecoder().decode(engine.diaryCsv(22)).split('\r\n').length, 4);
    assert.equal(engine.diaryCsv(99), null);

    const started = engine.startFarms({ farms: [{ id: 1, name: 'Ферма 1' }, { id: 4, name: ' ферма 1' }], chosen: 4, next: 2 },
        ['tallowick.diary.7', 'tallowick.farms', 'other.site.key'], undefined);
    assert.deepEqual(started.farms, [{ id: 1, name: 'Ферма 1' }, { id: 4, name: 'Ферма 2' }]);
    assert.deepEqual(started.notes, ['Сохранённая ферма названа «Ферма 2»: Ферма «Ферма 1» уже есть.']);
    assert.equal(started.chosen, 4);
    // Where each farm is kept; the first where a single farm always was.
    assert.deepEqual(started.keys, {
        1: { fields: 'tallowick.luck-fields', diary: 'tallowick.diary', pool: 'tallowick.pool' },
        4: { fields: 'tallowick.luck-fields.4', diary: 'tallowick.diary.4', pool: 'tallowick.pool.4' },
    });
    // Another tab kept something under 8 meanwhile, a copy set aside.
    const added = engine.addFarm('Шахта', ['tallowick.diary.8.unread-2027-01-02-100000']);
    assert.deepEqual([added.message, added.id, added.chosenName, added.toKeep.next], ['', 9, 'Шахта', 10]);
    assert.equal(engine.addFarm('шахта ', []).message, 'Ферма «Шахта» уже есть.');
    assert.equal(engine.renameFarm(9, '').message, 'Имя фермы: от 1 до 40 знаков.');
    assert.equal(engine.farmNamed(' ШАХТА'), 9);
    assert.equal(engine.farmNamed('Лес'), null);
    assert.equal(engine.farmTexts('Шахта').removedElsewhere,
        'Ферма «Шахта» удалена в другой вкладке; её изменения здесь не сохранены.');
    assert.equal(engine.removeFarm(9).chosen, 4);
    engine.removeFarm(4);
    assert.equal(engine.removeFarm(1).message, 'Последнюю ферму не удалить.');
    assert.equal(engine.startFarms(null, [], undefined).chosenName, 'Ферма 1');
    assert.equal(engine.startFarms('garbage', [], undefined).farms.length, 1);
    assert.deepEqual(engine.startFarms(null, [], 'tallowick.farms.unread-2027-01-02-100000').notes,
        ['Сохранённый список ферм не прочитан; он отложен в браузере под ключом tallowick.farms.unread-2027-01-02-100000.']);
    assert.deepEqual(engine.startFarms(null, [], null).notes,
        ['Сохранённый список ферм не прочитан, и браузер не дал его отложить.']);
    // No list to name them: the farms kept are shown, and said; a copy set
    // aside is no farm, but its identity is taken.
    const found = engine.startFarms(null, ['tallowick.luck-fields.3', 'tallowick.diary.6.unread-2027-01-02-100000'], undefined);
    assert.deepEqual(found.farms, [{ id: 1, name: 'Ферма 1' }, { id: 3, name: 'Ферма 2' }]);
    assert.deepEqual(found.notes, ['Найдена ферма без списка ферм; она названа «Ферма 2».']);
    assert.equal(found.toKeep.next, 7);
    assert.equal(engine.setAsideKey('tallowick.diary.2', [2027, 1, 2, 9, 5, 7], 1), 'tallowick.diary.2.unread-2027-01-02-090507');
    assert.equal(engine.setAsideKey('tallowick.farms', [2027, 1, 2, 9, 5, 7], 2), 'tallowick.farms.unread-2027-01-02-090507-2');
    assert.deepEqual(engine.setAsideCopiesOf('tallowick.diary', ['tallowick.diary', 'tallowick.diary.unread-2027-01-02-090507',
        'tallowick.diary.2.unread-2027-01-02-090507', 'tallowick.luck-fields']), ['tallowick.diary.unread-2027-01-02-090507']);

    // Another tab kept the diary: taken as it is, and what this tab wrote
    // since goes on top of it, with the file to keep.
    const csv = (...mobs) => ['дата;минут;мобов;собрано', ...mobs.map((each) => `;;${each};0`), ''].join('\r\n');
    engine.startDiary(40, csv(1), ',');
    const taken = engine.mergeKeptDiary(40, csv(1), csv(1, 2), ',');
    assert.deepEqual([taken.count, taken.changed, taken.message, taken.rowsFrom, taken.rowsTo], [2, false, '', 0, 2]);
    engine.writeEvening(40, { date: '', minutes: '', killed: '3', collected: '0' }, '', '', ',');
    const onTop = engine.mergeKeptDiary(40, csv(1, 2), csv(1, 2, 4), ',');
    assert.deepEqual([onTop.count, onTop.changed, onTop.message],
        [4, true, 'Дневник изменён в другой вкладке; изменения отсюда добавлены к нему.']);
    assert.equal(new TextDecoder().decode(onTop.file).replace(/^\uFEFF/, ''), csv(1, 2, 4, 3));
    // A change the browser had no room for: the diary as kept, nothing to keep.
    const restored = engine.restoreKeptDiary(40, csv(1, 2, 4), ',');
    assert.deepEqual([restored.count, restored.changed, restored.rowsFrom, restored.rowsTo], [3, false, 0, 3]);

    // Worked by hand, as in the library's table: one of two fair kills
    // dropped, a quarter of players did better, 17 kills for the nine left.
    const table = engine.farmTable([{ id: 1, fields: { chance: '50', materials: '10', rate: '1', income: '5', killed: '2', collected: '1' } },
        { id: 5, fields: {} }, { id: 1, fields: { nonsense: '1' } }], ',');
    assert.equal(table.columns[7], 'Минут осталось, удача 50%');
    assert.deepEqual(table.rows[0], { id: 1, cells: ['Ферма 1', '50%', '10', '1', '9', '2', '25,0%', '17,0'] });
    assert.deepEqual(table.rows[1].cells, ['Ферма 1', '—', '—', '0', '—', '0', '—', '—']);
    assert.equal(table.rows.length, 2);
});

// The pool: its rules, its text and its lines as the library's; the three
// players of the README give the lines worked out apart.
check('the pool', () => {
    let pool = engine.changePool('', { add: true });
    assert.deepEqual(pool.players, [{ name: 'Игрок 1', killed: '0', collected: '0' }]);
    pool = engine.changePool(pool.text, { mend: 0, name: 'anna', killed: '9000', collected: '30' });
    assert.equal(pool.message, '');
    pool = engine.addPoolDiary(pool.text, 'boris.csv', 'дата,минут,мобов,собрано\r\n2026-12-14,60,10000,48\r\n');
    assert.equal(pool.message, '');
    assert.equal(engine.addPoolDiary(pool.text, 'boris.CSV', 'дата,минут,мобов,собрано\r\n,,1,0\r\n').message,
        'boris.CSV: Игрок «boris» уже есть.');
    assert.match(engine.addPoolDiary(pool.text, 'x.csv', 'garbage').message, /^x\.csv: строка 1: /);
    // Of the player's farms, those whose counts the luck fields can read.
    const farms = [{ id: 1, name: 'vera', killed: '8000', collected: '40' }, { id: 2, name: 'Лес', killed: '', collected: '' },
        { id: 3, name: 'Река', killed: '10', collected: '11' }];
    assert.deepEqual(engine.poolFarms(farms), [farms[0]]);
    assert.equal(engine.changePool(pool.text, { player: farms[2] }).text, pool.text);
    pool = engine.changePool(pool.text, { player: farms[0] });
    assert.equal(pool.chance, '118/27000');
    assert.equal(engine.changePool(pool.text, { mend: 1, name: 'boris', killed: '10', collected: '48' }).message,
        'Собрано: не больше, чем убито мобов.');
    assert.equal(engine.changePool(pool.text, { mend: 1, name: 'boris', killed: 'много', collected: '48' }).message,
        'Убито и собрано: целые числа от 0.');
    const frame = { width: 480, height: 0, font: { lineHeight: 16, widths: {} } };
    const shown = engine.readOutPool(pool.text, ',', frame);
    assert.equal(shown.all, 'Все игроки: 3, мобов 27000, собрано 118; шанс от 0,361% до 0,524% (95%).');
    assert.deepEqual(shown.rows[0], ['anna', '9000', '30', '0,225–0,476%', '98,4%', 'обычная']);
    assert.equal(shown.oneChance, 'Если шанс у всех один, такой разброс бывает в 18,5% случаев.');
    assert.equal(shown.different, '');
    assert.equal(shown.picture.bars.length, 3);
    assert.equal(shown.picture.height > 3 * 16, true);
    assert.match(shown.picture.textAlternative, /^Шанс по мобам каждого игрока и общий \(95%\): все игроки от 0,361% до 0,524%; anna от 0,225% до 0,476%;/);
    assert.equal(engine.changePool(pool.text, { remove: 0 }).players.length, 2);
    assert.equal(engine.readPool(pool.text).unreadable, '');
    assert.equal(engine.readPool('anna\t1\t2\n').unreadable, 'строка 1: Собрано: не больше, чем убито мобов.');
    assert.equal(engine.poolTexts('Шахта', 'строка 1: нет', '').linkQuestion, 'Заменить игроков фермы «Шахта» игроками из ссылки?');
    // Fifty players of 10^12 kills: each row's digits as the native companion prints them.
    const many = Array.from({ length: 50 }, (_, row) => [`p${row}`, String(1e12 + row * 1e10), String(3e9 + row * 6e7)]);
    const text = many.map((row) => row.join('\t')).join('\n');
    const rows = engine.readOutPool(text, ',', frame).rows;
    const lines = native(['--decimal-separator', ',', ...many.flatMap((row) => ['--pool', row.join(':')])]).lines;
    rows.forEach((row, index) => {
        const [low, high] = row[3].replace('%', '').split('–');
        assert.equal(lines[index], `игрок ${row[0]}: мобов ${row[1]} | собрано ${row[2]} | шанс от ${low}% до ${high}% (95%) | `
            + `больше собрали бы ${row[4]} | удача ${row[5]}`);
    });
});

if (failures.length > 0) {
    console.error(failures.join('\n'));
    process.exit(1);
}
console.log('engine and native libraries agree in every case');
