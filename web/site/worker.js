// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Runs the engine off the page's thread: a long luck computation never
// freezes the page. Messages are answered in the order they come. If the
// engine cannot start, the page is told, not left waiting.
/* global TallowickEngine */
let ready;
try {
    importScripts('engine.js');
    ready = TallowickEngine({
        // Without this emscripten would only write to the console.
        onAbort: (reason) => postMessage({ engineLost: String(reason) }),
    });
    ready.catch((error) => postMessage({ engineLost: String(error) }));
} catch (error) {
    ready = Promise.reject(error);
    ready.catch(() => {});
    postMessage({ engineLost: String(error) });
}

onmessage = async ({ data }) => {
    let result;
    try {
        const engine = await ready;
        result = { value: engine[data.operation](...data.arguments) };
    } catch (error) {
        result = { failure: String(error) };
    }
    postMessage({ id: data.id, ...result });
};
