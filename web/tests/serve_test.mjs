// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The test server answers every bad request with its 4xx and goes on
// serving; it sends the site's headers, the policy among them.
//   node serve_test.mjs <site folder>
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from '../serve.mjs';

const [site] = process.argv.slice(2);
const server = await serveSite(site);
const { port } = server.address();

// Raw requests: fetch would tidy a malformed path before sending it.
function ask(method, path, atPort = port) {
    return new Promise((resolve, reject) => {
        const asking = request({ host: '127.0.0.1', port: atPort, method, path }, (response) => {
            response.resume();
            response.on('end', () => resolve(response));
        });
        asking.on('error', reject);
        asking.end();
    });
}

function askRaw(text) {
    return new Promise((resolve) => {
        const socket = connect(port, '127.0.0.1', () => socket.end(text));
        let answer = '';
        socket.setEncoding('utf8').on('data', (chunk) => { answer += chunk; });
        socket.on('close', () => resolve(answer));
    });
}

const cases = [
    ['GET', '/%E0%A4%A', 400],
    ['GET', '/%00', 400],
    ['GET', '/..%2f..%2fetc%2fpasswd', 400],
    ['GET', '/../../etc/passwd', 404],
    ['GET', '/%2e%2e/%2e%2e/etc/passwd', 404],
    ['GET', '/no-such-file.js', 404],
    ['POST', '/', 405],
    ['GET', '/', 200],
];
for (const [method, path, status] of cases) {
    assert.equal((await ask(method, path)).statusCode, status, `${method} ${path}`);
}
assert.match(await askRaw('NOT HTTP AT ALL\r\n\r\n'), /^HTTP\/1\.1 400/);
const page = await ask('GET', '/');
assert.match(page.headers['content-security-policy'], /default-src 'self'/);
assert.doesNotMatch(page.headers['content-security-policy'], /manifest-src/);
assert.equal(page.headers['x-content-type-options'], 'nosniff');
// A client gone before its answer (a reset, a timeout): nothing is written
// to its socket, which is let go.
let destroyed = false;
server.emit('clientError', new Error('reset'), {
    writable: false,
    end: () => assert.fail('an answer written to a socket that cannot take it'),
    destroy: () => {
        destroyed = true;
    },
});
assert.ok(destroyed);
assert.equal((await ask('GET', '/')).statusCode, 200);
server.close();

// A _headers file indented with tabs reads as one indented with spaces.
const tabbed = mkdtempSync(path.join(os.tmpdir(), 'tallowick-tabbed-'));
try {
    writeFileSync(path.join(tabbed, 'index.html'), '<!doctype html><title>t</title>');
    writeFileSync(path.join(tabbed, '_headers'), '/*\n\tX-Content-Type-Options: nosniff\n\tReferrer-Policy: no-referrer\n');
    const tabbedServer = await serveSite(tabbed);
    const answer = await ask('GET', '/', tabbedServer.address().port);
    tabbedServer.close();
    assert.equal(answer.headers['x-content-type-options'], 'nosniff');
    assert.equal(answer.headers['referrer-policy'], 'no-referrer');
} finally {
    rmSync(tabbed, { recursive: true, force: true });
}
console.log(`${cases.length + 1} requests answered, the server still up after each`);
