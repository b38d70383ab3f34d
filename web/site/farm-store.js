// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The player's farms as the browser keeps them, from one visit to the next:
// the list of farms, and each farm's fields and diary under keys of their
// own, which the engine names. This is the one module that reads and
// writes the browser's storage; the panels ask it.
//
// Every tab of the page shares the one storage. Nothing is written over
// what this tab has not read: the text of each key as this tab last read
// or wrote it is remembered, fields are written only where this tab
// changed them, and a diary or list another tab kept since is taken before
// a change is made on it, one tab at a time (the Web Locks API). What
// another tab keeps reaches this one by the storage event, which the
// panels follow.
//
// A kept text that cannot be read is set aside under a key of its own,
// never written over unread. Storage that is full, switched off or private
// (Safari's private mode) keeps nothing: the page works as it would
// without it, and a diary not kept is said.
import { callEngine } from './engine-client.js';

const LockName = 'tallowick.keeping';
// Far beyond anything a field takes; more is not what the page wrote.
const LongestText = 1000;

function read(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

// 'kept'; 'full' when the browser has no room for it, 'unkept' when it
// keeps nothing (switched off, or private).
function store(key, text) {
    try {
        localStorage.setItem(key, text);
        return 'kept';
    } catch (failure) {
        // Firefox names it by its own code.
        return ['QuotaExceededError', 'NS_ERROR_DOM_QUOTA_REACHED'].includes(failure?.name) ? 'full' : 'unkept';
    }
}

function write(key, text) {
    return store(key, text) === 'kept';
}

function forget(key) {
    try {
        localStorage.removeItem(key);
    } catch {
        // Nothing kept to forget.
    }
}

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

export class FarmStore {
    constructor() {
        // Each farm's keys, { fields, diary, pool }, as the engine names them.
        this.keys = new Map();
        // Each key's text as this tab last read or wrote it; null for none.
        this.known = new Map();
        this.listKey = null;
        this.listeners = [];
        window.addEventListener('storage', (event) => {
            if (event.storageArea === localStorage) {
                for (const listener of this.listeners) {
                    listener(event.key);
                }
            }
        });
    }

    // What the engine says of keeping, before anything is read.
    start(keeping) {
        this.listKey = keeping.listKey;
    }

    // Each farm's keys, from a farms answer: { id: { fields, diary } }.
    useKeys(keys) {
        for (const [id, farmKeys] of Object.entries(keys)) {
            this.keys.set(Number(id), farmKeys);
        }
    }

    // `heard(change)` for each key another tab changed: { list: true },
    // { fields: farm }, { diary: farm }, { pool: farm }; every one of them when the storage
    // was cleared.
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

    // One change at a time across the page's tabs, made on what is kept
    // when its turn comes. A browser without the API has the tab alone.
    turn(change) {
        return navigator.locks?.request ? navigator.locks.request(LockName, change) : change();
    }

    readKnown(key) {
        const text = read(key);
        this.known.set(key, text);
        return text;
    }

    // Whether another tab kept something else under the key since this tab
    // read or wrote it.
    changedElsewhere(key) {
        return this.known.has(key) && read(key) !== this.known.get(key);
    }

    // Every key the browser keeps, by which the engine knows the identities
    // that are taken.
    allKeys() {
        try {
            return Object.keys(localStorage);
        } catch {
            return [];
        }
    }

    // Whether the kept list still names the farm: another tab may have
    // removed it. With no list kept, nothing was removed.
    isListed(farm) {
        const list = this.parsedList(read(this.listKey));
        return list === null || (Array.isArray(list.farms) && list.farms.some(({ id }) => id === farm));
    }

    parsedList(text) {
        try {
            return text === null ? null : JSON.parse(text);
        } catch {
            return null;
        }
    }

    // --- The list

    // { list, setAside }: the list as kept, or null for none; a list the
    // page cannot read is set aside first, and `setAside` is its key (null
    // when the browser would not keep the copy).
    async readList() {
        const text = this.readKnown(this.listKey);
        try {
            return { list: text === null ? null : JSON.parse(text), setAside: undefined };
        } catch {
            const setAside = await this.setAside(this.listKey, text);
            if (setAside !== null) {
                forget(this.listKey);
                this.known.set(this.listKey, null);
            }
            return { list: null, setAside };
        }
    }

    listChangedElsewhere() {
        return this.changedElsewhere(this.listKey);
    }

    // As keepDiary says.
    keepList(list) {
        const text = JSON.stringify(list);
        const outcome = store(this.listKey, text);
        if (outcome === 'kept') {
            this.known.set(this.listKey, text);
        }
        return outcome;
    }

    // A removed farm's fields and diary; what was set aside of it stays.
    forgetFarm(farm) {
        for (const key of Object.values(this.keys.get(farm) ?? {})) {
            forget(key);
            this.known.delete(key);
        }
    }

    // --- Fields

    // The kept fields among `names`, as text; anything else is left out.
    readFields(farm, names) {
        return new Map(textsAmong(fieldsOf(this.readKnown(this.keys.get(farm).fields)), names));
    }

    // Another farm's fields as kept, for the table of all farms; what this
    // tab knows of them stays as it was.
    keptFields(farm, names) {
        return Object.fromEntries(textsAmong(fieldsOf(read(this.keys.get(farm)?.fields ?? '')), names));
    }

    // The fields this tab changed since it read them, written into what is
    // kept now: a field another tab kept meanwhile stays as it kept it.
    keepFields(farm, fields) {
        const key = this.keys.get(farm)?.fields;
        if (!key || !this.isListed(farm)) {
            return;
        }
        const base = fieldsOf(this.known.get(key) ?? null);
        const kept = fieldsOf(read(key));
        for (const [name, text] of Object.entries(fields)) {
            if (base[name] !== text) {
                kept[name] = text;
            }
        }
        const text = JSON.stringify(kept);
        if (write(key, text)) {
            this.known.set(key, text);
        }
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

    // The diary as its CSV, or null; the engine reads it.
    readDiary(farm) {
        return this.readKnown(this.diaryKey(farm));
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
        if (!key || !this.isListed(farm)) {
            return 'gone';
        }
        if (!this.known.has(key) || this.changedElsewhere(key)) {
            return 'elsewhere';
        }
        const outcome = store(key, text);
        if (outcome === 'kept') {
            this.known.set(key, text);
        }
        return outcome;
    }

    // A kept diary the engine could not read, copied under a key of its
    // own before anything is kept over it; the key, or null.
    setAsideDiary(farm, csv) {
        return this.setAside(this.diaryKey(farm), csv);
    }

    // --- Pools

    // The farm's pool as its text, or null; the engine reads it.
    readPool(farm) {
        return this.readKnown(this.keys.get(farm)?.pool);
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
        return read(key);
    }

    // `text`, kept under `key`, copied under a key named by the moment; a
    // copy alike set aside already is the one, and no other is made. Its
    // key, or null.
    async setAside(key, text) {
        const copies = await callEngine('setAsideCopiesOf', key, this.allKeys());
        const alike = copies.find((copy) => read(copy) === text);
        if (alike !== undefined) {
            return alike;
        }
        const moment = now();
        for (let attempt = 1; attempt < 100; attempt += 1) {
            const aside = await callEngine('setAsideKey', key, moment, attempt);
            if (read(aside) === null) {
                return write(aside, text) ? aside : null;
            }
        }
        return null;
    }
}
