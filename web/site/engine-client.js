// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The engine runs in a worker; each call here is answered in the order
// made. Fields go to it as typed text, never as JavaScript numbers.
const worker = new Worker('worker.js');
const waiting = new Map();
let lastId = 0;

worker.addEventListener('message', ({ data }) => {
    const { resolve, reject } = waiting.get(data.id);
    waiting.delete(data.id);
    if ('failure' in data) {
        reject(new Error(data.failure));
    } else {
        resolve(data.value);
    }
});

export function callEngine(operation, ...args) {
    return new Promise((resolve, reject) => {
        lastId += 1;
        waiting.set(lastId, { resolve, reject });
        worker.postMessage({ id: lastId, operation, arguments: args });
    });
}

// The decimal separator of the browser's language.
export const decimalSeparator =
    new Intl.NumberFormat(navigator.language).formatToParts(1.5)
        .find((part) => part.type === 'decimal')?.value ?? '.';
