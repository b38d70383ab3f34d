// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Serves a built site on the loopback address only, with the types a
// browser needs (.wasm as application/wasm, or it will not stream) and the
// headers of the site's _headers file. A request it cannot serve gets its
// 4xx and the server goes on.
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

// The headers that _headers gives every path ("/*"), as a host would send them.
async function siteHeaders(site) {
    const headers = {};
    let forAll = false;
    for (const line of (await readFile(path.join(site, '_headers'), 'utf8')).split('\n')) {
        if (!/^[ \t]/.test(line)) {
            forAll = line.trim() === '/*';
        } else if (forAll && line.includes(':')) {
            const at = line.indexOf(':');
            headers[line.slice(0, at).trim()] = line.slice(at + 1).trim();
        }
    }
    return headers;
}

// The file a path names inside the site, or null for one outside it or
// not a path at all (say "/%E0%A4%A").
function fileOf(site, pathname) {
    let decoded;
    try {
        decoded = decodeURIComponent(pathname);
    } catch {
        return null;
    }
    const file = path.join(site, decoded.replace(/\/$/, '/index.html'));
    return file.startsWith(site + path.sep) && !decoded.includes('\0') ? file : null;
}

// options.root(): the folder served now (a test swaps it for a new build);
// options.cacheControl: what a host says of caching;
// options.intercept(request, response): true when it has answered itself.
export async function serveSite(root, port = 0, options = {}) {
    const rootNow = options.root ?? (() => root);
    const server = createServer(async (request, response) => {
        try {
            if (options.intercept?.(request, response)) {
                return;
            }
            const site = path.resolve(rootNow());
            if (!['GET', 'HEAD'].includes(request.method)) {
                response.writeHead(405, { Allow: 'GET, HEAD' }).end();
                return;
            }
            const { pathname } = new URL(request.url, 'http://localhost');
            const file = fileOf(site, pathname);
            if (file === null) {
                response.writeHead(400, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Bad request');
                return;
            }
            let body;
            try {
                body = await readFile(file);
            } catch {
                response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found');
                return;
            }
            response.writeHead(200, {
                ...(await siteHeaders(site)),
                'Content-Type': Types[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': options.cacheControl ?? 'no-cache',
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch (failure) {
            // Whatever went wrong, this request fails and the server goes on.
            if (!response.headersSent) {
                response.writeHead(500).end();
            } else {
                response.destroy(failure);
            }
        }
    });
    // A client that sends no HTTP at all.
    server.on('clientError', (error, socket) => {
        // It may have gone already (a reset, a timeout): then there is no one to answer.
        if (socket.writable) {
            socket.end('HTTP/1.1 400 Bad Request\r\n\r\n');
        } else {
            socket.destroy();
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
