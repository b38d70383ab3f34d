// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page: the main view with the report, the Authors view, the luck view
// with its farms, their diary and the view of all farms. The address's fragment carries the view and every field, so a link
// shows a friend the same table; the fragment never reaches a server.
import { Address, isOwnAddress } from './address.js';
import { DiaryPanel } from './diary-panel.js';
import { callEngine, decimalSeparator, EngineLost, onEngineLost } from './engine-client.js';
import { FarmStore } from './farm-store.js';
import { Farms } from './farms.js';
import { FarmsPanel } from './farms-panel.js';
import { LuckPanel } from './luck-panel.js';
import { PoolPanel } from './pool-panel.js';
import { Report } from './report.js';
import { keepLuckEngine, watchForNewVersion } from './updates.js';

const views = {
    main: document.getElementById('main-view'),
    authors: document.getElementById('authors-view'),
    luck: document.getElementById('luck-view'),
    diary: document.getElementById('diary-view'),
    farms: document.getElementById('farms-view'),
    pool: document.getElementById('pool-view'),
};
const rate = document.getElementById('rate');
const errorBox = document.getElementById('error-box');
const reloadButton = document.getElementById('error-reload');
const engineStart = callEngine('pageStart');
// The farms, the luck view and the diary start when the page first needs
// one of them, and the luck engine loads with them: a first visit to the
// report loads neither.
let wakeLuckSide = () => {};
const luckStart = new Promise((resolve) => {
    wakeLuckSide = resolve;
}).then(() => Promise.all([engineStart, callEngine('luckStart')]))
    .then(([page, luckSide]) => {
        keepLuckEngine();
        return { ...page, ...luckSide };
    });
const report = new Report(document.getElementById('report'), engineStart);
engineStart.then(() => {
    views.main.dataset.ready = '';
}, () => {});
let currentView = 'main';
// The pool's view, made with the luck side's others below.
let pool = null;

const address = new Address(() => {
    // The farm and its luck fields only once the luck view has been filled.
    const luckFields = luck.carriesFields ? { farm: farmsShown.chosenName, ...luck.fieldTexts() } : {};
    const players = pool?.linkText ? { farm: farmsShown.chosenName, pool: pool.linkText } : {};
    return new URLSearchParams({ view: currentView, 'report-rate': rate.value, ...luckFields, ...players });
});

// --- The modal boxes

// Opens a box with the focus on one of its controls. The focus goes back
// where it was taken from: the browser gives it back as the box closes, and
// the close event comes a task later, by when the player may have moved on.
// Then it stays where the player put it; only a focus left nowhere, or in
// the closed box, is given back.
function openBox(box, firstControl, onClose = () => {}) {
    const returnFocus = document.activeElement;
    box.addEventListener('close', () => {
        const focused = document.activeElement;
        if (!focused || focused === document.body || box.contains(focused)) {
            returnFocus?.focus();
        }
        onClose();
    }, { once: true });
    box.showModal();
    firstControl.focus();
}

// --- The error box

function showError(text, { offerReload = false } = {}) {
    document.getElementById('error-text').textContent = text;
    reloadButton.hidden = !offerReload;
    if (errorBox.open) {
        return;
    }
    openBox(errorBox, offerReload ? reloadButton : document.getElementById('error-ok'));
}

function showEngineLost() {
    showError('Не удалось запустить расчёт: файлы страницы не загрузились или браузер не смог их выполнить. '
        + 'Перезагрузите страницу.', { offerReload: true });
}

// A failed call is shown; a press with no engine says so again.
function showFailure(failure) {
    if (failure instanceof EngineLost) {
        showEngineLost();
    } else {
        showError(failure.message);
    }
}

onEngineLost(showEngineLost);

// --- The question before a file replaces the diary

const replaceBox = document.getElementById('replace-box');
let replaceAnswer = null;
// The diary's box is titled as the engine names it, once it has.
let diaryTitle = '';
luckStart.then((start) => {
    diaryTitle = start.keeping.diaryTitle;
}, () => {});
function confirmReplace(question, onYes, { title = diaryTitle, onNo = () => {} } = {}) {
    document.getElementById('replace-title').textContent = title;
    document.getElementById('replace-text').textContent = question;
    let answered = false;
    replaceAnswer = () => {
        answered = true;
        onYes();
    };
    openBox(replaceBox, document.getElementById('replace-no'), () => {
        if (!answered) {
            onNo();
        }
    });
}

// A farm's question: yes or no, as a promise.
function askAboutFarm(question) {
    return new Promise((resolve) => {
        confirmReplace(question, () => resolve(true), { title: 'Ферма', onNo: () => resolve(false) });
    });
}

// A farm's name, typed in a modal box: the name, or null when cancelled.
const nameBox = document.getElementById('farm-name-box');
const nameField = document.getElementById('farm-name');
function askFarmName(title, name) {
    document.getElementById('farm-name-title').textContent = title;
    nameField.value = name;
    return new Promise((resolve) => {
        nameBox.returnValue = '';
        openBox(nameBox, nameField, () => resolve(nameBox.returnValue === 'ok' ? nameField.value : null));
        nameField.select();
    });
}
document.getElementById('farm-name-form').addEventListener('submit', (event) => {
    event.preventDefault();
    nameBox.close('ok');
});
document.getElementById('farm-name-cancel').addEventListener('click', () => nameBox.close());
// "Да" opens the file chooser in its own click: a browser opens one only
// for the player's own gesture.
document.getElementById('replace-yes').addEventListener('click', () => {
    replaceBox.close();
    replaceAnswer?.();
    replaceAnswer = null;
});
document.getElementById('replace-no').addEventListener('click', () => {
    replaceAnswer = null;
    replaceBox.close();
});

// The farms the page shows, kept in the browser for every tab.
const farmsShown = new Farms(new FarmStore(), luckStart);
const farms = new FarmsPanel({
    luckView: views.luck,
    farmsView: views.farms,
    farms: farmsShown,
    askName: askFarmName,
    confirm: askAboutFarm,
    showFailure,
    showView: (name) => showView(name),
});
const luck = new LuckPanel(views.luck, luckStart, () => address.changed(), farmsShown);
const diary = new DiaryPanel(views.diary, luckStart, { luck, farms: farmsShown, confirm: confirmReplace, showFailure });
// "Из фермы…": one of the player's farms, or null when cancelled.
const poolFarmBox = document.getElementById('pool-farm-box');
const poolFarmChoice = document.getElementById('pool-farm');
function askPoolFarm(list) {
    poolFarmChoice.replaceChildren(...list.map(({ id, name }) => new Option(name, id)));
    return new Promise((resolve) => {
        poolFarmBox.returnValue = '';
        openBox(poolFarmBox, poolFarmChoice, () => resolve(poolFarmBox.returnValue === 'ok'
            ? list.find(({ id }) => String(id) === poolFarmChoice.value) ?? null : null));
    });
}
document.getElementById('pool-farm-form').addEventListener('submit', (event) => {
    event.preventDefault();
    poolFarmBox.close('ok');
});
document.getElementById('pool-farm-cancel').addEventListener('click', () => poolFarmBox.close());
pool = new PoolPanel(views.pool, luckStart, {
    farms: farmsShown,
    luck,
    confirm: askAboutFarm,
    showFailure,
    showView: (name) => showView(name),
    openFarmChoice: askPoolFarm,
    onChanged: () => address.changed(),
});
farms.attach(luck, diary, pool);

// --- Views

// The view an address names; anything else, say "__proto__", is the main view.
function viewNamed(name) {
    return Object.hasOwn(views, name) ? name : 'main';
}

// The address's own keys; the rest are the luck fields'.
const PageKeys = ['view', 'report-rate', 'farm', 'pool'];

// A link that names a farm fills that farm, once the farms are known. The
// page's own entry, reloaded, is what the player left, not a link: its farm
// is shown and its fields go in as they always did, without a question.
function readAddress({ atStart = false } = {}) {
    const state = new URLSearchParams(location.hash.slice(1));
    if (state.has('report-rate')) {
        rate.value = state.get('report-rate');
    }
    const fields = new Map([...state].filter(([name]) => !PageKeys.includes(name)));
    if (state.has('farm') || state.has('pool') || fields.size > 0) {
        wakeLuckSide();
    }
    if (state.has('farm') && !(atStart && isOwnAddress())) {
        farms.followLink(state.get('farm'), fields);
    } else {
        farms.showOnStart(state.get('farm'));
        luck.setFieldTexts(fields);
    }
    // A link's players, once its farm is the one shown; the page's own
    // entry, reloaded, has them kept already.
    if (state.has('pool') && !(atStart && isOwnAddress())) {
        farms.act(() => pool.followLink(state.get('pool')));
    }
    return viewNamed(state.get('view'));
}

// The views that show the farms.
const LuckSideViews = ['luck', 'diary', 'farms', 'pool'];

// One view shown, the rest hidden, and what it shows brought up to date;
// a view of the farms starts them.
function showOnly(name) {
    if (LuckSideViews.includes(name)) {
        wakeLuckSide();
    }
    currentView = name;
    for (const [viewName, view] of Object.entries(views)) {
        view.hidden = viewName !== name;
    }
    if (name === 'luck') {
        luck.update();
    } else if (name === 'diary') {
        diary.update();
    } else if (name === 'farms') {
        farms.update().catch(showFailure);
    } else if (name === 'pool') {
        pool.update().catch(showFailure);
    }
}

function showView(name, { push = false } = {}) {
    const leaving = currentView;
    if (push) {
        // The entry left behind keeps what it showed.
        address.flush();
    }
    showOnly(name);
    if (push) {
        address.push();
    } else {
        address.changed();
    }
    if (leaving !== name) {
        // A screen reader hears where it is now.
        views[name].querySelector('h1, h2').focus();
    }
}

// --- The main view

// The report for the rate in the field is asked for as soon as it is
// typed, so that a press finds it ready; a report depends on nothing else,
// and is kept until the field changes.
let prepared = null;
function prepareReport() {
    if (prepared?.rateText !== rate.value) {
        const answer = callEngine('report', rate.value, decimalSeparator);
        // A failure is shown when the player presses, not before.
        answer.catch(() => {});
        prepared = { rateText: rate.value, answer };
    }
    return prepared.answer;
}

async function generate() {
    report.caretPlaced = false;
    try {
        const { text, lines, error } = await prepareReport();
        report.append(text, lines);
        if (error) {
            showError(error);
        }
    } catch (failure) {
        showFailure(failure);
    }
}

// The rate field takes what the desktop's does: digits, signs and the
// decimal separator.
function isAllowedInRate(text) {
    return [...text].every((c) => (c >= '0' && c <= '9') || c === '+' || c === '-' || c === decimalSeparator);
}

// Up and Down step the field by one. A key held down steps once per repeat,
// each step from the last; a step that comes back after the player typed
// something else is dropped rather than overwrite it.
let stepping = Promise.resolve();
function stepRate(steps) {
    stepping = stepping.then(async () => {
        const before = rate.value;
        const after = await callEngine('stepRate', before, steps);
        if (rate.value === before) {
            rate.value = after;
            address.changed();
            prepareReport();
        }
    }).catch(showFailure);
}

rate.addEventListener('beforeinput', (event) => {
    if (event.data && !isAllowedInRate(event.data)) {
        event.preventDefault();
    }
});
rate.addEventListener('keydown', (event) => {
    const steps = { ArrowUp: 1, ArrowDown: -1 }[event.key];
    if (steps) {
        event.preventDefault();
        stepRate(steps);
    }
});
rate.addEventListener('input', () => {
    address.changed();
    prepareReport();
});

// "Удача…" pressed twice while the view opens still opens it once.
let openingLuck = false;
async function openLuck() {
    if (openingLuck || currentView === 'luck') {
        return;
    }
    openingLuck = true;
    wakeLuckSide();
    try {
        const text = report.linesToCaret();
        const row = text === null ? null : await callEngine('fieldsFromReport', text);
        await luck.showFor(row, rate.value);
        showView('luck', { push: true });
    } catch (failure) {
        showFailure(failure);
    } finally {
        openingLuck = false;
    }
}

// --- Wiring

document.getElementById('generate').addEventListener('click', generate);
document.getElementById('luck-button').addEventListener('click', openLuck);
document.getElementById('diary-button').addEventListener('click', () => showView('diary', { push: true }));
document.getElementById('farms-button').addEventListener('click', () => showView('farms', { push: true }));
document.getElementById('pool-button').addEventListener('click', () => showView('pool', { push: true }));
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
            showView(back.dataset.backTo ?? 'main');
        }
    });
}
document.getElementById('error-ok').addEventListener('click', () => errorBox.close());
reloadButton.addEventListener('click', () => location.reload());
// A box's controls keep the focus: Tab does not wander out to the browser's
// own controls.
function keepTabWithin(box) {
    box.addEventListener('keydown', (event) => {
        if (event.key !== 'Tab') {
            return;
        }
        event.preventDefault();
        const controls = [...box.querySelectorAll('input, select, button')].filter((control) => !control.hidden);
        const next = controls.indexOf(document.activeElement) + (event.shiftKey ? -1 : 1);
        controls.at(next % controls.length).focus();
    });
}
keepTabWithin(errorBox);
keepTabWithin(replaceBox);
keepTabWithin(nameBox);
keepTabWithin(poolFarmBox);
for (const view of Object.values(views)) {
    view.querySelector('h1, h2').tabIndex = -1;
}

// Back and Forward change the view; the fields stay as the player left
// them. A link pasted into this tab's address is read whole.
window.addEventListener('popstate', () => {
    if (isOwnAddress()) {
        const state = new URLSearchParams(location.hash.slice(1));
        showView(viewNamed(state.get('view')));
    } else {
        showView(readAddress());
    }
});

const firstView = readAddress({ atStart: true });
showOnly(firstView);
if (firstView === 'main') {
    rate.focus();
}
watchForNewVersion(document.getElementById('update-notice'));
prepareReport();
