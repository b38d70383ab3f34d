// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Serves a built site on the loopback address only, with the types a
// browser needs (.wasm as application/wasm, or it will not stream).
//   node serve.mjs <site folder> [port]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// The page's own policy, sent as a header too: a worker keeps to the policy
// it is served with, not to the page's.
async function pagePolicy(site) {
    const page = await readFile(path.join(site, 'index.html'), 'utf8');
    return page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)?.[1];
}

export async function serveSite(root, port = 0) {
    const site = path.resolve(root);
    const policy = await pagePolicy(site);
    const server = createServer(async (request, response) => {
        const { pathname } = new URL(request.url, 'http://localhost');
        const file = path.join(site, decodeURIComponent(pathname).replace(/\/$/, '/index.html'));
        if (!file.startsWith(site + path.sep) || !['GET', 'HEAD'].includes(request.method)) {
            response.writeHead(['GET', 'HEAD'].includes(request.method) ? 403 : 405).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                'Content-Type': Types[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
                'X-Content-Type-Options': 'nosniff',
                ...(policy ? { 'Content-Security-Policy': policy } : {}),
            });
            response.end(body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found');
        }
    });
    return new Promise((resolve) => {
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [root, port = '8080'] = process.argv.slice(2);
    const server = await serveSite(root, Number(port));
    console.log(`Tallowick is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
