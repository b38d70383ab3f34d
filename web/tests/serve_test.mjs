// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The test server answers every bad request with its 4xx and goes on
// serving; it sends the site's headers, the policy among them.
//   node serve_test.mjs <site folder>
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { connect } from 'node:net';
import { serveSite } from '../serve.mjs';

const [site] = process.argv.slice(2);
const server = await serveSite(site);
const { port } = server.address();

// Raw requests: fetch would tidy a malformed path before sending it.
function ask(method, path) {
    return new Promise((resolve, reject) => {
        const asking = request({ host: '127.0.0.1', port, method, path }, (response) => {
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
server.close();
console.log(`${cases.length + 1} requests answered, the server still up after each`);
