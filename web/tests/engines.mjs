// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Both of the page's engines in Node, as one: each call goes to the engine
// that has it, as the page's worker sends it.
//   const engine = await loadEngines('build/wasm/web/engine.js');
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

async function loadEngine(folder, name) {
    const start = require(path.join(folder, `${name}.js`));
    return start({ wasmBinary: readFileSync(path.join(folder, `${name}.wasm`)) });
}

export async function loadEngines(firstEnginePath) {
    const folder = path.dirname(path.resolve(firstEnginePath));
    const first = await loadEngine(folder, 'engine');
    const luck = await loadEngine(folder, 'luck-engine');
    return new Proxy({}, { get: (_, name) => (name in first ? first[name] : luck[name]) });
}
