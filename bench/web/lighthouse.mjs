// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Lighthouse's mobile scores for the built page, served on loopback, in
// Debian's Chromium, in the light scheme or the dark one; prints the four
// scores and every audit that holds one of them back.
//   node lighthouse.mjs <node_modules folder> <site folder> [light|dark]
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serveSite } from '../../web/serve.mjs';

const [nodeModules, site, scheme = 'light'] = process.argv.slice(2);
const modules = path.resolve(nodeModules);
const require = createRequire(path.join(modules, 'packages.js'));
const { default: lighthouse } = await import(pathToFileURL(require.resolve('lighthouse')));
const chromeLauncher = await import(pathToFileURL(require.resolve('chrome-launcher')));

const server = await serveSite(site);
const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        ...(scheme === 'dark' ? ['--force-dark-mode'] : [])],
});
const { lhr } = await lighthouse(`http://127.0.0.1:${server.address().port}/`, {
    port: chrome.port,
    output: 'json',
    logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
    formFactor: 'mobile',
});
for (const category of Object.values(lhr.categories)) {
    console.log(`${category.title.padEnd(16)} ${Math.round(category.score * 100)}`);
    for (const reference of category.auditRefs) {
        const audit = lhr.audits[reference.id];
        if (reference.weight > 0 && audit.score !== null && audit.score < 1) {
            console.log(`    held back by ${audit.id}: ${audit.title} (${audit.displayValue ?? audit.score})`);
        }
    }
}
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index']) {
    console.log(`${lhr.audits[id].title}: ${lhr.audits[id].displayValue}`);
}
await chrome.kill();
server.close();
