// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the first visit loads: every file of the site (the service worker
// keeps them all), compressed with gzip -9 and with brotli, against the
// page's goal.
//   node site_size.mjs <site folder>
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const GoalKilobytes = 250;

export function printSizes(site) {
    let gzip = 0;
    let brotli = 0;
    let raw = 0;
    console.log('file                      bytes    gzip -9    brotli');
    const files = readdirSync(site, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile() && entry.name !== '_headers')
        .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)))
        .sort();
    for (const name of files) {
        const body = readFileSync(path.join(site, name));
        const zipped = zlib.gzipSync(body, { level: 9 }).length;
        const brotlied = zlib.brotliCompressSync(body, {
            params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
        }).length;
        console.log(`${name.slice(-22).padEnd(22)} ${String(body.length).padStart(8)} ${String(zipped).padStart(10)} ${String(brotlied).padStart(9)}`);
        raw += body.length;
        gzip += zipped;
        brotli += brotlied;
    }
    console.log(`${'all'.padEnd(22)} ${String(raw).padStart(8)} ${String(gzip).padStart(10)} ${String(brotli).padStart(9)}`);
    console.log(`compressed: ${(gzip / 1024).toFixed(0)} KB with gzip, ${(brotli / 1024).toFixed(0)} KB with brotli; `
        + `goal at most ${GoalKilobytes} KB`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    printSizes(process.argv[2]);
}
