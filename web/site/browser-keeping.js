// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Where the browser keeps the page's texts, and the one module that knows
// how: a database of the browser's own (IndexedDB) wherever there is one,
// and localStorage where there is none (some private modes). Texts are
// kept under keys the engine names. Each change is one transaction that
// reads what it changes, so two tabs never write over each other in any
// engine; what one tab keeps, the others hear of once it is committed.
//
// localStorage gives two tabs no consistency at all (a tab may not see
// another's last write for a while), and holds a few megabytes; the
// database holds gigabytes and orders every transaction.

const DatabaseName = 'tallowick';
const TextsStore = 'texts';
// The text taken from localStorage under each key: what an older page
// still open keeps there afterwards is told from what was taken.
const TakenStore = 'taken';
const ChannelName = 'tallowick.kept';
// Every key the page keeps begins so.
const KeyPrefix = 'tallowick.';
// What a page left before its change was committed keeps in localStorage,
// the one store a leaving page can still write to at once: { key, base,
// fields }, taken at the next start.
const LeftPrefix = 'tallowick-left.';

// A change the browser would not keep: `outcome` is 'full' when it has no
// room, 'unkept' when it keeps nothing (switched off, private).
export class NotKept extends Error {
    constructor(outcome, cause) {
        super(`not kept: ${outcome}`, { cause });
        this.outcome = outcome;
    }
}

function notKept(failure) {
    // Firefox names a full storage by its own code.
    const full = ['QuotaExceededError', 'NS_ERROR_DOM_QUOTA_REACHED'].includes(failure?.name);
    return new NotKept(full ? 'full' : 'unkept', failure);
}

function localEntries(prefix) {
    try {
        return Object.keys(localStorage).filter((key) => key.startsWith(prefix))
            .map((key) => [key, localStorage.getItem(key)]);
    } catch {
        return [];
    }
}

function localRead(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

function localForget(key) {
    try {
        localStorage.removeItem(key);
    } catch {
        // Nothing kept to forget.
    }
}

function asText(value) {
    return typeof value === 'string' ? value : null;
}

// A request's result, as a promise.
function resultOf(request) {
    return new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

class DatabaseKeeping {
    constructor(database) {
        this.database = database;
        // An older page's tab asking for a newer version: this one steps aside.
        database.onversionchange = () => database.close();
        this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(ChannelName) : null;
        this.fallback = false;
    }

    // The database, or null where the browser has none or refuses it.
    static open() {
        return new Promise((resolve) => {
            let request;
            try {
                request = indexedDB.open(DatabaseName, 1);
            } catch {
                resolve(null);
                return;
            }
            request.onupgradeneeded = () => {
                request.result.createObjectStore(TextsStore);
                request.result.createObjectStore(TakenStore);
            };
            request.onsuccess = () => resolve(new DatabaseKeeping(request.result));
            request.onerror = () => resolve(null);
        });
    }

    // Every key and its text.
    async readAll() {
        const store = this.database.transaction(TextsStore).objectStore(TextsStore);
        const [keys, texts] = await Promise.all([resultOf(store.getAllKeys()), resultOf(store.getAll())]);
        return new Map(keys.map((key, index) => [key, asText(texts[index])]));
    }

    async read(keys) {
        const store = this.database.transaction(TextsStore).objectStore(TextsStore);
        const texts = await Promise.all(keys.map((key) => resultOf(store.get(key))));
        return new Map(keys.map((key, index) => [key, asText(texts[index])]));
    }

    // One transaction: the texts under `keys` are read, `decide(current)`
    // says { writes, result } (a Map of key to text, null to forget it),
    // and the writes are made. `result` once they are committed; NotKept
    // when the browser would not keep them.
    change(keys, decide) {
        return this.transact([TextsStore], [keys], ([current], [texts]) => {
            const decided = decide(current);
            for (const [key, text] of decided.writes) {
                if (text === null) {
                    texts.delete(key);
                } else {
                    texts.put(text, key);
                }
            }
            return decided;
        }).then((decided) => {
            this.announce([...decided.writes.keys()]);
            return decided.result;
        });
    }

    // One readwrite transaction over `storeNames`: the texts under each
    // store's keys (`keysByStore`) are read, then `decide(current, stores)`
    // writes; its answer once committed.
    transact(storeNames, keysByStore, decide) {
        return new Promise((resolve, reject) => {
            let transaction;
            try {
                transaction = this.database.transaction(storeNames, 'readwrite');
            } catch (failure) {
                reject(notKept(failure));
                return;
            }
            const stores = storeNames.map((name) => transaction.objectStore(name));
            const current = stores.map(() => new Map());
            let decided;
            let fault = null;
            let waiting = keysByStore.flat().length;
            const decideNow = () => {
                try {
                    decided = decide(current, stores);
                    transaction.commit?.();
                } catch (failure) {
                    fault = failure;
                    transaction.abort();
                }
            };
            keysByStore.forEach((keys, index) => {
                for (const key of keys) {
                    const request = stores[index].get(key);
                    request.onsuccess = () => {
                        current[index].set(key, asText(request.result));
                        waiting -= 1;
                        if (waiting === 0) {
                            decideNow();
                        }
                    };
                }
            });
            if (waiting === 0) {
                decideNow();
            }
            transaction.oncomplete = () => resolve(decided);
            transaction.onabort = () => {
                // A fault of the decision is the page's own; anything else,
                // the browser's refusal.
                reject(fault !== null && !(fault instanceof DOMException) ? fault : notKept(transaction.error ?? fault));
            };
        });
    }

    announce(keys) {
        if (keys.length > 0) {
            this.channel?.postMessage(keys);
        }
    }

    // `heard(keys)` for the keys another tab of the page kept.
    onChangeElsewhere(heard) {
        this.channel?.addEventListener('message', (event) => heard(Array.isArray(event.data) ? event.data : []));
    }

    // Whether localStorage holds anything of the page's to take.
    hasLocalStorageToTake() {
        return localEntries(KeyPrefix).length > 0;
    }

    // What localStorage holds of the page's (an older page's store, or what
    // an older page still open kept there since) is taken into the
    // database, and forgotten there only once the database holds it. A
    // text taken before is not taken again; one that differs from what the
    // database holds since is set aside under the first of
    // `asideKeys(key)` that is free, never over what is there. The keys set
    // aside: [{ key, aside }].
    async takeFromLocalStorage(asideKeys) {
        const entries = localEntries(KeyPrefix);
        if (entries.length === 0) {
            return [];
        }
        const candidates = new Map();
        for (const [key] of entries) {
            candidates.set(key, await asideKeys(key));
        }
        const keys = entries.map(([key]) => key);
        const setAside = [];
        const written = [];
        const taken = new Set();
        await this.transact([TextsStore, TakenStore], [[...keys, ...[...candidates.values()].flat()], keys],
            ([current, takenBefore], [texts, takenStore]) => {
                for (const [key, text] of entries) {
                    const kept = current.get(key) ?? null;
                    const before = takenBefore.get(key) ?? null;
                    if (text === kept || text === before) {
                        // Held already, or taken before and changed here since.
                    } else if (kept === before) {
                        texts.put(text, key);
                        written.push(key);
                    } else {
                        const aside = candidates.get(key).find((each) => current.get(each) === null);
                        if (aside === undefined) {
                            continue;
                        }
                        texts.put(text, aside);
                        current.set(aside, text);
                        written.push(aside);
                        setAside.push({ key, aside });
                    }
                    takenStore.put(text, key);
                    taken.add(key);
                }
            });
        this.announce(written);
        for (const [key, text] of entries) {
            if (taken.has(key) && localRead(key) === text) {
                localForget(key);
            }
        }
        return setAside;
    }
}

// Where the browser has no database: localStorage, as the page kept before.
class LocalKeeping {
    constructor() {
        this.fallback = true;
    }

    async readAll() {
        return new Map(localEntries(KeyPrefix));
    }

    async read(keys) {
        return new Map(keys.map((key) => [key, localRead(key)]));
    }

    async change(keys, decide) {
        const { writes, result } = decide(new Map(keys.map((key) => [key, localRead(key)])));
        try {
            for (const [key, text] of writes) {
                if (text === null) {
                    localStorage.removeItem(key);
                } else {
                    localStorage.setItem(key, text);
                }
            }
        } catch (failure) {
            throw notKept(failure);
        }
        return result;
    }

    onChangeElsewhere(heard) {
        window.addEventListener('storage', (event) => {
            if (event.storageArea === localStorage) {
                heard(event.key === null ? null : [event.key]);
            }
        });
    }

    hasLocalStorageToTake() {
        return false;
    }

    async takeFromLocalStorage() {
        return [];
    }
}

// The browser's keeping: the database, or localStorage where there is none
// (then `fallback` is true).
export async function openKeeping() {
    return (await DatabaseKeeping.open()) ?? new LocalKeeping();
}

// What a page being left could not wait to have committed, written where
// a leaving page can still write at once; null once kept after all.
export function keepOnLeaving(key, left) {
    try {
        if (left === null) {
            localStorage.removeItem(LeftPrefix + key);
        } else {
            localStorage.setItem(LeftPrefix + key, JSON.stringify(left));
        }
    } catch {
        // A browser that keeps nothing there loses only this moment's typing.
    }
}

// What pages left before their changes were committed: [key, left].
export function leftOnLeaving() {
    return localEntries(LeftPrefix).flatMap(([key, text]) => {
        try {
            return [[key.slice(LeftPrefix.length), JSON.parse(text)]];
        } catch {
            return [];
        }
    });
}
