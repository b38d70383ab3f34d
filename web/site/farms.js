// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farms the page shows, with one owner: the list and the chosen farm,
// when the fields are kept, and what goes when a farm is removed; each
// farm's diary is kept by diary-keeping.js. Every change is made by the
// engine and kept by the store, one tab at a time, on what is kept when its
// turn comes: a list or a diary another tab kept since is taken first. The
// panels show and edit; they hear what changed here through the callbacks
// they give.
import { callEngine, decimalSeparator } from './engine-client.js';
import { DiaryKeeping } from './diary-keeping.js';
import { KeepSoon } from './page-events.js';

// Another tab changing the list again and again between this tab's read
// and its write: after this many rounds the change is not made.
const MostRounds = 5;

export class Farms {
    constructor(store, engineStart) {
        this.store = store;
        // The list as the engine last answered it.
        this.farms = [];
        this.chosen = null;
        this.chosenName = '';
        this.freeName = '';
        this.canRemove = false;
        // What was mended or set aside of the kept list as the page started.
        this.notes = [];
        // The farm the page's own address shows when it is reloaded.
        this.nameOnStart = null;
        this.working = Promise.resolve();
        this.started = false;
        const nothing = () => {};
        this.heard = { list: nothing, listTaken: nothing, said: nothing, fields: nothing, diary: nothing, pool: nothing };
        // The fields: the farm and texts shown, kept a moment after they change.
        this.shownFields = () => null;
        this.fieldsKeeping = new KeepSoon(() => this.keepShownFields());
        this.ready = this.start(engineStart);
        store.onChangeElsewhere(({ list, fields, diary, pool }) => {
            // Before the farms start, what they start with is read then.
            if (!this.started) {
                return;
            }
            if (list) {
                this.act(async () => {
                    await this.heard.listTaken(await this.takeListKeptElsewhere());
                    this.sayRemovedNote();
                });
            } else if (fields !== undefined) {
                this.heard.fields(fields);
            } else if (diary !== undefined) {
                if (this.diaries.keptElsewhere(diary)) {
                    this.heard.diary(diary);
                }
            } else if (pool !== undefined) {
                this.heard.pool(pool);
            }
        });
    }

    // What the panels hear: `list()` the list shown anew,
    // `listTaken(chosenChanged)` another tab's list taken, `said(text)` on
    // the luck view's message line, `fields(farm)` another tab kept a
    // farm's fields, `diary(farm)` another tab kept the diary shown,
    // `pool(farm)` another tab kept a farm's pool.
    listen(heard) {
        Object.assign(this.heard, heard);
    }

    async start(engineStart) {
        const start = await engineStart;
        this.started = true;
        this.texts = start.keeping;
        this.fieldsKeeping.delay = start.keepAfterMilliseconds;
        this.diaries = new DiaryKeeping({ store: this.store, call: callEngine, texts: this.texts, decimalSeparator });
        const kept = await this.store.start(start.keeping);
        if (kept.withoutDatabase) {
            this.notes.push(this.texts.withoutDatabase);
        }
        for (const aside of kept.setAside) {
            this.notes.push(await callEngine('keptByOlderPage', aside));
        }
        const { list, setAside } = await this.store.readList();
        const started = await callEngine('startFarms', list, this.store.allKeys(), setAside);
        this.notes.push(...started.notes);
        this.showList(started);
        // Kept once mended; a player with one farm keeps no list at all.
        if (started.notes.length > 0) {
            await this.store.keepList(started.toKeep);
        }
        const named = this.nameOnStart === null ? null : await callEngine('farmNamed', this.nameOnStart);
        if (named !== null && named !== this.chosen) {
            await this.changeList(() => callEngine('chooseFarm', named));
        }
        return this.chosen;
    }

    // Before the page starts: the farm its own address names, when it has
    // one by that name still.
    showOnStart(name) {
        this.nameOnStart = name ?? null;
    }

    // One farm change after another: a press while one is on its way waits.
    act(change) {
        this.working = this.working.then(change);
        const done = this.working;
        this.working = this.working.catch(() => {});
        return done;
    }

    showList(answer) {
        this.farms = answer.farms;
        this.chosen = answer.chosen;
        this.chosenName = answer.chosenName;
        this.freeName = answer.freeName;
        this.canRemove = answer.canRemove;
        this.store.useKeys(answer.keys);
        this.heard.list();
    }

    nameOf(id) {
        return this.farms.find((farm) => farm.id === id)?.name;
    }

    // --- The list

    // The list another tab kept, with this tab's chosen farm while it is
    // there; a farm this tab showed that is gone is said, and nothing of
    // it is kept from here. Whether the chosen farm is another now.
    async takeNewerList() {
        if (!await this.store.listChangedElsewhere()) {
            return false;
        }
        const shown = { id: this.chosen, name: this.chosenName };
        const { list } = await this.store.readList();
        let answer = await callEngine('startFarms', list, this.store.allKeys(), undefined);
        if (answer.farms.some(({ id }) => id === shown.id)) {
            answer = await callEngine('chooseFarm', shown.id);
        } else {
            this.forgetFarm(shown.id);
            this.removedNote = (await callEngine('farmTexts', shown.name)).removedElsewhere;
        }
        this.showList(answer);
        return answer.chosen !== shown.id;
    }

    // A farm this tab showed that another removed, said once the farm
    // shown now is.
    sayRemovedNote() {
        if (this.removedNote) {
            this.heard.said(this.removedNote);
            this.removedNote = null;
        }
    }

    // Another tab changed the list: whether the chosen farm is another now.
    async takeListKeptElsewhere() {
        await this.ready;
        return this.store.turn(() => this.takeNewerList());
    }

    // A change of the list in this tab's turn, on the list as kept then:
    // `call` asks the engine; what it answers is kept, or, when the browser
    // has no room for it, undone and said. { answer, chosenChanged }, the
    // answer's message saying a change not made.
    async changeList(call) {
        // The fields typed before the change are kept before it: a browser
        // with no room for them says so before what it says of the change.
        await this.fieldsKeeping.settle();
        let chosenChanged = false;
        const answer = await this.store.turn(async () => {
            for (let round = 1; ; round += 1) {
                chosenChanged = (await this.takeNewerList()) || chosenChanged;
                const shown = this.chosen;
                const made = await call();
                if (made.message) {
                    // The list as it was, a choice made in it taken back.
                    this.heard.list();
                    this.heard.said(made.message);
                    return made;
                }
                const outcome = await this.store.keepList(made.toKeep);
                if (outcome === 'elsewhere' && round < MostRounds) {
                    // Another tab kept a list first, without waiting its
                    // turn: the change is made again on it.
                    continue;
                }
                if (outcome === 'full' || outcome === 'elsewhere') {
                    // Not kept: undone, before a reload loses it without a word.
                    const { list } = await this.store.readList();
                    await callEngine('startFarms', list, this.store.allKeys(), undefined);
                    const kept = await callEngine('chooseFarm', shown);
                    this.showList(kept.message ? await callEngine('chooseFarm', kept.chosen) : kept);
                    const said = outcome === 'full' ? this.texts.farmsDoNotFit : this.texts.listChangedElsewhere;
                    this.heard.said(said);
                    return { ...made, message: said };
                }
                this.showList(made);
                return made;
            }
        });
        return { answer, chosenChanged };
    }

    choose(id) {
        return this.changeList(() => callEngine('chooseFarm', id));
    }

    add(name) {
        return this.changeList(() => callEngine('addFarm', name, this.store.allKeys()));
    }

    rename(id, name) {
        return this.changeList(() => callEngine('renameFarm', id, name));
    }

    // The list first: a page closed before the farm's keys are gone leaves
    // keys no farm names and no new farm takes.
    async remove(id) {
        const result = await this.changeList(async () => {
            const removed = await callEngine('removeFarm', id);
            if (!removed.message) {
                this.forgetFarm(removed.removed);
            }
            return removed;
        });
        if (!result.answer.message) {
            await this.store.forgetFarm(result.answer.removed);
        }
        return result;
    }

    // Nothing of a farm gone is kept from here: its fields waiting for
    // their moment are not.
    forgetFarm(farm) {
        if (this.shownFields()?.[0] === farm) {
            this.fieldsKeeping.cancel();
        }
    }

    farmNamed(name) {
        return callEngine('farmNamed', name);
    }

    farmTexts(name) {
        return callEngine('farmTexts', name);
    }

    // --- Fields

    // Where the shown fields come from: `shown()` gives [farm, texts].
    showFieldsFrom(shown) {
        this.shownFields = shown;
    }

    // The fields shown, kept; a browser with no room for them says so.
    async keepShownFields() {
        const shown = this.shownFields();
        if (!shown) {
            return;
        }
        const outcome = await this.store.keepFields(...shown);
        if (outcome === 'full') {
            this.heard.said(this.texts.fieldsDoNotFit);
        }
    }

    keepFieldsSoon() {
        this.fieldsKeeping.soon();
    }

    keepFieldsNow() {
        this.fieldsKeeping.now();
    }

    readFields(farm, names) {
        return this.store.readFields(farm, names);
    }

    // --- The pool

    // The farm's pool as kept now, or null.
    readPool(farm) {
        return this.store.readPool(farm);
    }

    // Keeps the farm's pool in this tab's turn, over the pool this tab read:
    // 'kept', 'full', 'unkept', 'elsewhere' (another tab kept it since, or
    // this tab never read it) or 'gone'.
    keepPool(farm, text) {
        return this.store.turn(() => this.store.keepPool(farm, text));
    }

    setAsidePool(farm, text) {
        return this.store.setAsidePool(farm, text);
    }

    keptFields(farm, names) {
        return this.store.keptFields(farm, names);
    }

    takeFieldsKeptElsewhere(farm, shown) {
        return this.store.takeFieldsKeptElsewhere(farm, shown);
    }

    // --- Diaries: diary-keeping.js

    startDiary(farm) {
        return this.diaries.start(farm);
    }

    setAsideOf(farm) {
        return this.diaries.setAsideOf(farm);
    }

    readSetAside(key) {
        return this.store.readSetAside(key);
    }

    changeDiary(farm, operation, args, options) {
        return this.diaries.change(farm, operation, args, options);
    }

    takeDiaryInTurn(farm) {
        return this.diaries.takeInTurn(farm);
    }
}
