// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page: the main view with the report, the Authors view and the luck
// view. The address's fragment carries the view and every field, so a link
// shows a friend the same table; the fragment never reaches a server.
import { callEngine, decimalSeparator } from './engine-client.js';
import { LuckView } from './luck-view.js';

const views = {
    main: document.getElementById('main-view'),
    authors: document.getElementById('authors-view'),
    luck: document.getElementById('luck-view'),
};
const report = document.getElementById('report');
const rate = document.getElementById('rate');
const errorBox = document.getElementById('error-box');
let currentView = 'main';

const luck = new LuckView(views.luck, () => writeAddress());

// --- The address

function writeAddress(push = false) {
    // The luck fields only once the luck view has been filled.
    const luckFields = luck.filledOnce ? luck.fieldTexts() : {};
    const state = new URLSearchParams({ view: currentView, 'report-rate': rate.value, ...luckFields });
    const address = `#${state}`;
    // Our own entries are marked: Back and Forward among them change only
    // the view, while a link opened in this tab brings its fields too.
    if (push) {
        history.pushState({ ours: true, pushed: true }, '', address);
    } else {
        history.replaceState({ ...history.state, ours: true }, '', address);
    }
}

// The view an address names; anything else, say "__proto__", is the main view.
function viewNamed(name) {
    return Object.hasOwn(views, name) ? name : 'main';
}

function readAddress() {
    const state = new URLSearchParams(location.hash.slice(1));
    if (state.has('report-rate')) {
        rate.value = state.get('report-rate');
    }
    luck.setFieldTexts(state);
    return viewNamed(state.get('view'));
}

function showView(name, { push = false } = {}) {
    const leaving = currentView;
    currentView = name;
    for (const [viewName, view] of Object.entries(views)) {
        view.hidden = viewName !== name;
    }
    writeAddress(push);
    if (name === 'luck') {
        luck.update();
    }
    if (leaving !== name) {
        // A screen reader hears where it is now.
        views[name].querySelector('h1, h2').focus();
    }
}

// --- The main view

function appendReport(lines) {
    if (lines.length === 0) {
        return;
    }
    const text = (report.value === '' ? '' : '\n') + lines.join('\n');
    report.value += text;
    report.setSelectionRange(report.value.length, report.value.length);
    report.scrollTop = report.scrollHeight;
}

function showError(text) {
    const returnFocus = document.activeElement;
    document.getElementById('error-text').textContent = text;
    errorBox.addEventListener('close', () => returnFocus?.focus(), { once: true });
    errorBox.showModal();
    document.getElementById('error-ok').focus();
}

async function generate() {
    const { lines, error } = await callEngine('report', rate.value, decimalSeparator);
    appendReport(lines);
    if (error) {
        showError(error);
    }
}

// The rate field takes what the desktop's does: digits, signs and the
// decimal separator; Up and Down step it by one.
function isAllowedInRate(text) {
    return [...text].every((c) => (c >= '0' && c <= '9') || c === '+' || c === '-' || c === decimalSeparator);
}

rate.addEventListener('beforeinput', (event) => {
    if (event.data && !isAllowedInRate(event.data)) {
        event.preventDefault();
    }
});
rate.addEventListener('keydown', async (event) => {
    const steps = { ArrowUp: 1, ArrowDown: -1 }[event.key];
    if (steps) {
        event.preventDefault();
        rate.value = await callEngine('stepRate', rate.value, steps);
        writeAddress();
    }
});
rate.addEventListener('input', () => writeAddress());

// "Удача…" reads the row under the caret when the player has put the caret
// in the report; otherwise the luck view keeps what it had.
let caretPlacedInReport = false;
document.addEventListener('focusin', (event) => {
    if (event.target === report) {
        caretPlacedInReport = true;
    } else if (event.target.id !== 'luck-button') {
        caretPlacedInReport = false;
    }
});

async function openLuck() {
    let row = null;
    if (caretPlacedInReport) {
        const lineEnd = report.value.indexOf('\n', report.selectionStart);
        row = await callEngine('fieldsFromReport', report.value.slice(0, lineEnd < 0 ? undefined : lineEnd));
    }
    await luck.showFor(row, rate.value);
    showView('luck', { push: true });
}

// --- Wiring

document.getElementById('generate').addEventListener('click', generate);
document.getElementById('luck-button').addEventListener('click', openLuck);
document.getElementById('authors-link').addEventListener('click', (event) => {
    event.preventDefault();
    showView('authors', { push: true });
});
for (const link of document.querySelectorAll('.contact')) {
    link.addEventListener('click', () => link.classList.add('clicked'));
}
for (const back of document.querySelectorAll('.back')) {
    back.addEventListener('click', () => {
        if (history.state?.pushed) {
            history.back();
        } else {
            showView('main');
        }
    });
}
document.getElementById('error-ok').addEventListener('click', () => errorBox.close());
// The box's one control keeps the focus: Tab does not wander out to the
// browser's own controls.
errorBox.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') {
        event.preventDefault();
        document.getElementById('error-ok').focus();
    }
});
for (const view of Object.values(views)) {
    view.querySelector('h1, h2').tabIndex = -1;
}

// Back and Forward change the view; the fields stay as the player left
// them. A link pasted into this tab's address is read whole.
window.addEventListener('popstate', () => {
    if (history.state?.ours) {
        const state = new URLSearchParams(location.hash.slice(1));
        showView(viewNamed(state.get('view')));
    } else {
        showView(readAddress());
    }
});

const firstView = readAddress();
currentView = firstView;
for (const [viewName, view] of Object.entries(views)) {
    view.hidden = viewName !== firstView;
}
if (firstView === 'luck') {
    luck.ready.then(() => luck.update());
} else if (firstView === 'main') {
    rate.focus();
}

if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js');
}
