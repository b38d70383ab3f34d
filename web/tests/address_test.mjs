// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's address writer against a browser that refuses writes: it
// tries a bounded number of times, and a refused push is written again as
// a push, never as a replace. The browser's history and clock are stand-ins
// here, so the timers run when the test says.
//   node address_test.mjs <site source folder>
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [siteSource] = process.argv.slice(2);

const timers = [];
globalThis.setTimeout = (callback) => {
    timers.push(callback);
    return timers.length;
};
globalThis.document = { addEventListener() {}, visibilityState: 'visible' };
// The page's events, sent when the test says.
const listeners = new Map();
globalThis.window = {
    addEventListener(type, listener) {
        listeners.set(type, [...(listeners.get(type) ?? []), listener]);
    },
};
const send = (type) => (listeners.get(type) ?? []).forEach((listener) => listener());

// A history that refuses the next `refusing` writes.
const history = {
    state: null,
    refusing: 0,
    attempts: [],
    written: [],
    write(kind, state, address) {
        this.attempts.push(kind);
        if (this.refusing > 0) {
            this.refusing -= 1;
            throw new Error('SecurityError: too many calls');
        }
        this.state = state;
        this.written.push([kind, address]);
    },
    replaceState(state, _title, address) {
        this.write('replace', state, address);
    },
    pushState(state, _title, address) {
        this.write('push', state, address);
    },
};
globalThis.history = history;

const { Address, MostTries } = await import(pathToFileURL(path.join(siteSource, 'address.js')));

function runTimers() {
    let rounds = 0;
    while (timers.length > 0) {
        timers.shift()();
        rounds += 1;
        assert.ok(rounds < 1000, 'the timers never stop');
    }
}

function reset(refusing) {
    history.refusing = refusing;
    history.attempts = [];
    history.written = [];
    timers.length = 0;
}

let state = 'view=main';
const address = new Address(() => state);

// A browser that refuses every write is tried a few times, then left alone.
reset(Infinity);
address.changed();
runTimers();
assert.equal(history.attempts.length, MostTries, `tried ${history.attempts.length} times`);
assert.deepEqual(history.written, []);

// The next change tries again, and is written once the browser takes it.
reset(2);
state = 'view=main&report-rate=41';
address.changed();
runTimers();
assert.deepEqual(history.written, [['replace', '#view=main&report-rate=41']]);

// A refused push is pushed again, with the state as it is by then.
reset(1);
state = 'view=authors';
address.push();
state = 'view=authors&report-rate=42';
address.changed();
runTimers();
assert.deepEqual(history.attempts, ['push', 'push']);
assert.deepEqual(history.written, [['push', '#view=authors&report-rate=42']]);
assert.equal(history.state.pushed, true);

// A push taken at once is written at once.
reset(0);
state = 'view=luck';
address.push();
assert.deepEqual(history.written, [['push', '#view=luck']]);

// Nothing is written from the moment the page starts to leave: a reload
// that takes a while to load is not raced by a write.
reset(0);
send('beforeunload');
state = 'view=luck&chance=0%2C5';
address.changed();
runTimers();
address.push();
assert.deepEqual(history.written, []);
// A leave that never came (a download) ends with the player's next key;
// what waited is written then, as the push it was.
send('keydown');
runTimers();
assert.deepEqual(history.written, [['push', '#view=luck&chance=0%2C5']]);
console.log('address: refused writes are bounded, a refused push stays a push, and a page leaving writes nothing');
