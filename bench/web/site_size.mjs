// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the first visit loads: every file of the site but those the service
// worker keeps only once they are used (its LATER_FILES: the luck engine),
// compressed with gzip -9 and with brotli, against the page's goal; then
// those, as the first use of the luck view loads them.
//   node site_size.mjs <site folder>
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const GoalKilobytes = 250;

// The files the service worker keeps only once used, by their paths in the site.
function laterFiles(site) {
    const worker = readFileSync(path.join(site, 'sw.js'), 'utf8');
    const list = worker.match(/const LATER_FILES = \[([^\]]*)\]/)?.[1] ?? '';
    return new Set([...list.matchAll(/'\.\/([^']+)'/g)].map(([, file]) => file));
}

function printPart(site, title, files) {
    let gzip = 0;
    let brotli = 0;
    let raw = 0;
    console.log(`${title.padEnd(22)}    bytes    gzip -9    brotli`);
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
    return { gzip, brotli };
}

const kilobytes = (bytes) => (bytes / 1024).toFixed(0);

export function printSizes(site) {
    const later = laterFiles(site);
    const files = readdirSync(site, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile() && entry.name !== '_headers')
        .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)))
        .sort();
    const first = printPart(site, 'the first visit', files.filter((name) => !later.has(name)));
    const onUse = printPart(site, 'on the luck view', files.filter((name) => later.has(name)));
    console.log(`the first visit: ${kilobytes(first.gzip)} KB with gzip, ${kilobytes(first.brotli)} KB with brotli; `
        + `goal at most ${GoalKilobytes} KB`);
    console.log(`loaded when the luck view, the diary or the farms are first used: ${kilobytes(onUse.gzip)} KB `
        + `with gzip, ${kilobytes(onUse.brotli)} KB with brotli`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    printSizes(process.argv[2]);
}
