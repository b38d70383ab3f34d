// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's keeping of diaries against a plain model, through random runs:
// two tabs, each with an engine of its own, share one store; each shows a
// farm, switches farms, writes evenings, and hears late of what the other
// kept. Every engine call yields to the other tab first, so their steps
// interleave in every order a seed gives. At the end each farm's kept
// diary must hold every evening written to that farm, once, and none
// written to another.
//   node keeping_model_test.mjs <engine.js>
import assert from 'node:assert/strict';
import { DiaryKeeping } from '../site/diary-keeping.js';
import { loadEngines } from './engines.mjs';

const [enginePath] = process.argv.slice(2);
const Farms = [1, 2, 3];
const Runs = 200;
const StepsARun = 60;

// A small seeded generator (mulberry32): a failing run is run again by its seed.
function randomFrom(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6D2B79F5) >>> 0;
        let mixed = state;
        mixed = Math.imul(mixed ^ (mixed >>> 15), mixed | 1);
        mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
        return ((mixed ^ (mixed >>> 14)) >>> 0) / 4294967296;
    };
}

// What the browser keeps: one text per key, a change made only on the text
// the tab read (as farm-store.js does it, in one transaction), and one turn
// at a time across tabs; or, as in a browser without Web Locks, no turns.
class SharedKeeping {
    constructor(locked) {
        this.texts = new Map();
        this.turns = Promise.resolve();
        this.locked = locked;
        this.heard = [];
    }

    turn(change) {
        if (!this.locked) {
            return change();
        }
        const done = this.turns.then(change);
        this.turns = done.catch(() => {});
        return done;
    }
}

// One tab's store over the shared keeping: what diary-keeping.js asks of it.
class TabStore {
    constructor(shared, tab, pause) {
        this.shared = shared;
        this.tab = tab;
        this.pause = pause;
        this.known = new Map();
    }

    keyOf(farm) {
        return `tallowick.diary.${farm}`;
    }

    turn(change) {
        return this.shared.turn(change);
    }

    knownDiary(farm) {
        return this.known.has(farm) ? this.known.get(farm) : undefined;
    }

    async readDiary(farm) {
        await this.pause();
        const text = this.shared.texts.get(this.keyOf(farm)) ?? null;
        this.known.set(farm, text);
        return text;
    }

    async diaryChangedElsewhere(farm) {
        await this.pause();
        return this.known.has(farm) && (this.shared.texts.get(this.keyOf(farm)) ?? null) !== this.known.get(farm);
    }

    async keepDiary(farm, csv) {
        await this.pause();
        if ((this.shared.texts.get(this.keyOf(farm)) ?? null) !== (this.known.get(farm) ?? null)
            || !this.known.has(farm)) {
            return 'elsewhere';
        }
        this.shared.texts.set(this.keyOf(farm), csv);
        this.known.set(farm, csv);
        this.shared.heard.push({ by: this.tab, farm });
        return 'kept';
    }

    async setAsideDiary() {
        return null;
    }
}

// The evenings a kept diary holds, by their mobs (each written once, with
// mobs that name its farm: farm × 100000 + its number).
function eveningsIn(csv) {
    return (csv ?? '').replace(/^\uFEFF/, '').split('\r\n').slice(1).filter((line) => line !== '')
        .map((line) => Number(line.split(/[;,]/)[2]));
}

async function run(seed, engines) {
    const random = randomFrom(seed);
    const pick = (list) => list[Math.floor(random() * list.length)];
    const pause = async () => {
        for (let yields = Math.floor(random() * 3); yields > 0; yields -= 1) {
            await new Promise((resolve) => setImmediate(resolve));
        }
    };
    const shared = new SharedKeeping(seed % 2 === 0);
    const written = new Map(Farms.map((farm) => [farm, []]));
    let next = 1;
    const tabs = engines.map((engine, tab) => {
        // Each tab's engine starts with no diary: its own page, freshly loaded.
        for (const farm of Farms) {
            engine.forgetKeptDiary(farm);
        }
        const call = async (operation, ...args) => {
            await pause();
            const answer = engine[operation](...args);
            return answer;
        };
        const keeping = new DiaryKeeping({
            store: new TabStore(shared, tab, pause), call, texts: { diaryNotKept: 'not kept', diaryDoesNotFit: 'no room' },
            decimalSeparator: '.',
        });
        return { keeping, shown: null, work: Promise.resolve() };
    });
    // As the panel does: one task at a time in each tab.
    const queue = (tab, task) => {
        const done = tab.work.then(task);
        tab.work = done.catch(() => {});
        return done;
    };
    const steps = [];
    for (let step = 0; step < StepsARun; step += 1) {
        const tab = pick(tabs);
        const roll = random();
        if (tab.shown === null || roll < 0.2) {
            const farm = pick(Farms);
            tab.shown = farm;
            steps.push(queue(tab, () => tab.keeping.start(farm)));
        } else if (roll < 0.8) {
            const farm = tab.shown;
            const mobs = farm * 100000 + next;
            next += 1;
            steps.push(queue(tab, async () => {
                const answer = await tab.keeping.change(farm, 'writeEvening',
                    [{ date: '', minutes: '', killed: String(mobs), collected: '0' }, '', '', '.'],
                    { taken: () => {}, typed: {} });
                assert.ok(answer !== null, `seed ${seed}: an evening written on a newer diary is made on top of it`);
                assert.equal(answer.message === '' || answer.message.startsWith('Дневник изменён'), true,
                    `seed ${seed}: ${answer.message}`);
                written.get(farm).push(mobs);
            }));
        } else {
            // What the other tab kept, heard now, late or never.
            const heard = shared.heard.splice(0, Math.floor(random() * (shared.heard.length + 1)));
            for (const { by, farm } of heard) {
                for (const [index, other] of tabs.entries()) {
                    if (index !== by && other.keeping.keptElsewhere(farm)) {
                        steps.push(queue(other, () => other.keeping.takeInTurn(farm)));
                    }
                }
            }
        }
        if (random() < 0.3) {
            await pause();
        }
    }
    await Promise.all(steps);
    for (const farm of Farms) {
        const kept = eveningsIn(shared.texts.get(`tallowick.diary.${farm}`));
        assert.deepEqual([...kept].sort(), [...written.get(farm)].sort(),
            `seed ${seed}: farm ${farm} keeps each of its evenings once, and no other farm's`);
    }
}

const engines = [await loadEngines(enginePath), await loadEngines(enginePath)];
let failures = 0;
for (let seed = 1; seed <= Runs; seed += 1) {
    try {
        await run(seed, engines);
    } catch (failure) {
        failures += 1;
        console.log(`FAIL ${failure.message}`);
    }
}
console.log(`the page's keeping: ${Runs - failures} of ${Runs} random runs keep every evening under its own farm`);
process.exit(failures === 0 ? 0 : 1);
