// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view's fields and the farm's diary, kept in the browser from one
// visit to the next.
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
