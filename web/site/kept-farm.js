// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The player's farms, kept in the browser from one visit to the next: their
// list, and each farm's fields and diary under keys of their own (the first
// farm's where a single farm's always were); a kept diary the engine cannot
// read, or a list the page cannot, is set aside under another key, never
// written over unread.
// Storage that is full, switched off or private (Safari's private mode)
// keeps nothing and says nothing: the page works as it would without it.
const Key = 'tallowick.luck-fields';
const DiaryKey = 'tallowick.diary';
const FarmsKey = 'tallowick.farms';
const FirstFarm = 1;

const fieldsKey = (farm) => (farm === FirstFarm ? Key : `${Key}.${farm}`);
const diaryKey = (farm) => (farm === FirstFarm ? DiaryKey : `${DiaryKey}.${farm}`);
// Far beyond anything a field takes; more is not what the page wrote.
const LongestText = 1000;

// The kept fields among `names`, as text; anything else is left out.
export function readKeptFields(names, farm = FirstFarm) {
    try {
        const kept = JSON.parse(localStorage.getItem(fieldsKey(farm)) ?? '{}');
        return new Map(names
            .filter((name) => typeof kept?.[name] === 'string' && kept[name].length <= LongestText)
            .map((name) => [name, kept[name]]));
    } catch {
        return new Map();
    }
}

export function keepFields(fields, farm = FirstFarm) {
    try {
        localStorage.setItem(fieldsKey(farm), JSON.stringify(fields));
    } catch {
        // Not kept this time.
    }
}

// The diary as its CSV, or null; the engine reads it, and leaves out what
// it cannot.
export function readKeptDiary(farm = FirstFarm) {
    try {
        return localStorage.getItem(diaryKey(farm));
    } catch {
        return null;
    }
}

// Whether the browser kept it: a diary not kept is said, unlike a field.
export function keepDiary(csv, farm = FirstFarm) {
    try {
        localStorage.setItem(diaryKey(farm), csv);
        return true;
    } catch {
        return false;
    }
}

// A kept diary the engine could not read, copied under a key of its own
// named by the moment, before anything is kept over it; the key, or null
// when the browser would not keep the copy. A page opened twice before the
// player writes sets it aside once.
export function setAsideKeptDiary(csv, farm = FirstFarm, now = new Date()) {
    return setAside(diaryKey(farm), csv, now);
}

// `text`, kept under `key`, copied under `key` and ".unread-" with the
// moment, once: a copy there already is reused. Its key, or null.
function setAside(key, text, now) {
    const prefix = `${key}.unread-`;
    try {
        const already = Object.keys(localStorage)
            .find((each) => each.startsWith(prefix) && localStorage.getItem(each) === text);
        const aside = already ?? `${prefix}${now.toISOString()}`;
        localStorage.setItem(aside, text);
        return aside;
    } catch {
        return null;
    }
}

export function readSetAsideDiary(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

// The list of farms as the engine gave it to keep, or null: none kept, or
// one the page cannot read, which is then set aside first and said by
// `notes`.
export function readKeptFarmList(notes, now = new Date()) {
    let text = null;
    try {
        text = localStorage.getItem(FarmsKey);
        return text === null ? null : JSON.parse(text);
    } catch {
        const key = text === null ? null : setAside(FarmsKey, text, now);
        if (key !== null) {
            forget(FarmsKey);
            notes.push(`Сохранённый список ферм не прочитан; он отложен в браузере под ключом ${key}.`);
        } else if (text !== null) {
            notes.push('Сохранённый список ферм не прочитан, и браузер не дал его отложить.');
        }
        return null;
    }
}

export function keepFarmList(list) {
    try {
        localStorage.setItem(FarmsKey, JSON.stringify(list));
    } catch {
        // Not kept this time.
    }
}

// The farms other than the first that something is kept under: `taken`,
// whose identities no new farm takes, and `kept`, those with fields or a
// diary still theirs (not only a copy set aside).
export function keptFarmIds() {
    try {
        const pattern = /^tallowick\.(?:luck-fields|diary)\.(\d+)(\.unread-.*)?$/;
        const found = Object.keys(localStorage).map((key) => pattern.exec(key)).filter(Boolean);
        const ids = (matches) => [...new Set(matches.map((match) => Number(match[1])))].sort((a, b) => a - b);
        return { taken: ids(found), kept: ids(found.filter((match) => match[2] === undefined)) };
    } catch {
        return { taken: [], kept: [] };
    }
}

// A removed farm's fields and diary; what was set aside of it stays.
export function forgetFarm(farm) {
    forget(fieldsKey(farm));
    forget(diaryKey(farm));
}

function forget(key) {
    try {
        localStorage.removeItem(key);
    } catch {
        // Nothing kept to forget.
    }
}
