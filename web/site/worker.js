// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Runs the engine off the page's thread: a long luck computation never
// freezes the page. Messages are answered in the order they come.
/* global TallowickEngine */
importScripts('engine.js');

const ready = TallowickEngine();

onmessage = async ({ data }) => {
    const engine = await ready;
    let result;
    try {
        result = { value: engine[data.operation](...data.arguments) };
    } catch (error) {
        result = { failure: String(error) };
    }
    postMessage({ id: data.id, ...result });
};
