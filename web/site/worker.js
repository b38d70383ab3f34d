// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Runs the engines off the page's thread: a long luck computation never
// freezes the page. The first engine (the report) starts at once; the luck
// engine (the luck view, the diary, the farms and the pool) the first time
// the page asks it something. Messages are answered one after another, in
// the order they come, whichever engine answers them. If an engine cannot
// start, the page is told, not left waiting.
/* global TallowickEngine, TallowickLuckEngine */
function startEngine(script, name) {
    try {
        importScripts(script);
        const ready = self[name]({
            // Without this emscripten would only write to the console.
            onAbort: (reason) => postMessage({ engineLost: String(reason) }),
        });
        ready.catch((error) => postMessage({ engineLost: String(error) }));
        return ready;
    } catch (error) {
        postMessage({ engineLost: String(error) });
        const failed = Promise.reject(error);
        failed.catch(() => {});
        return failed;
    }
}

const first = startEngine('engine.js', 'TallowickEngine');
let luck = null;

async function engineFor(operation) {
    const engine = await first;
    if (operation in engine) {
        return engine;
    }
    luck ??= startEngine('luck-engine.js', 'TallowickLuckEngine');
    return luck;
}

async function answer({ id, operation, arguments: args }) {
    let result;
    try {
        const engine = await engineFor(operation);
        result = { value: engine[operation](...args) };
    } catch (error) {
        result = { failure: String(error) };
    }
    postMessage({ id, ...result });
}

let answered = Promise.resolve();
onmessage = ({ data }) => {
    answered = answered.then(() => answer(data));
};
