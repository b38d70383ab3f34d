// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// One way to drive the page in three engines: Chromium and Firefox through
// puppeteer-core (Firefox over WebDriver BiDi), WebKit through
// WebKitWebDriver's plain W3C WebDriver. A test sees only this interface:
// open a page in a fresh profile (and another tab beside it, on the same
// profile and storage), evaluate in it, find a control by its
// accessible name and role, click, type, press keys, and at the end the
// problems the page reported (page errors, console errors, policy
// violations, failed loads). Each engine shows its pages in the colour
// scheme asked for, light or dark, as a player's system setting would.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// In the page: the first visible element whose accessible name and role,
// as axe-core computes them, are those asked for.
function findInPage({ name, role, within }) {
    const root = within ? document.querySelector(within) : document;
    window.axe.setup(document);
    try {
        return [...root.querySelectorAll('*')].find((element) => {
            if (element.getClientRects().length === 0) {
                return false;
            }
            const node = window.axe.utils.getNodeFromTree(element);
            return node && window.axe.commons.text.accessibleTextVirtual(node) === name
                && (!role || window.axe.commons.aria.getRole(node) === role);
        }) ?? null;
    } finally {
        window.axe.teardown();
    }
}

// How long a condition may take before the test fails: far beyond what
// any takes on an idle machine, for a machine whose every core is busy
// (scripts/test-web --busy) loads an engine ten times slower.
const Patience = 60000;

// Polls `check()` until it answers something true, and answers that; past
// Patience, throws what `why()` says.
export async function waitUntil(check, why) {
    const deadline = Date.now() + Patience;
    for (;;) {
        const value = await check();
        if (value) {
            return value;
        }
        if (Date.now() > deadline) {
            throw new Error(await why());
        }
        await sleep(40);
    }
}

function describe(query) {
    return `${query.role ?? 'element'} "${query.name}"${query.within ? ` in ${query.within}` : ''}`;
}

class Page {
    constructor(origin, axeSource) {
        this.origin = origin;
        this.axeSource = axeSource;
        this.problems = [];
    }

    // Polls `fn` in the page until it returns something true.
    waitFor(fn, ...args) {
        return waitUntil(() => this.evaluate(fn, ...args).catch(() => undefined),
            async () => `timed out waiting for ${fn.toString().slice(0, 200)}; the page: ${await this.said()}`);
    }

    // What the page shows and says, which may tell why a test failed.
    async said() {
        const said = await this.evaluate(() => ({
            url: location.href,
            view: [...document.querySelectorAll('.view')].find((view) => !view.hidden)?.id,
            focus: document.activeElement?.id || document.activeElement?.textContent.slice(0, 40),
            errorBox: document.querySelector('dialog')?.open ? document.querySelector('#error-text').textContent : null,
            message: document.querySelector('#luck-message')?.textContent,
            standing: document.querySelector('#standing')?.textContent,
            // How far the luck side got: its fields made, its farms listed.
            luckFields: document.querySelectorAll('#luck-form input').length,
            farms: document.querySelectorAll('#farm-choice option').length,
            farmNote: document.querySelector('#farm-note')?.textContent,
            offlineCopy: navigator.serviceWorker?.controller?.state ?? null,
        })).catch((failure) => String(failure));
        return `${JSON.stringify(said)}; reported: ${JSON.stringify(this.problems)}`;
    }

    // Returns once the page is laid out at the new width (a window's frame
    // may take a few pixels), so what is found and clicked next is where
    // the test sees it.
    async setViewport(width, height) {
        await this.resizeViewport(width, height);
        await this.waitFor((wanted) => Math.abs(document.documentElement.clientWidth - wanted) < 20, width);
    }

    async withAxe() {
        if (!(await this.evaluate(() => 'axe' in window))) {
            await this.evaluateSource(this.axeSource);
        }
    }

    async find(query) {
        const deadline = Date.now() + Patience;
        for (;;) {
            await this.withAxe();
            const found = await this.elementFor(query);
            if (found) {
                return found;
            }
            if (Date.now() > deadline) {
                throw new Error(`no ${describe(query)} on the page: ${await this.said()}`);
            }
            await sleep(50);
        }
    }

    async has(query) {
        await this.withAxe();
        return this.evaluate((wanted) => findInPage(wanted) !== null, query)
            .catch(() => false);
    }

    async click(query) {
        await this.toFront();
        await this.clickElement(await this.find(query));
    }

    // The tab the player works in: a tab behind another paints nothing, and
    // a click waits for it to paint.
    async toFront() {}

    // Puts the caret in a field, empties it and types `text`.
    async typeInto(query, text) {
        await this.toFront();
        const field = await this.find(query);
        await this.clickElement(field);
        await this.evaluate(() => document.activeElement.select?.());
        await this.press('Backspace');
        await this.type(text);
    }

    async url() {
        return this.evaluate(() => location.href);
    }
}

// --- puppeteer-core: Chromium over CDP, Firefox over WebDriver BiDi

class PuppeteerPage extends Page {
    constructor(origin, axeSource, page) {
        super(origin, axeSource);
        this.page = page;
        page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') {
                this.problems.push(`console: ${message.text()}`);
            }
        });
        page.on('requestfailed', (request) => {
            this.problems.push(`failed request: ${request.url()} ${request.failure()?.errorText ?? ''}`);
        });
        page.on('request', (request) => {
            const url = new URL(request.url());
            if (!['data:', 'blob:'].includes(url.protocol) && url.origin !== origin) {
                this.problems.push(`request to another origin: ${request.url()}`);
            }
        });
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(`${findInPage}\n(${fn})(...${JSON.stringify(args)})`);
    }

    async toFront() {
        if (this.engine.front !== this) {
            await this.page.bringToFront();
            this.engine.front = this;
        }
    }

    evaluateSource(source) {
        return this.page.evaluate(source);
    }

    async elementFor(query) {
        const handle = await this.page.evaluateHandle(`${findInPage}\nfindInPage(${JSON.stringify(query)})`);
        const element = handle.asElement();
        if (!element) {
            await handle.dispose();
        }
        return element;
    }

    // Clicked where the element is, as a player clicks it. A line shown a
    // moment before (a message, a farm's note) moves what is under it, and
    // a click aimed before lands on its neighbour: such a click is kept
    // from the page (as a player's would be, had they looked again) and
    // the element is aimed at anew.
    async clickElement(element) {
        const deadline = Date.now() + 10000;
        for (;;) {
            const point = await element.evaluate((target) => new Promise((resolve) => {
                target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                requestAnimationFrame(() => {
                    const box = target.getBoundingClientRect();
                    const aimed = { x: box.left + box.width / 2, y: box.top + box.height / 2 };
                    const ours = (node) => node instanceof Node && (target.contains(node)
                        || [...(target.labels ?? [])].some((label) => label.contains(node)));
                    const guard = (event) => {
                        if (!ours(event.target)) {
                            window.missedClick = true;
                            event.preventDefault();
                            event.stopImmediatePropagation();
                        }
                    };
                    window.missedClick = false;
                    window.clickGuard?.();
                    for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']) {
                        window.addEventListener(type, guard, { capture: true });
                    }
                    window.clickGuard = () => {
                        for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']) {
                            window.removeEventListener(type, guard, { capture: true });
                        }
                        window.clickGuard = null;
                    };
                    resolve(aimed);
                });
            }));
            await this.page.mouse.click(point.x, point.y);
            // A click that reloads the page landed: the page it hit is gone.
            const missed = await this.page.evaluate(() => {
                window.clickGuard?.();
                return window.missedClick;
            }).catch(() => false);
            if (!missed) {
                return;
            }
            if (Date.now() > deadline) {
                throw new Error('every click aimed at the element landed on another');
            }
        }
    }

    async type(text) {
        await this.page.keyboard.type(text);
    }

    async press(key, { modifiers = [] } = {}) {
        await this.toFront();
        for (const modifier of modifiers) {
            await this.page.keyboard.down(modifier);
        }
        await this.page.keyboard.press(key === 'Space' ? ' ' : key);
        for (const modifier of modifiers.reverse()) {
            await this.page.keyboard.up(modifier);
        }
    }

    async goto(address) {
        await this.page.goto(this.origin + address);
    }

    async reload() {
        await this.page.reload();
    }

    async resizeViewport(width, height) {
        await this.page.setViewport({ width, height });
    }

    // Another tab of the same profile, its storage the same.
    async openBeside({ address = '/', width = 800, height = 900 } = {}) {
        const other = new PuppeteerPage(this.origin, this.axeSource, await this.page.browserContext().newPage());
        other.engine = this.engine;
        other.beside = this;
        await this.engine.prepare(other, this.language);
        return this.engine.opened(other, { address, width, height });
    }

    async close() {
        this.engine.openPages.delete(this);
        if (this.beside) {
            await this.page.close();
        } else {
            await this.page.browserContext().close();
        }
        return this.problems;
    }
}

const ChromiumArguments = [
    '--no-sandbox', '--disable-dev-shm-usage', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// What every engine does with the pages it opens.
class Engine {
    constructor() {
        this.openPages = new Set();
    }

    async opened(page, { address, width, height }) {
        this.openPages.add(page);
        await page.resizeViewport(width, height);
        await page.goto(address);
        return page;
    }

    // Pages a failed test left open (WebKitWebDriver keeps one session).
    async closePages() {
        await Promise.all([...this.openPages].map((page) => page.close().catch(() => {})));
    }
}

class PuppeteerEngine extends Engine {
    constructor(puppeteer, name, axeSource, scheme) {
        super();
        this.puppeteer = puppeteer;
        this.name = name;
        this.axeSource = axeSource;
        this.scheme = scheme;
        this.browsers = new Map();
    }

    async browser(language) {
        if (!this.browsers.has(language)) {
            this.browsers.set(language, this.name === 'firefox'
                ? this.puppeteer.launch({
                    browser: 'firefox',
                    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
                    headless: true,
                    extraPrefsFirefox: {
                        'intl.accept_languages': language,
                        'intl.locale.requested': language,
                        // 0 dark, 1 light: what a page's prefers-color-scheme sees.
                        'layout.css.prefers-color-scheme.content-override': this.scheme === 'dark' ? 0 : 1,
                    },
                })
                : this.puppeteer.launch({
                    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
                    headless: true,
                    args: [...ChromiumArguments, `--accept-lang=${language}`],
                }));
        }
        return this.browsers.get(language);
    }

    async open(origin, { language = 'ru-RU', address = '/', width = 800, height = 900 } = {}) {
        const browserLanguage = language === 'C' ? 'en-US' : language;
        const context = await (await this.browser(browserLanguage)).createBrowserContext();
        const page = new PuppeteerPage(origin, this.axeSource, await context.newPage());
        page.engine = this;
        page.language = language;
        await this.prepare(page, language);
        return this.opened(page, { address, width, height });
    }

    // What every page of this engine has before its first document.
    async prepare(page, language) {
        if (this.name === 'chromium') {
            // Firefox takes it from its preferences, set at launch.
            await page.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: this.scheme }]);
        }
        await page.page.evaluateOnNewDocument((brokenLanguage) => {
            document.addEventListener('securitypolicyviolation', (event) => {
                console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
            });
            // As WebKit under LANG=C reports its language.
            if (brokenLanguage) {
                Object.defineProperty(Navigator.prototype, 'language', { get: () => 'C' });
            }
        }, language === 'C');
    }

    async close() {
        await Promise.all([...this.browsers.values()].map(async (browser) => (await browser).close()));
    }
}

// --- WebKitWebDriver: W3C WebDriver over HTTP

const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';
const ProblemsMark = 'all problems so far are reported';
const Keys = {
    Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', ArrowUp: '\uE013', ArrowDown: '\uE015',
    Space: ' ', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C',
};

class WebDriverPage extends Page {
    constructor(origin, axeSource, engine, session, handle = null) {
        super(origin, axeSource);
        this.engine = engine;
        this.session = session;
        // The window of the session this page is; commands go to the
        // session's current window, so each page makes its own current.
        this.handle = handle;
    }

    // One command at a time to a session, each with its window made
    // current first: commands of two tabs sent at once go one after the
    // other, each to its own tab.
    command(method, what, body) {
        const session = `/session/${this.session}`;
        const send = async () => {
            if (this.handle !== null && this.engine.currentWindow.get(this.session) !== this.handle) {
                await this.engine.command('POST', `${session}/window`, { handle: this.handle });
                this.engine.currentWindow.set(this.session, this.handle);
            }
            return this.engine.command(method, `${session}${what}`, body);
        };
        const sent = (this.engine.sending.get(this.session) ?? Promise.resolve()).then(send, send);
        this.engine.sending.set(this.session, sent.catch(() => {}));
        return sent;
    }

    // Another tab of the same session, its storage the same; what it
    // reports goes with this page's problems.
    async openBeside({ address = '/', width = 800, height = 900 } = {}) {
        if (this.handle === null) {
            this.handle = await this.engine.command('GET', `/session/${this.session}/window`);
            this.engine.currentWindow.set(this.session, this.handle);
        }
        const { handle } = await this.command('POST', '/window/new', { type: 'tab' });
        const other = new WebDriverPage(this.origin, this.axeSource, this.engine, this.session, handle);
        other.beside = this;
        return this.engine.opened(other, { address, width, height });
    }

    async evaluate(fn, ...args) {
        const script = `const done = arguments[arguments.length - 1];
            ${findInPage};
            Promise.resolve().then(() => (${fn})(...${JSON.stringify(args)}))
                .then((value) => done({ value: value === undefined ? null : value }),
                      (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await this.command('POST', '/execute/async', { script, args: [] });
        if (result.error) {
            throw new Error(result.error);
        }
        return result.value;
    }

    async evaluateSource(source) {
        await this.command('POST', '/execute/sync', { script: `${source}; return null;`, args: [] });
    }

    async elementFor(query) {
        const found = await this.command('POST', '/execute/sync', {
            script: `${findInPage}; return findInPage(arguments[0]);`, args: [query],
        });
        return found && found[ElementKey] ? found[ElementKey] : null;
    }

    // WebKitGTK under Xvfb has, rarely, let a click go without it reaching
    // the element it aimed at, with nothing moving on the page. A click the
    // element did not get is said and sent again; one it got is never
    // repeated. A click that loads a new document counts as got.
    async clickElement(element) {
        const target = { [ElementKey]: element };
        await this.command('POST', '/execute/sync', {
            script: `window.tallowickClickGot = false;
                arguments[0].addEventListener('click', () => { window.tallowickClickGot = true; }, { once: true, capture: true });
                return null;`,
            args: [target],
        });
        for (let attempt = 1; ; attempt += 1) {
            await this.command('POST', `/element/${element}/click`, {});
            const got = await this.evaluate(() => window.tallowickClickGot !== false).catch(() => true);
            if (got || attempt === 2) {
                return;
            }
            console.log(`note: the click did not reach its element; the page: ${await this.said()}`);
        }
    }

    async keys(actions) {
        await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
        await this.command('DELETE', '/actions');
    }

    async type(text) {
        await this.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
    }

    async press(key, { modifiers = [] } = {}) {
        const value = Keys[key] ?? key;
        const held = modifiers.map((modifier) => Keys[modifier]);
        await this.keys([
            ...held.map((modifierKey) => ({ type: 'keyDown', value: modifierKey })),
            { type: 'keyDown', value }, { type: 'keyUp', value },
            ...held.reverse().map((modifierKey) => ({ type: 'keyUp', value: modifierKey })),
        ]);
    }

    async goto(address) {
        await this.command('POST', '/url', { url: this.origin + address });
    }

    async reload() {
        await this.command('POST', '/refresh', {});
    }

    async resizeViewport(width, height) {
        await this.command('POST', '/window/rect', { width, height });
    }

    async close() {
        this.engine.openPages.delete(this);
        if (this.beside) {
            await this.command('DELETE', '/window').catch(() => {});
            this.engine.currentWindow.delete(this.session);
            return this.problems;
        }
        // The problems go out in order: once a mark sent after them is back,
        // they are all in.
        await this.engine.problemsReported(this).catch(() => {});
        await this.engine.command('DELETE', `/session/${this.session}`).catch(() => {});
        this.engine.currentWindow.delete(this.session);
        // What its browser says as it closes is no page's.
        this.engine.browserClosed(this.browser);
        return this.problems;
    }
}

async function freePort() {
    const server = createServer();
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const { port } = server.address();
    server.close();
    return port;
}

class WebKitEngine extends Engine {
    constructor(axeSource, scheme) {
        super();
        this.name = 'webkit';
        this.axeSource = axeSource;
        this.scheme = scheme;
        // The problems of each open session's page, by its browser's
        // process; lines of a browser whose page is not known yet, kept
        // for it; and the browsers closed, whose last lines are no page's.
        this.problemsOf = new Map();
        this.unclaimed = new Map();
        this.closedBrowsers = new Set();
        // Each session's current window, where its commands go, and its
        // last command sent.
        this.currentWindow = new Map();
        this.sending = new Map();
        // Who waits for each mark sent through the page's problem channel.
        this.marksBack = new Map();
        this.marksSent = 0;
    }

    // Sends a mark down the channel the page's problems take, and waits
    // until it comes out the other end; says which browser it came from.
    async problemsReported(page) {
        this.marksSent += 1;
        const mark = `${ProblemsMark} ${this.marksSent}`;
        const back = new Promise((resolve) => {
            this.marksBack.set(mark, resolve);
        });
        try {
            await page.evaluate((text) => window.webkit.messageHandlers.tallowickProblem.postMessage(text), mark);
        } catch (failure) {
            this.marksBack.delete(mark);
            throw failure;
        }
        return back;
    }

    // A session's page learns its browser, and takes what that browser
    // said before.
    async claimBrowser(page) {
        page.browser = await this.problemsReported(page);
        page.problems.push(...(this.unclaimed.get(page.browser) ?? []));
        this.unclaimed.delete(page.browser);
        this.problemsOf.set(page.browser, page.problems);
    }

    browserClosed(browser) {
        if (browser !== undefined) {
            this.problemsOf.delete(browser);
            this.unclaimed.delete(browser);
            this.closedBrowsers.add(browser);
        }
    }

    problemSaid(browser, text) {
        const mark = this.marksBack.get(text);
        if (mark) {
            this.marksBack.delete(text);
            mark(browser);
        } else if (this.problemsOf.has(browser)) {
            this.problemsOf.get(browser).push(text);
        } else if (!this.closedBrowsers.has(browser)) {
            if (!this.unclaimed.has(browser)) {
                this.unclaimed.set(browser, []);
            }
            this.unclaimed.get(browser).push(text);
        }
    }

    // The driver's port is found free a moment before the driver takes it;
    // a suite beside this one may take it first. A driver that could not
    // listen ends, and another port is tried.
    async start() {
        const deadline = Date.now() + 60000;
        for (;;) {
            this.port = await freePort();
            const driver = this.spawnDriver();
            const ended = once(driver, 'exit').then(() => 'ended');
            for (;;) {
                const answer = await Promise.race([
                    this.command('GET', '/status').then((status) => (status?.ready ? 'ready' : 'not yet'), () => 'not yet'),
                    ended,
                ]);
                if (answer === 'ready') {
                    return;
                }
                if (answer === 'ended' || Date.now() > deadline) {
                    break;
                }
                await sleep(100);
            }
            driver.kill();
            if (Date.now() > deadline) {
                throw new Error(`WebKitWebDriver did not answer on port ${this.port}`);
            }
        }
    }

    spawnDriver() {
        this.driver = spawn(process.env.WEBKIT_WEBDRIVER ?? 'WebKitWebDriver', [`--port=${this.port}`],
            { stdio: ['ignore', 'pipe', 'pipe'] });
        let pending = '';
        const read = (chunk) => {
            pending += chunk;
            const lines = pending.split('\n');
            pending = lines.pop();
            for (const line of lines) {
                const said = /^PROBLEM (\d+) (.*)$/s.exec(line);
                if (said) {
                    this.problemSaid(said[1], said[2]);
                }
            }
        };
        this.driver.stdout.setEncoding('utf8').on('data', read);
        this.driver.stderr.setEncoding('utf8').on('data', read);
        return this.driver;
    }

    async command(method, what, body) {
        const response = await fetch(`http://127.0.0.1:${this.port}${what}`, {
            method,
            headers: body ? { 'Content-Type': 'application/json' } : {},
            body: body ? JSON.stringify(body) : undefined,
        });
        const { value } = await response.json();
        if (!response.ok) {
            throw new Error(`WebDriver ${method} ${what}: ${value?.error} ${value?.message ?? ''}`);
        }
        return value;
    }

    async open(origin, { language = 'ru-RU', address = '/', width = 800, height = 900 } = {}) {
        const { sessionId } = await this.command('POST', '/session', {
            capabilities: {
                alwaysMatch: {
                    'webkitgtk:browserOptions': {
                        binary: path.join(here, 'webkit_browser.py'),
                        args: [`--language=${language}`, `--scheme=${this.scheme}`],
                    },
                },
            },
        });
        const page = new WebDriverPage(origin, this.axeSource, this, sessionId);
        await this.opened(page, { address, width, height });
        await this.claimBrowser(page);
        return page;
    }

    async close() {
        this.driver.kill();
    }
}

export async function startEngine(name, { puppeteer, axeSource, scheme = 'light' }) {
    if (name === 'webkit') {
        const engine = new WebKitEngine(axeSource, scheme);
        await engine.start();
        return engine;
    }
    return new PuppeteerEngine(puppeteer, name, axeSource, scheme);
}
