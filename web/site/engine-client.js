// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The engine runs in a worker; each call here is answered in the order
// made. Fields go to it as typed text, never as JavaScript numbers. When
// the engine cannot start (a file cut off, a browser that cannot compile
// it), every call waiting and every later one fails with EngineLost, and
// the page is told once.
export class EngineLost extends Error {}

const worker = new Worker(new URL('worker.js', import.meta.url));
const waiting = new Map();
let lastId = 0;
let lost = null;
const lostListeners = [];

function loseEngine(reason) {
    if (lost) {
        return;
    }
    lost = new EngineLost(reason);
    for (const { reject } of waiting.values()) {
        reject(lost);
    }
    waiting.clear();
    worker.terminate();
    for (const listener of lostListeners) {
        listener(lost);
    }
}

export function onEngineLost(listener) {
    lostListeners.push(listener);
    if (lost) {
        listener(lost);
    }
}

worker.addEventListener('message', ({ data }) => {
    if ('engineLost' in data) {
        loseEngine(data.engineLost);
        return;
    }
    const call = waiting.get(data.id);
    waiting.delete(data.id);
    if ('failure' in data) {
        call?.reject(new Error(data.failure));
    } else {
        call?.resolve(data.value);
    }
});
// The worker's own script would not load or run.
worker.addEventListener('error', (event) => {
    event.preventDefault();
    loseEngine(event.message || 'worker.js');
});

export function callEngine(operation, ...args) {
    if (lost) {
        return Promise.reject(lost);
    }
    return new Promise((resolve, reject) => {
        lastId += 1;
        waiting.set(lastId, { resolve, reject });
        worker.postMessage({ id: lastId, operation, arguments: args });
    });
}

// The decimal separator of the browser's language; "." for a language that
// is no valid tag (WebKit started under LANG=C says "C").
function separatorOf(language) {
    try {
        return new Intl.NumberFormat(language).formatToParts(1.5)
            .find((part) => part.type === 'decimal')?.value ?? '.';
    } catch {
        return '.';
    }
}
export const decimalSeparator = separatorOf(navigator.language);
