// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The diary view: evenings written, mended, removed and brought back, the
// lines under them, the way so far, and the diary as a CSV file. The engine
// keeps the diary and its rules and says what changed; this shows it, gives
// the luck view the two counts the engine decides, and keeps the diary in
// the browser within milliseconds of each change. One change is on its way at
// a time: the controls say they are busy meanwhile, and a press then is
// not sent. It shows the chosen farm's diary; `Farms` (farms.js) makes each
// change in this tab's turn and keeps it as the diary of the farm it was
// made in. A diary another tab kept comes in as it is kept.
import { callEngine, decimalSeparator } from './engine-client.js';
import { whenWidthChanges } from './page-events.js';
import { drawDiaryPicture, measureFont, pictureFrame } from './picture.js';

// Today in the player's own calendar, as a date field writes it.
function today() {
    const now = new Date();
    const two = (number) => String(number).padStart(2, '0');
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

export class DiaryPanel {
    // `luck` is the luck view: the chance comes from it, the sums and the
    // pace go to it. `confirm(question)` answers yes or no.
    constructor(view, engineStart, { luck, farms, confirm, showFailure }) {
        this.view = view;
        this.luck = luck;
        this.farms = farms;
        this.confirm = confirm;
        this.showFailure = showFailure;
        this.form = view.querySelector('#diary-form');
        this.message = view.querySelector('#diary-message');
        this.table = view.querySelector('#diary-table');
        this.tableBody = this.table.tBodies[0];
        this.tableFrame = view.querySelector('.diary-frame');
        this.svg = view.querySelector('#diary-picture');
        this.drawing = view.querySelector('#diary-picture-drawing');
        this.description = view.querySelector('#diary-picture-text');
        this.buttons = Object.fromEntries(['remove-evening', 'undo-removal', 'pace-to-rate', 'stop-mending']
            .map((id) => [id, view.querySelector(`#${id}`)]));
        this.fileInput = view.querySelector('#csv-file');
        // The evening being mended: { id, index }, its identity the engine's.
        this.mending = null;
        this.count = 0;
        // The evening the table's first row shows: the newest are shown.
        this.shownFrom = 0;
        // A task on the diary on its way (the player's or another tab's), and
        // the player's own change among them.
        this.busy = false;
        this.changing = false;
        this.tasks = 0;
        // Farms chosen whose diary is not shown yet.
        this.farmsComing = 0;
        // The farm shown.
        this.farm = null;
        farms.listen({
            diary: (farm) => this.queue(async () => {
                const newer = await farms.takeDiaryInTurn(farm);
                if (newer !== null && farm === this.farm) {
                    this.apply(newer);
                }
            }),
        });
        this.width = 0;
        this.pictureAsked = 0;
        this.pictureShown = -1;
        this.running = false;
        this.idle = Promise.resolve();
        this.form.addEventListener('submit', (event) => {
            event.preventDefault();
            this.writeOrMend();
        });
        this.form.addEventListener('keydown', (event) => {
            if (event.key === 'Escape' && this.mending !== null) {
                this.stopMending();
            }
        });
        this.tableBody.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (button && !this.busy) {
                this.startMending(button.closest('tr'));
            }
        });
        view.querySelector('#show-all-evenings').addEventListener('click', () => {
            this.stopMending();
            this.change('showAllEvenings', decimalSeparator);
        });
        this.buttons['remove-evening'].addEventListener('click', () => this.removeEvening());
        this.buttons['undo-removal'].addEventListener('click', () => this.change('undoRemoval', decimalSeparator));
        view.querySelector('#save-set-aside').addEventListener('click', () => this.saveSetAside());
        this.buttons['pace-to-rate'].addEventListener('click', () => this.luck.setRateText(this.paceRate));
        this.buttons['stop-mending'].addEventListener('click', () => this.stopMending());
        view.querySelector('#save-csv').addEventListener('click', () => this.saveCsv());
        view.querySelector('#open-csv').addEventListener('click', () => this.askForFile());
        this.fileInput.addEventListener('change', () => this.openFile());
        whenWidthChanges(this.svg, (width) => {
            this.width = width;
            this.update();
        });
        this.ready = this.start(engineStart);
    }

    async start(engineStart) {
        const start = await engineStart;
        // The engine's first answer makes the main and luck views; the
        // diary, not yet seen, is made in a task of its own after them.
        await new Promise((resolve) => setTimeout(resolve));
        this.settings = start.diary;
        this.makeFields(start.diary.fields);
        this.makeTable(start.diary.columns);
        this.pictureSize = start.pictureSize;
        this.svg.setAttribute('viewBox', `0 0 ${start.pictureSize.width} ${start.pictureSize.height}`);
        this.svg.style.height = `${start.pictureSize.height}px`;
        this.font = measureFont(this.svg, start.diary.measuredTexts);
        await this.luck.ready;
        await this.startFarm(this.luck.farm);
        this.view.dataset.ready = '';
    }

    // The farm's diary as the engine last left it, or the first time as
    // the browser kept it.
    async startFarm(farm) {
        this.stopMending();
        this.farm = farm;
        const started = await this.farms.startDiary(farm);
        this.view.querySelector('#set-aside').hidden = !this.farms.setAsideOf(farm);
        this.apply(started);
    }

    // Another farm's diary, once a change on its way is shown. Until its
    // rows are in, the table still holds the farm's before and says it is
    // busy, from the moment the farm is chosen.
    async showFarm(farm) {
        this.farmsComing += 1;
        this.table.setAttribute('aria-busy', 'true');
        try {
            await this.ready;
            await this.idle;
            await this.startFarm(farm);
        } finally {
            this.farmsComing -= 1;
            this.table.setAttribute('aria-busy', String(this.farmsComing > 0));
        }
    }

    // A caption and a field for each, in the engine's order, before the buttons.
    makeFields(fields) {
        const buttons = this.form.querySelector('.diary-buttons');
        for (const { name, caption, isDate } of fields) {
            const label = document.createElement('label');
            label.htmlFor = `diary-${name}`;
            label.textContent = caption;
            const input = document.createElement('input');
            input.id = `diary-${name}`;
            input.name = name;
            input.type = isDate ? 'date' : 'text';
            if (isDate) {
                input.value = today();
            } else {
                input.inputMode = 'numeric';
                input.spellcheck = false;
            }
            buttons.before(label, input);
        }
        this.fieldNames = fields.map(({ name }) => name);
    }

    makeTable(columns) {
        const headings = this.table.tHead.rows[0];
        for (const column of [...columns, 'Правка']) {
            const heading = document.createElement('th');
            heading.scope = 'col';
            heading.textContent = column;
            headings.append(heading);
        }
    }

    // The fields as typed. A date field half typed gives no value at all:
    // it is sent as a date no reader takes, so that the engine names it
    // rather than write an evening without its date.
    typed() {
        return Object.fromEntries(this.fieldNames.map((name) => {
            const field = this.form.elements[name];
            return [name, field.validity.badInput ? '?' : field.value];
        }));
    }

    clearCounts() {
        // The date stays: the next evening is most often the same day's or
        // the next's, and a player changes it more easily than types it.
        for (const name of this.fieldNames.slice(1)) {
            this.form.elements[name].value = '';
        }
    }

    async writeOrMend() {
        await this.ready;
        const mending = this.mending;
        const changed = mending === null
            ? await this.change('writeEvening', this.typed(), this.luck.fieldText(this.settings.killedField),
                this.luck.fieldText(this.settings.collectedField), decimalSeparator)
            : await this.change('mendEvening', mending.id, this.typed(), decimalSeparator);
        if (changed) {
            this.stopMending();
            this.clearCounts();
        }
    }

    // The evening being mended is removed; with none, the last.
    async removeEvening() {
        await this.ready;
        if (this.count === 0 || this.changing) {
            return;
        }
        const id = this.mending?.id ?? null;
        if (await this.change('removeEvening', id, decimalSeparator)) {
            this.stopMending();
        }
    }

    startMending(row) {
        this.stopMending();
        const index = this.shownFrom + row.sectionRowIndex;
        this.mending = { id: row.dataset.id, index };
        const cells = [...row.cells].map((cell) => cell.textContent);
        this.fieldNames.forEach((name, column) => {
            this.form.elements[name].value = cells[column];
        });
        this.showMending();
        this.buttons['stop-mending'].hidden = false;
        this.form.elements[this.fieldNames[0]].focus();
    }

    // The evening being mended where it now stands: another change may
    // have moved it.
    showMending() {
        this.unmarkMended();
        const row = [...this.tableBody.rows].find((shown) => shown.dataset.id === this.mending.id);
        if (row) {
            this.mending.index = this.shownFrom + row.sectionRowIndex;
            row.classList.add('mended');
        }
        const mending = this.view.querySelector('#mending');
        mending.textContent = `Исправляется вечер ${this.mending.index + 1}.`;
        mending.hidden = false;
    }

    unmarkMended() {
        for (const row of this.tableBody.querySelectorAll('tr.mended')) {
            row.classList.remove('mended');
        }
    }

    stopMending() {
        if (this.mending === null) {
            return;
        }
        this.unmarkMended();
        this.mending = null;
        this.view.querySelector('#mending').hidden = true;
        this.buttons['stop-mending'].hidden = true;
        this.clearCounts();
    }

    // Asks the engine for a change and shows it; whether it was made. A
    // press while the player's own change is on its way is not sent: what
    // it would send was typed for the diary as it was. One while another
    // tab's diary is being taken waits for it, and is made on that diary; a
    // change another tab's diary came before is said.
    async change(operation, ...args) {
        if (this.changing) {
            return false;
        }
        this.changing = true;
        try {
            return await this.changeInTurn(operation, args);
        } finally {
            this.changing = false;
        }
    }

    changeInTurn(operation, args) {
        return this.queue(async () => {
            const farm = this.farm;
            const result = await this.farms.changeDiary(farm, operation, args, {
                taken: (newer) => this.apply(newer),
                typed: this.typed(),
            });
            if (result === null) {
                this.message.textContent = this.farms.texts.changeRefused;
                return false;
            }
            this.apply(result);
            // Undone for want of room: the evening goes back to its fields.
            for (const [name, text] of Object.entries(result.typedBack ?? {})) {
                this.form.elements[name].value = text;
            }
            return result.message === '';
        });
    }

    // One task at a time on the diary, the controls busy meanwhile; what
    // fails is shown.
    async queue(task) {
        this.tasks += 1;
        this.setBusy(true);
        const before = this.idle;
        let done;
        this.idle = new Promise((resolve) => {
            done = resolve;
        });
        try {
            await before;
            return await task();
        } catch (failure) {
            this.showFailure(failure);
            return false;
        } finally {
            this.tasks -= 1;
            this.setBusy(this.tasks > 0);
            done();
        }
    }

    setBusy(busy) {
        this.busy = busy;
        this.form.setAttribute('aria-busy', String(busy));
    }

    // Shows what the engine says of the diary now: the rows that changed,
    // the lines, the buttons that can act, the two counts.
    apply(result) {
        this.message.textContent = result.message;
        this.showRows(result);
        this.view.querySelector('#older-evenings').hidden = this.shownFrom === 0;
        this.count = result.count;
        this.paceRate = result.paceRate;
        this.view.querySelector('#diary-sums').textContent = result.sums;
        this.view.querySelector('#diary-pace').textContent = result.pace;
        this.buttons['pace-to-rate'].disabled = result.paceRate === null;
        this.buttons['remove-evening'].disabled = result.count === 0;
        this.buttons['undo-removal'].disabled = !result.canUndo;
        if (result.written) {
            // Newest last, and in sight within the table's own frame.
            this.tableFrame.scrollTop = this.tableFrame.scrollHeight;
        }
        if (this.mending !== null) {
            this.showMending();
        }
        this.luck.showDiaryCounts(result.counts);
        this.update();
    }

    // The rows of evenings no longer shown go from the top. A change that
    // moved rows sends every row from its first on, which replace those
    // from there to the bottom; a mend sends its own row, put in place.
    showRows(result) {
        const rows = this.tableBody.rows;
        const made = (offset) => this.row(result.rows[offset], result.rowsFrom + offset);
        if (result.rowsFrom === result.shownFrom && result.rowsTo === result.count) {
            this.tableBody.replaceChildren();
            this.shownFrom = result.shownFrom;
        }
        while (rows.length > 0 && this.shownFrom < result.shownFrom) {
            this.tableBody.deleteRow(0);
            this.shownFrom += 1;
        }
        if (result.rowsTo < result.count) {
            result.rows.forEach((_, offset) => rows[result.rowsFrom + offset - this.shownFrom]?.replaceWith(made(offset)));
            return;
        }
        while (rows.length > 0 && this.shownFrom + rows.length > result.rowsFrom) {
            this.tableBody.deleteRow(-1);
        }
        this.shownFrom = result.rowsFrom - rows.length;
        const fragment = document.createDocumentFragment();
        result.rows.forEach((_, offset) => fragment.append(made(offset)));
        this.tableBody.append(fragment);
    }

    row({ id, cells }, index) {
        const row = document.createElement('tr');
        row.dataset.id = id;
        for (const text of cells) {
            row.insertCell().textContent = text;
        }
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Исправить';
        button.setAttribute('aria-label', `Исправить вечер ${index + 1}`);
        row.insertCell().append(button);
        return row;
    }

    // The kept diary the engine could not read, as a file the player can
    // mend in a spreadsheet and open again.
    saveSetAside() {
        const text = this.farms.readSetAside(this.farms.setAsideOf(this.farm));
        if (text !== null) {
            this.download(text);
        }
    }

    // A file of these bytes or text offered as the diary's, as a download.
    download(contents) {
        const link = document.createElement('a');
        URL.revokeObjectURL(this.savedAddress);
        this.savedAddress = URL.createObjectURL(new Blob([contents], { type: 'text/csv;charset=utf-8' }));
        link.href = this.savedAddress;
        link.download = this.settings.csvFileName;
        link.click();
    }

    async saveCsv() {
        await this.ready;
        let csv;
        try {
            csv = await callEngine('diaryCsv', this.farm);
        } catch (failure) {
            this.showFailure(failure);
            return;
        }
        this.download(csv);
    }

    // Asked first when the file would replace evenings: nothing written is
    // lost by one click.
    askForFile() {
        if (this.changing) {
            return;
        }
        if (this.count === 0) {
            this.fileInput.click();
            return;
        }
        this.confirm(this.settings.replaceQuestion, () => this.fileInput.click());
    }

    async openFile() {
        const [file] = this.fileInput.files;
        this.fileInput.value = '';
        if (!file) {
            return;
        }
        await this.ready;
        try {
            // A file far beyond a diary is not read whole: the engine refuses
            // what is longer than it takes.
            const text = await file.slice(0, this.settings.mostCsvBytes + 1).text();
            this.stopMending();
            await this.change('openDiaryCsv', file.name, text, decimalSeparator);
        } catch (failure) {
            this.message.textContent = `${file.name}: ${failure.message}`;
        }
    }

    // Lays the picture out again for the luck view's chance and the width.
    update() {
        this.pictureAsked += 1;
        if (!this.view.hidden && this.font && !this.running) {
            this.run();
        }
    }

    async run() {
        this.running = true;
        this.svg.setAttribute('aria-busy', 'true');
        try {
            while (!this.view.hidden && this.pictureShown !== this.pictureAsked) {
                const asking = this.pictureAsked;
                const frame = pictureFrame(this.width || this.svg.getBoundingClientRect().width,
                    this.pictureSize, this.font);
                try {
                    const laidOut = await callEngine('layOutDiaryPicture', this.farm,
                        this.luck.fieldText(this.settings.chanceField), frame, decimalSeparator);
                    if (laidOut.message) {
                        this.message.textContent = laidOut.message;
                    }
                    this.description.textContent = laidOut.textAlternative;
                    drawDiaryPicture(this.svg, this.drawing, laidOut.picture, frame);
                } catch (failure) {
                    this.message.textContent = failure.message;
                }
                this.pictureShown = asking;
            }
        } finally {
            this.running = false;
            this.svg.setAttribute('aria-busy', 'false');
        }
    }
}
