// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view's fields and the farm's diary, kept in the browser from one
// visit to the next, each under its own key; a kept diary the engine cannot
// read is set aside under another, never written over unread.
// Storage that is full, switched off or private (Safari's private mode)
// keeps nothing and says nothing: the page works as it would without it.
const Key = 'tallowick.luck-fields';
const DiaryKey = 'tallowick.diary';
// Far beyond anything a field takes; more is not what the page wrote.
const LongestText = 1000;

// The kept fields among `names`, as text; anything else is left out.
export function readKeptFields(names) {
    try {
        const kept = JSON.parse(localStorage.getItem(Key) ?? '{}');
        return new Map(names
            .filter((name) => typeof kept?.[name] === 'string' && kept[name].length <= LongestText)
            .map((name) => [name, kept[name]]));
    } catch {
        return new Map();
    }
}

export function keepFields(fields) {
    try {
        localStorage.setItem(Key, JSON.stringify(fields));
    } catch {
        // Not kept this time.
    }
}

// The diary as its CSV, or null; the engine reads it, and leaves out what
// it cannot.
export function readKeptDiary() {
    try {
        return localStorage.getItem(DiaryKey);
    } catch {
        return null;
    }
}

// Whether the browser kept it: a diary not kept is said, unlike a field.
export function keepDiary(csv) {
    try {
        localStorage.setItem(DiaryKey, csv);
        return true;
    } catch {
        return false;
    }
}

// A kept diary the engine could not read, copied under a key of its own
// named by the moment, before anything is kept over it; the key, or null
// when the browser would not keep the copy. A page opened twice before the
// player writes sets it aside once.
export function setAsideKeptDiary(csv, now = new Date()) {
    const prefix = `${DiaryKey}.unread-`;
    try {
        const already = Object.keys(localStorage)
            .find((key) => key.startsWith(prefix) && localStorage.getItem(key) === csv);
        const key = already ?? `${prefix}${now.toISOString()}`;
        localStorage.setItem(key, csv);
        return key;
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
