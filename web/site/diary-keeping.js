// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Each farm's diary as this tab keeps it. The engine holds the diaries and
// every call names the farm it changes; this module starts a farm's diary
// from what is kept, asks the engine for each change, writes the diary's
// file back before the change is shown, and says what came of it: kept;
// another tab's diary taken and the change made on top of it (or, for a
// change that names a row the player saw, not made); undone for want of
// room, the evening typed given back; not kept at all; or the farm gone.
//
// One change at a time across the page's tabs (the store's turn), each
// made on the diary as kept when its turn comes. Nothing is kept over a
// kept diary that could not be read and was not set aside.

// Diary changes still made when another tab kept the diary first: they
// name no row the player saw.
const ChangesOnTop = new Set(['writeEvening', 'showAllEvenings']);
// Another tab keeping the diary again and again between this tab's read
// and its write: after this many rounds the change is said as not kept.
const MostRounds = 20;

export class DiaryKeeping {
    // `call(operation, ...args)` asks the engine; `texts` are the keeping's
    // (the engine's `keeping` start).
    constructor({ store, call, texts, decimalSeparator }) {
        this.store = store;
        this.call = call;
        this.texts = texts;
        this.decimalSeparator = decimalSeparator;
        // The farm whose diary the page shows.
        this.shown = null;
        // Where each farm's kept diary that could not be read was set aside,
        // and the farms whose one could not be (never written over).
        this.setAsideKeys = new Map();
        this.unkeepable = new Set();
    }

    // The farm's diary as the engine last left it, or the first time as
    // the browser keeps it (set aside first when the engine cannot read
    // it); one another tab kept since the engine last had it is taken,
    // with this tab's changes on top. The engine's answer.
    start(farm) {
        return this.store.turn(async () => {
            this.shown = farm;
            const known = this.store.knownDiary(farm);
            const kept = await this.store.readDiary(farm);
            const started = await this.call('startDiary', farm, kept, this.decimalSeparator);
            if (started.setAside) {
                const key = await this.store.setAsideDiary(farm, kept);
                this.setAsideKeys.set(farm, key);
                if (key === null) {
                    this.unkeepable.add(farm);
                }
                return started;
            }
            if (!started.readKept && known !== undefined && known !== kept) {
                return this.keptAfter(farm,
                    await this.call('mergeKeptDiary', farm, known, kept, this.decimalSeparator), null);
            }
            return started;
        });
    }

    // Where the farm's kept diary that could not be read was set aside.
    setAsideOf(farm) {
        return this.setAsideKeys.get(farm);
    }

    // A change of the farm's diary: the engine's `operation` with `args`
    // after the farm. One another tab kept since is taken first (`taken(answer)`
    // shows it), and a change that names a row the player saw before is
    // then not made: null. Otherwise the engine's answer once it is kept,
    // its message saying anything that kept it from being kept as asked;
    // `typedBack` is the evening typed, for its fields, when it was undone.
    change(farm, operation, args, { taken, typed }) {
        return this.store.turn(async () => {
            if (await this.store.diaryChangedElsewhere(farm)) {
                taken(await this.takeNewer(farm));
                if (!ChangesOnTop.has(operation)) {
                    return null;
                }
            }
            const answer = await this.call(operation, farm, ...args);
            return this.keptAfter(farm, answer, operation === 'writeEvening' ? typed : null);
        });
    }

    // The diary another tab kept since this tab read it, with this tab's
    // changes on top of it, kept again when they are there.
    async takeNewer(farm, round = 1) {
        const known = this.store.knownDiary(farm);
        const kept = await this.store.readDiary(farm);
        const answer = await this.call('mergeKeptDiary', farm, known ?? null, kept, this.decimalSeparator);
        return this.keptAfter(farm, answer, null, round);
    }

    // Another tab kept the diary of a farm this tab does not show: the
    // engine forgets its own, and reads it as kept when it is next shown.
    // The one shown: whether the panel should take it.
    keptElsewhere(farm) {
        if (farm === this.shown) {
            return true;
        }
        this.store.turn(async () => {
            if (farm !== this.shown) {
                await this.call('forgetKeptDiary', farm);
            }
        }).catch(() => {});
        return false;
    }

    // The newer diary for the panel to show, or null when there is none
    // by the time this tab's turn comes.
    takeInTurn(farm) {
        return this.store.turn(async () => (farm === this.shown && await this.store.diaryChangedElsewhere(farm)
            ? this.takeNewer(farm) : null));
    }

    // The engine's answer to a change, its file kept first.
    async keptAfter(farm, answer, typed, round = 1) {
        if (!answer.changed || this.unkeepable.has(farm)) {
            return answer;
        }
        const outcome = await this.store.keepDiary(farm, new TextDecoder().decode(answer.file));
        if (outcome === 'kept' || outcome === 'gone') {
            return answer;
        }
        if (outcome === 'elsewhere' && round < MostRounds) {
            // Another tab kept it first, without waiting its turn: taken,
            // and this change made on top of it.
            return this.takeNewer(farm, round + 1);
        }
        if (outcome === 'full') {
            // No room: undone, before a reload or another tab loses it
            // without a word.
            const restored = await this.call('restoreKeptDiary', farm, await this.store.readDiary(farm),
                this.decimalSeparator);
            return { ...restored, message: this.texts.diaryDoesNotFit, typedBack: typed };
        }
        return { ...answer, message: this.texts.diaryNotKept };
    }
}
