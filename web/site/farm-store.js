// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The player's farms as the browser keeps them, from one visit to the next:
// the list of farms, and each farm's fields, diary and pool under keys of
// their own, which the engine names. The panels ask this store; where and
// how the texts are kept is browser-keeping.js's.
//
// Every tab of the page shares what is kept. Nothing is written over what
// this tab has not read: the text of each key as this tab last read or
// wrote it is remembered, and each write is one transaction that reads the
// key first and is not made when another tab kept something else there
// since ('elsewhere'); fields are written only where this tab changed
// them. Changes are made one tab at a time (the Web Locks API). What
// another tab keeps reaches this one once committed, and the panels follow.
//
// A kept text that cannot be read is set aside under a key of its own,
// never written over unread. A browser that keeps nothing, or has no room,
// stops nothing: the page works as it would without it, and says so.
import { callEngine } from './engine-client.js';
import { keepOnLeaving, leftOnLeaving, NotKept, openKeeping } from './browser-keeping.js';

const LockName = 'tallowick.keeping';
// Far beyond anything a field takes; more is not what the page wrote.
const LongestText = 1000;
// Names a copy set aside may take in one second.
const AsideAttempts = 9;

// Kept fields as an object; anything that is not one, none.
function fieldsOf(text) {
    try {
        const fields = JSON.parse(text ?? '{}');
        return fields !== null && typeof fields === 'object' && !Array.isArray(fields) ? fields : {};
    } catch {
        return {};
    }
}

// The kept fields among `names` that are text a field could hold, as
// [name, text] pairs; anything else is left out.
function textsAmong(kept, names) {
    return names
        .filter((name) => typeof kept[name] === 'string' && kept[name].length <= LongestText)
        .map((name) => [name, kept[name]]);
}

function now() {
    const moment = new Date();
    return [moment.getFullYear(), moment.getMonth() + 1, moment.getDate(),
        moment.getHours(), moment.getMinutes(), moment.getSeconds()];
}

// A write's outcome: what it answered, or 'full' / 'unkept' when the
// browser would not keep it.
async function outcomeOf(writing) {
    try {
        return await writing;
    } catch (failure) {
        if (failure instanceof NotKept) {
            return failure.outcome;
        }
        throw failure;
    }
}

const nothingWritten = (result) => ({ writes: new Map(), result });

export class FarmStore {
    constructor() {
        // Each farm's keys, { fields, diary, pool }, as the engine names them.
        this.keys = new Map();
        // Each key's text as last read, written or heard of; null for none.
        this.latest = new Map();
        // Each key's text as this tab last read or wrote it; null for none.
        this.known = new Map();
        this.listKey = null;
        this.listeners = [];
        this.keeping = null;
        // From pagehide on, a transaction may never end: a page kept in
        // WebKit's back-forward cache holds it open, and every tab after
        // waits on it. What is left then is written where a leaving page
        // can still write at once, and taken at the next start, or here
        // when the page is shown again.
        this.leaving = false;
        window.addEventListener('pagehide', () => {
            this.leaving = true;
        });
        window.addEventListener('pageshow', (event) => {
            this.leaving = false;
            if (event.persisted) {
                this.takeLeft();
            }
        });
    }

    // Opens the browser's keeping, before anything is read. What an older
    // page kept in localStorage is taken, and what a page left before its
    // fields were committed. { withoutDatabase, setAside }: whether the
    // browser gave no database, and where what an older page kept that
    // differs from this page's was set aside.
    async start(keeping) {
        this.listKey = keeping.listKey;
        this.keeping = await openKeeping();
        this.keeping.onChangeElsewhere((keys) => this.heardElsewhere(keys));
        let setAside = [];
        try {
            // In a turn only when there is something to take: most starts wait on no other tab.
            if (this.keeping.hasLocalStorageToTake()) {
                setAside = await this.turn(() => this.keeping.takeFromLocalStorage((key) => this.asideKeys(key)));
            }
        } catch {
            // Left where it is, and taken at the next start.
        }
        try {
            this.latest = await this.keeping.readAll();
        } catch {
            this.latest = new Map();
        }
        await this.takeLeft();
        this.askToLast();
        return { withoutDatabase: this.keeping.fallback, setAside: setAside.map(({ aside }) => aside) };
    }

    // An installed page's storage is kept by the browser for good when it
    // grants that without asking the player (Firefox would ask).
    async askToLast() {
        try {
            if (!navigator.storage?.persist || await navigator.storage.persisted()) {
                return;
            }
            const installed = matchMedia('(display-mode: standalone)').matches;
            const granted = (await navigator.permissions?.query({ name: 'persistent-storage' }))?.state === 'granted';
            if (installed || granted) {
                await navigator.storage.persist();
            }
        } catch {
            // Kept as the browser keeps any page's storage.
        }
    }

    // Fields a page being left had changed, kept as it would have kept them.
    async takeLeft() {
        for (const [key, { base, fields }] of leftOnLeaving()) {
            if (['kept', 'gone'].includes(await this.keepChangedFields(key, null, base, fields))) {
                keepOnLeaving(key, null);
            }
        }
    }

    // Names a copy set aside of what is kept under `key` may take now.
    async asideKeys(key) {
        const moment = now();
        const names = [];
        for (let attempt = 1; attempt <= AsideAttempts; attempt += 1) {
            names.push(await callEngine('setAsideKey', key, moment, attempt));
        }
        return names;
    }

    // Each farm's keys, from a farms answer: { id: { fields, diary, pool } }.
    useKeys(keys) {
        for (const [id, farmKeys] of Object.entries(keys)) {
            this.keys.set(Number(id), farmKeys);
        }
    }

    // `heard(change)` for each key another tab changed: { list: true },
    // { fields: farm }, { diary: farm }, { pool: farm }; every one of them
    // when all storage was cleared.
    onChangeElsewhere(heard) {
        this.listeners.push((key) => {
            if (key === null || key === this.listKey) {
                heard({ list: true });
            }
            for (const [farm, { fields, diary, pool }] of this.keys) {
                if (key === null || key === fields) {
                    heard({ fields: farm });
                }
                if (key === null || key === diary) {
                    heard({ diary: farm });
                }
                if (key === null || key === pool) {
                    heard({ pool: farm });
                }
            }
        });
    }

    // What another tab kept is read before the panels hear of it.
    async heardElsewhere(keys) {
        try {
            if (keys === null) {
                this.latest = await this.keeping.readAll();
            } else {
                await this.readFresh(keys);
            }
        } catch {
            return;
        }
        for (const key of keys ?? [null]) {
            for (const listener of this.listeners) {
                listener(key);
            }
        }
    }

    async readFresh(keys) {
        for (const [key, text] of await this.keeping.read(keys)) {
            this.latest.set(key, text);
        }
    }

    read(key) {
        return this.latest.get(key) ?? null;
    }

    readKnown(key) {
        const text = this.read(key);
        this.known.set(key, text);
        return text;
    }

    // One change at a time across the page's tabs, made on what is kept
    // when its turn comes. A browser without the API has the tab alone.
    turn(change) {
        return navigator.locks?.request ? navigator.locks.request(LockName, change) : change();
    }

    // One transaction on `keys`: `decide(current)` gives { writes, result }.
    // What it wrote is what this tab knows from then; `result` once it is
    // committed, NotKept when the browser would not keep it.
    async commit(keys, decide) {
        let writes = new Map();
        const result = await this.keeping.change(keys, (current) => {
            const decided = decide(current);
            writes = decided.writes;
            return decided;
        });
        for (const [key, text] of writes) {
            this.latest.set(key, text);
            this.known.set(key, text);
        }
        return result;
    }

    // Whether another tab kept something else under the key since this tab
    // read or wrote it.
    async changedElsewhere(key) {
        try {
            await this.readFresh([key]);
        } catch {
            return false;
        }
        return this.known.has(key) && this.read(key) !== this.known.get(key);
    }

    // Every key something is kept under, by which the engine knows the
    // identities that are taken.
    allKeys() {
        return [...this.latest].filter(([, text]) => text !== null).map(([key]) => key);
    }

    // Whether the list kept as `text` names the farm: another tab may have
    // removed it. With no list kept, nothing was removed.
    static listNames(text, farm) {
        try {
            const list = text === null ? null : JSON.parse(text);
            return list === null || (Array.isArray(list.farms) && list.farms.some(({ id }) => id === farm));
        } catch {
            return true;
        }
    }

    // --- The list

    // { list, setAside }: the list as kept, or null for none; a list the
    // page cannot read is set aside first, and `setAside` is its key (null
    // when the browser would not keep the copy).
    async readList() {
        const text = await this.readNow(this.listKey);
        try {
            return { list: text === null ? null : JSON.parse(text), setAside: undefined };
        } catch {
            const setAside = await this.setAside(this.listKey, text);
            if (setAside !== null) {
                await outcomeOf(this.commit([this.listKey], (current) => (current.get(this.listKey) === text
                    ? { writes: new Map([[this.listKey, null]]), result: 'kept' } : nothingWritten('elsewhere'))));
            }
            return { list: null, setAside };
        }
    }

    listChangedElsewhere() {
        return this.changedElsewhere(this.listKey);
    }

    // As keepDiary says, but for 'gone'.
    keepList(list) {
        const text = JSON.stringify(list);
        return outcomeOf(this.commit([this.listKey], (current) => (current.get(this.listKey) !== (this.known.get(this.listKey) ?? null)
            ? nothingWritten('elsewhere') : { writes: new Map([[this.listKey, text]]), result: 'kept' })));
    }

    // A removed farm's fields, diary and pool; what was set aside of it stays.
    async forgetFarm(farm) {
        const keys = Object.values(this.keys.get(farm) ?? {});
        await outcomeOf(this.commit(keys, () => ({ writes: new Map(keys.map((key) => [key, null])), result: 'kept' })));
    }

    // --- Fields

    // The kept fields among `names`, as text; anything else is left out.
    readFields(farm, names) {
        return new Map(textsAmong(fieldsOf(this.readKnown(this.keys.get(farm).fields)), names));
    }

    // Another farm's fields as kept, for the table of all farms; what this
    // tab knows of them stays as it was.
    keptFields(farm, names) {
        return Object.fromEntries(textsAmong(fieldsOf(this.read(this.keys.get(farm)?.fields ?? '')), names));
    }

    // The fields this tab changed since it read them, written into what is
    // kept now: a field another tab kept meanwhile stays as it kept it.
    // 'kept', 'full', 'unkept' or 'gone'; 'left' when the page is being
    // left: then they are written where it can write at once, and the
    // next start takes them.
    async keepFields(farm, fields) {
        const key = this.keys.get(farm)?.fields;
        if (!key) {
            return 'gone';
        }
        const base = fieldsOf(this.known.get(key) ?? null);
        // A hidden tab may be closed without a pagehide.
        const leaving = this.leaving || document.visibilityState === 'hidden';
        if (leaving) {
            keepOnLeaving(key, { base, fields });
        }
        if (this.leaving) {
            return 'left';
        }
        const outcome = await this.keepChangedFields(key, farm, base, fields);
        if (leaving && outcome !== 'unkept' && outcome !== 'full') {
            keepOnLeaving(key, null);
        }
        return outcome;
    }

    // The fields changed since `base` (the engine says which) written over
    // what is kept under `key`, while the list names `farm` (any farm's, for
    // null): 'kept', 'full', 'unkept' or 'gone'.
    async keepChangedFields(key, farm, base, fields) {
        const changed = await callEngine('changedFields', base ?? {}, fields ?? {});
        return outcomeOf(this.commit([this.listKey, key], (current) => {
            if (farm !== null && !FarmStore.listNames(current.get(this.listKey), farm)) {
                return nothingWritten('gone');
            }
            const text = JSON.stringify({ ...fieldsOf(current.get(key)), ...changed });
            if (text === current.get(key)) {
                this.known.set(key, text);
                return nothingWritten('kept');
            }
            return { writes: new Map([[key, text]]), result: 'kept' };
        }));
    }

    // What another tab kept of the farm's fields since this tab read them,
    // among those this tab shows as it read them (`shown`, by name): the
    // texts to show now. From here on this tab knows what is kept.
    takeFieldsKeptElsewhere(farm, shown) {
        const key = this.keys.get(farm)?.fields;
        if (!key) {
            return new Map();
        }
        const base = fieldsOf(this.known.get(key) ?? null);
        const kept = fieldsOf(this.readKnown(key));
        return new Map(Object.keys(shown)
            .filter((name) => typeof kept[name] === 'string' && kept[name] !== base[name]
                && (shown[name] === base[name] || base[name] === undefined))
            .map((name) => [name, kept[name]]));
    }

    // --- Diaries

    diaryKey(farm) {
        return this.keys.get(farm)?.diary;
    }

    // The diary as its CSV, or null, as kept now; the engine reads it.
    async readDiary(farm) {
        return this.readNow(this.diaryKey(farm));
    }

    async readNow(key) {
        if (!key) {
            return null;
        }
        try {
            await this.readFresh([key]);
        } catch {
            // As last read.
        }
        return this.readKnown(key);
    }

    // The CSV this tab last read or kept; undefined before it read any.
    knownDiary(farm) {
        const key = this.diaryKey(farm);
        return this.known.has(key) ? this.known.get(key) : undefined;
    }

    diaryChangedElsewhere(farm) {
        return this.changedElsewhere(this.diaryKey(farm));
    }

    // 'kept'; 'full' when the browser has no room for it, 'unkept' when it
    // would not keep it; 'elsewhere' when another tab kept the diary since
    // this tab read it (or this tab never read it), and 'gone' when another
    // tab removed the farm: then nothing is written.
    keepDiary(farm, csv) {
        return this.keepRead(farm, this.diaryKey(farm), csv);
    }

    // A farm's text kept under `key`, never over what this tab has not
    // read: as keepDiary says.
    keepRead(farm, key, text) {
        if (!key) {
            return Promise.resolve('gone');
        }
        return outcomeOf(this.commit([this.listKey, key], (current) => {
            if (!FarmStore.listNames(current.get(this.listKey), farm)) {
                return nothingWritten('gone');
            }
            if (!this.known.has(key) || current.get(key) !== this.known.get(key)) {
                return nothingWritten('elsewhere');
            }
            return { writes: new Map([[key, text]]), result: 'kept' };
        }));
    }

    // A kept diary the engine could not read, copied under a key of its
    // own before anything is kept over it; the key, or null.
    setAsideDiary(farm, csv) {
        return this.setAside(this.diaryKey(farm), csv);
    }

    // --- Pools

    // The farm's pool as its text, or null, as kept now; the engine reads it.
    readPool(farm) {
        return this.readNow(this.keys.get(farm)?.pool);
    }

    poolChangedElsewhere(farm) {
        return this.changedElsewhere(this.keys.get(farm)?.pool);
    }

    // As keepDiary: 'kept', 'full', 'unkept', 'elsewhere' or 'gone'.
    keepPool(farm, text) {
        return this.keepRead(farm, this.keys.get(farm)?.pool, text);
    }

    // A kept pool the engine could not read, copied aside; the key, or null.
    setAsidePool(farm, text) {
        return this.setAside(this.keys.get(farm)?.pool, text);
    }

    readSetAside(key) {
        return this.read(key);
    }

    // `text`, kept under `key`, copied under a key named by the moment; a
    // copy alike set aside already is the one, and no other is made. Its
    // key, or null.
    async setAside(key, text) {
        const copies = await callEngine('setAsideCopiesOf', key, this.allKeys());
        const alike = copies.find((copy) => this.read(copy) === text);
        if (alike !== undefined) {
            return alike;
        }
        const names = await this.asideKeys(key);
        try {
            return await this.commit(names, (current) => {
                const free = names.find((name) => current.get(name) === null);
                return free === undefined ? nothingWritten(null) : { writes: new Map([[free, text]]), result: free };
            });
        } catch (failure) {
            if (failure instanceof NotKept) {
                return null;
            }
            throw failure;
        }
    }
}
