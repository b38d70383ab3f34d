// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farms the page shows, with one owner: the list and the chosen farm,
// each farm's diary as this tab keeps it (what waits to be kept, what is
// set aside, what cannot be kept), when the fields are kept, and what goes
// when a farm is removed. Every change is made by the engine and kept by
// the store, one tab at a time, on what is kept when its turn comes: a list
// or a diary another tab kept since is taken first. The panels show and
// edit; they hear what changed here through the callbacks they give.
import { callEngine, decimalSeparator } from './engine-client.js';
import { KeepSoon, whenPageHides } from './page-events.js';

// Diary changes still made when another tab kept the diary first: they
// name no row the player saw.
const ChangesOnTop = new Set(['writeEvening', 'showAllEvenings']);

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
        this.heard = {
            list: nothing, listTaken: nothing, said: nothing, fields: nothing, diary: nothing, diarySaid: nothing, undone: nothing,
            pool: nothing,
        };
        // The fields: the farm and texts shown, kept a moment after they change.
        this.shownFields = () => null;
        this.fieldsKeeping = new KeepSoon(() => {
            const shown = this.shownFields();
            if (shown) {
                this.store.keepFields(...shown);
            }
        });
        // The diary: the farm shown, the file waiting to be kept, the farms
        // whose kept diary could not be set aside (never written over) and
        // the keys of what was set aside.
        this.diaryFarm = null;
        this.unkept = null;
        this.kept = Promise.resolve();
        this.undoing = Promise.resolve();
        this.unkeepable = new Set();
        this.setAsideKeys = new Map();
        whenPageHides(() => this.keepUnkept());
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
                this.takeDiaryKeptElsewhere(diary);
            } else if (pool !== undefined) {
                this.heard.pool(pool);
            }
        });
    }

    // What the panels hear: `list()` the list shown anew,
    // `listTaken(chosenChanged)` another tab's list taken, `said(text)` on
    // the luck view's message line, `fields(farm)` another tab kept a
    // farm's fields, `diary(farm)` another tab kept the diary shown,
    // `diarySaid(text)` of the diary, `undone(answer, typed)` a diary's
    // change the browser had no room for, `pool(farm)` another tab kept a
    // farm's pool.
    listen(heard) {
        Object.assign(this.heard, heard);
    }

    async start(engineStart) {
        const start = await engineStart;
        this.started = true;
        this.texts = start.keeping;
        this.fieldsKeeping.delay = start.keepAfterMilliseconds;
        this.store.start(start.keeping);
        const { list, setAside } = await this.store.readList();
        const started = await callEngine('startFarms', list, this.store.allKeys(), setAside);
        this.notes.push(...started.notes);
        this.showList(started);
        // Kept once mended; a player with one farm keeps no list at all.
        if (started.notes.length > 0) {
            this.store.keepList(started.toKeep);
        }
        const named = this.nameOnStart === null ? null : await callEngine('farmNamed', this.nameOnStart);
        if (named !== null && named !== this.chosen) {
            const chosen = await callEngine('chooseFarm', named);
            this.store.keepList(chosen.toKeep);
            this.showList(chosen);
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
        if (!this.store.listChangedElsewhere()) {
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
        let chosenChanged = false;
        const answer = await this.store.turn(async () => {
            chosenChanged = await this.takeNewerList();
            const shown = this.chosen;
            const made = await call();
            if (made.message) {
                // The list as it was, a choice made in it taken back.
                this.heard.list();
                this.heard.said(made.message);
                return made;
            }
            if (this.store.keepList(made.toKeep) === 'full') {
                // No room for the list: undone, before a reload loses it
                // without a word.
                const { list } = await this.store.readList();
                await callEngine('startFarms', list, this.store.allKeys(), undefined);
                const kept = await callEngine('chooseFarm', shown);
                this.showList(kept.message ? await callEngine('chooseFarm', kept.chosen) : kept);
                this.heard.said(this.texts.farmsDoNotFit);
                return { ...made, message: this.texts.farmsDoNotFit };
            }
            this.showList(made);
            return made;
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
            this.store.forgetFarm(result.answer.removed);
        }
        return result;
    }

    // Nothing of a farm gone is kept from here: neither its fields nor its
    // diary waiting for their moment.
    forgetFarm(farm) {
        if (this.shownFields()?.[0] === farm) {
            this.fieldsKeeping.cancel();
        }
        if (this.unkept?.farm === farm) {
            this.unkept = null;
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

    // The farm's pool as kept, or null.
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

    // --- Diaries

    // The farm's diary as the engine last left it, or the first time as
    // the browser kept it (set aside first when the engine cannot read it);
    // one another tab kept since the engine last had it is taken, with this
    // tab's changes on top. The engine's answer.
    async startDiary(farm) {
        this.keepUnkept();
        this.diaryFarm = farm;
        const known = this.store.knownDiary(farm);
        const kept = this.store.readDiary(farm);
        let started = await callEngine('startDiary', farm, kept, decimalSeparator);
        if (started.setAside) {
            const key = await this.store.setAsideDiary(farm, kept);
            this.setAsideKeys.set(farm, key);
            if (key === null) {
                this.unkeepable.add(farm);
            }
        } else if (!started.readKept && known !== undefined && known !== kept) {
            started = await this.keptWhenChanged(farm,
                await callEngine('mergeKeptDiary', farm, known, kept, decimalSeparator));
        }
        return started;
    }

    // Where the farm's kept diary that could not be read was set aside.
    setAsideOf(farm) {
        return this.setAsideKeys.get(farm);
    }

    readSetAside(key) {
        return this.store.readSetAside(key);
    }

    // A change of the farm's diary, in this tab's turn on the diary as
    // kept then: one another tab kept since is taken first (`taken(answer)`
    // shows it), and a change that names a row the player saw before is
    // then not made. The engine's answer as soon as it comes (null for a
    // change not made); the turn lasts until the diary is kept.
    changeDiary(farm, operation, args, { taken, typed }) {
        return new Promise((answered, failed) => {
            this.store.turn(async () => {
                if (this.store.diaryChangedElsewhere(farm)) {
                    taken(await this.takeNewerDiary(farm));
                    if (!ChangesOnTop.has(operation)) {
                        answered(null);
                        return;
                    }
                }
                this.lastTyped = operation === 'writeEvening' ? typed : null;
                answered(this.keptWhenChanged(farm, await callEngine(operation, ...args)));
                await this.kept;
                await this.undoing;
            }).catch(failed);
        });
    }

    // The diary another tab kept since this tab read it, with this tab's
    // changes on top of it, kept again when they are there.
    async takeNewerDiary(farm) {
        const known = this.store.knownDiary(farm);
        const kept = this.store.readDiary(farm);
        const answer = this.keptWhenChanged(farm,
            await callEngine('mergeKeptDiary', farm, known ?? null, kept, decimalSeparator));
        await this.kept;
        return answer;
    }

    // Another tab kept a farm's diary: the one shown is taken at once, in
    // this tab's turn; another farm's is read when next shown.
    takeDiaryKeptElsewhere(farm) {
        if (farm !== this.diaryFarm) {
            callEngine('forgetKeptDiary', farm).catch(() => {});
            return;
        }
        this.heard.diary(farm);
    }

    // The newer diary for the panel to show, or null when there is none
    // by the time this tab's turn comes.
    takeDiaryInTurn(farm) {
        return this.store.turn(async () => (farm === this.diaryFarm && this.store.diaryChangedElsewhere(farm)
            ? this.takeNewerDiary(farm) : null));
    }

    keptWhenChanged(farm, answer) {
        if (answer.changed) {
            this.keep(farm, answer.file);
        }
        return answer;
    }

    // The diary's file comes with the change that made it, and is kept as
    // the change is shown: a page reloaded or closed the moment the evening
    // appears still has it. Stored after the frame that shows the change,
    // or at once when the page is hidden first; a hidden tab, which paints
    // no frame, stores it in a task of its own.
    keep(farm, file) {
        // A farm's diary waiting to be kept is kept before another's.
        if (this.unkept?.farm !== farm) {
            this.keepUnkept();
        }
        this.unkept = { farm, csv: new TextDecoder().decode(file) };
        this.kept = new Promise((resolve) => {
            this.keptNow = resolve;
        });
        if (document.visibilityState === 'hidden') {
            setTimeout(() => this.keepUnkept());
        } else {
            requestAnimationFrame(() => setTimeout(() => this.keepUnkept()));
        }
    }

    // A browser that keeps nothing is said: a diary is more than a field.
    // Nothing is kept over a kept diary that was not set aside.
    keepUnkept() {
        const unkept = this.unkept;
        this.unkept = null;
        this.keptNow?.();
        this.keptNow = null;
        if (unkept === null || this.unkeepable.has(unkept.farm)) {
            return;
        }
        const outcome = this.store.keepDiary(unkept.farm, unkept.csv);
        if (outcome === 'unkept') {
            this.heard.diarySaid(this.texts.diaryNotKept);
        } else if (outcome === 'full') {
            this.undoUnfitting(unkept.farm);
        } else if (outcome === 'elsewhere') {
            // Another tab kept it without waiting its turn: taken, and this
            // change made on top of it.
            this.takeDiaryKeptElsewhere(unkept.farm);
        }
    }

    // A change the browser had no room for is undone, before a reload or
    // another tab loses it without a word: the diary as kept comes back,
    // and the evening typed goes back to its fields.
    undoUnfitting(farm) {
        const typed = this.lastTyped;
        this.undoing = (async () => {
            const restored = await callEngine('restoreKeptDiary', farm, this.store.readDiary(farm), decimalSeparator);
            if (farm === this.diaryFarm) {
                this.heard.undone(restored, typed, this.texts.diaryDoesNotFit);
            }
        })().catch(() => {});
    }
}
