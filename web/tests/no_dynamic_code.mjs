// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// No script of the site makes code from text: the page's policy forbids
// eval and new Function, and a worker keeps to the policy it is served with.
//   node no_dynamic_code.mjs <site folder>
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const [site] = process.argv.slice(2);
const DynamicCode = /\beval\s*\(|\bnew\s+Function\s*\(|\bFunction\s*\(\s*['"`]/;
const scripts = readdirSync(site, { recursive: true }).filter((name) => name.endsWith('.js'));
const offending = scripts.filter((name) => DynamicCode.test(readFileSync(path.join(site, name), 'utf8')));
if (scripts.length === 0 || offending.length > 0) {
    console.error(scripts.length === 0 ? `no scripts in ${site}` : `code made from text in: ${offending.join(', ')}`);
    process.exit(1);
}
console.log(`${scripts.length} scripts, none makes code from text`);
