// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The diary view: evenings written, mended, removed and brought back, the
// lines under them, the way so far, and the diary as a CSV file. The engine
// keeps the diary and says what changed; this shows it, gives the luck view
// its two sums, and keeps the diary in the browser a moment after each
// change and when the page is hidden.
import { callEngine, decimalSeparator } from './engine-client.js';
import { keepDiary, readKeptDiary } from './kept-farm.js';
import { KeepSoon, whenWidthChanges } from './page-events.js';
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
    constructor(view, engineStart, { luck, confirm, showFailure }) {
        this.view = view;
        this.luck = luck;
        this.confirm = confirm;
        this.showFailure = showFailure;
        this.form = view.querySelector('#diary-form');
        this.message = view.querySelector('#diary-message');
        this.tableBody = view.querySelector('#diary-table tbody');
        this.tableFrame = view.querySelector('.diary-frame');
        this.svg = view.querySelector('#diary-picture');
        this.drawing = view.querySelector('#diary-picture-drawing');
        this.description = view.querySelector('#diary-picture-text');
        this.buttons = Object.fromEntries(['remove-evening', 'undo-removal', 'pace-to-rate', 'stop-mending']
            .map((id) => [id, view.querySelector(`#${id}`)]));
        this.fileInput = view.querySelector('#csv-file');
        this.mending = null;
        this.count = 0;
        // The evening the table's first row shows: the newest are shown.
        this.shownFrom = 0;
        this.csv = null;
        this.keeping = new KeepSoon(() => this.keepCsv());
        this.width = 0;
        this.pictureAsked = 0;
        this.pictureShown = -1;
        this.running = false;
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
            if (button) {
                this.startMending(this.shownFrom + button.closest('tr').sectionRowIndex);
            }
        });
        view.querySelector('#show-all-evenings').addEventListener('click', () => {
            this.stopMending();
            this.change('showAllEvenings', decimalSeparator);
        });
        this.buttons['remove-evening'].addEventListener('click', () => this.removeEvening());
        this.buttons['undo-removal'].addEventListener('click', () => this.change('undoRemoval', decimalSeparator));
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
        this.keeping.delay = start.keepAfterMilliseconds;
        this.makeFields(start.diary.fields);
        this.makeTable(start.diary.columns);
        this.pictureSize = start.pictureSize;
        this.svg.setAttribute('viewBox', `0 0 ${start.pictureSize.width} ${start.pictureSize.height}`);
        this.svg.style.height = `${start.pictureSize.height}px`;
        this.font = measureFont(this.svg, start.diary.measuredTexts);
        await this.luck.ready;
        this.apply(await callEngine('startDiary', readKeptDiary(), decimalSeparator), { kept: true });
        this.view.dataset.ready = '';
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
        const headings = this.view.querySelector('#diary-table thead tr');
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
            : await this.change('mendEvening', mending, this.typed(), decimalSeparator);
        if (changed) {
            this.stopMending();
            this.clearCounts();
        }
    }

    // The evening being mended is removed; with none, the last.
    async removeEvening() {
        await this.ready;
        if (this.count === 0) {
            return;
        }
        const index = this.mending ?? this.count - 1;
        this.stopMending();
        await this.change('removeEvening', index, decimalSeparator);
    }

    rowOf(index) {
        return this.tableBody.rows[index - this.shownFrom];
    }

    startMending(index) {
        this.stopMending();
        this.mending = index;
        const cells = [...this.rowOf(index).cells].map((cell) => cell.textContent);
        this.fieldNames.forEach((name, column) => {
            this.form.elements[name].value = cells[column];
        });
        this.rowOf(index).classList.add('mended');
        const mending = this.view.querySelector('#mending');
        mending.textContent = `Исправляется вечер ${index + 1}.`;
        mending.hidden = false;
        this.buttons['stop-mending'].hidden = false;
        this.form.elements[this.fieldNames[0]].focus();
    }

    stopMending() {
        if (this.mending === null) {
            return;
        }
        this.rowOf(this.mending)?.classList.remove('mended');
        this.mending = null;
        this.view.querySelector('#mending').hidden = true;
        this.buttons['stop-mending'].hidden = true;
        this.clearCounts();
    }

    // Asks the engine for a change and shows it; whether it was made.
    async change(operation, ...args) {
        try {
            const result = await callEngine(operation, ...args);
            this.apply(result);
            return result.message === '';
        } catch (failure) {
            this.showFailure(failure);
            return false;
        }
    }

    // Shows what the engine says of the diary now: the rows from the first
    // that changed, the lines, the buttons that can act, the sums.
    apply(result, { kept = false } = {}) {
        this.message.textContent = result.message;
        // The rows of evenings no longer shown go from the top, the rows
        // that changed from the bottom; the engine sends what comes after
        // the rows that stay.
        const rows = this.tableBody.rows;
        if (result.rowsFrom === result.shownFrom) {
            this.tableBody.replaceChildren();
        }
        while (rows.length > 0 && this.shownFrom < result.shownFrom) {
            this.tableBody.deleteRow(0);
            this.shownFrom += 1;
        }
        while (rows.length > 0 && this.shownFrom + rows.length > result.rowsFrom) {
            this.tableBody.deleteRow(-1);
        }
        this.shownFrom = result.rowsFrom - rows.length;
        const made = document.createDocumentFragment();
        result.rows.forEach((cells, offset) => made.append(this.row(cells, result.rowsFrom + offset)));
        this.tableBody.append(made);
        this.view.querySelector('#older-evenings').hidden = this.shownFrom === 0;
        this.count = result.count;
        this.paceRate = result.paceRate;
        this.view.querySelector('#diary-sums').textContent = result.sums;
        this.view.querySelector('#diary-pace').textContent = result.pace;
        this.buttons['pace-to-rate'].disabled = result.paceRate === null;
        this.buttons['remove-evening'].disabled = result.count === 0;
        this.buttons['undo-removal'].disabled = !result.canUndo;
        if (result.message === '' && result.rows.length > 0) {
            // Newest last, and in sight within the table's own frame.
            this.tableFrame.scrollTop = this.tableFrame.scrollHeight;
        }
        this.luck.showDiarySums(result.killed, result.collected);
        this.update();
        if (result.message === '' && !kept) {
            this.fetchCsv();
        }
    }

    row(cells, index) {
        const row = document.createElement('tr');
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

    // The diary's file, asked for after the change is shown, and kept a
    // moment later: the press's frame does not wait for it.
    async fetchCsv() {
        const asked = (this.csvAsked ?? 0) + 1;
        this.csvAsked = asked;
        try {
            const csv = await callEngine('diaryCsv');
            if (asked === this.csvAsked) {
                this.csv = csv;
                this.keeping.soon();
            }
        } catch (failure) {
            this.showFailure(failure);
        }
    }

    // A browser that keeps nothing is said: a diary is more than a field.
    keepCsv() {
        if (!keepDiary(new TextDecoder().decode(this.csv))) {
            this.message.textContent = 'Браузер не сохранил дневник: сохраните его в CSV.';
        }
    }

    async saveCsv() {
        await this.ready;
        let csv;
        try {
            csv = await callEngine('diaryCsv');
        } catch (failure) {
            this.showFailure(failure);
            return;
        }
        const link = document.createElement('a');
        URL.revokeObjectURL(this.savedAddress);
        this.savedAddress = URL.createObjectURL(new Blob([csv], { type: 'text/csv;charset=utf-8' }));
        link.href = this.savedAddress;
        link.download = this.settings.csvFileName;
        link.click();
    }

    // Asked first when the file would replace evenings: nothing written is
    // lost by one click.
    askForFile() {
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
                    const laidOut = await callEngine('layOutDiaryPicture',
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
