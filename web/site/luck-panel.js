// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view: six fields, the standing, the table and the picture,
// following each keystroke. The engine works in a worker; keystrokes that
// come while it works coalesce into one request, and a result for fields
// that have changed since is dropped. A new width only lays the picture
// out again.
import { callEngine, decimalSeparator } from './engine-client.js';
import { keepFields, readKeptFields } from './kept-farm.js';
import { drawPicture, measureFont, pictureFrame } from './picture.js';

const FieldNames = ['chance', 'materials', 'level', 'rate', 'income', 'killed', 'collected'];
// A moment after the last keystroke the fields are kept.
const KeepAfterMilliseconds = 300;

export class LuckPanel {
    constructor(view, engineStart, onFieldsChanged) {
        this.view = view;
        this.form = view.querySelector('#luck-form');
        this.level = view.querySelector('#level');
        this.message = view.querySelector('#luck-message');
        this.standing = view.querySelector('#standing');
        this.interval = view.querySelector('#interval');
        this.tableBody = view.querySelector('#luck-table tbody');
        this.svg = view.querySelector('#picture');
        this.drawing = view.querySelector('#picture-drawing');
        this.onFieldsChanged = onFieldsChanged;
        this.filledOnce = false;
        // Fields the address or the kept farm gave: no starting text for them.
        this.fieldsGiven = new Set();
        this.keepTimer = null;
        // Requests are counted: what the fields asked for, and the width.
        this.fieldsAsked = 0;
        this.width = 0;
        this.running = false;
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.form.addEventListener('input', (event) => this.edited(event.target));
        this.restore(readKeptFields(FieldNames));
        // Closing the tab, or leaving it for another app, keeps at once.
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') {
                this.keepNow();
            }
        });
        window.addEventListener('pagehide', () => this.keepNow());
        // Gecko gives an <svg>'s clientWidth as 0: the observer's own entry
        // says how wide it is.
        new ResizeObserver((entries) => {
            const width = entries.at(-1).contentRect.width;
            if (width > 0 && width !== this.width) {
                this.width = width;
                this.updatePicture();
            }
        }).observe(this.svg);
        this.ready = this.start(engineStart);
    }

    async start(engineStart) {
        const start = await engineStart;
        this.materialsOfLevel = new Map(start.levels);
        for (const [level] of start.levels) {
            this.level.append(new Option(level, level));
        }
        for (const name of start.rowNames) {
            const row = this.tableBody.insertRow();
            const heading = document.createElement('th');
            heading.scope = 'row';
            heading.textContent = name;
            row.append(heading);
            for (let column = 0; column < 3; column += 1) {
                row.insertCell();
            }
        }
        this.rows = [...this.tableBody.rows];
        for (const [name, text] of Object.entries(start.fieldDefaults)) {
            if (!this.fieldsGiven.has(name)) {
                this.field(name).value = text;
            }
        }
        // A level not in the list (an old link, a hand-made one) is the default.
        const { wanted } = this.level.dataset;
        const isListed = [...this.level.options].some((option) => option.value === wanted);
        if (wanted !== undefined) {
            this.level.value = isListed ? wanted : start.fieldDefaults.level;
        }
        this.font = measureFont(this.svg, start.measuredTexts);
        this.asked();
        this.update();
    }

    field(name) {
        return this.form.elements[name];
    }

    // The fields as typed, by name; the address carries them.
    fieldTexts() {
        return Object.fromEntries(FieldNames.map((name) => [name, this.field(name).value]));
    }

    // Fields given from outside, by name (an address's, or those kept last
    // time): no starting text for them.
    giveFields(texts) {
        for (const name of FieldNames) {
            if (texts.has(name)) {
                this.field(name).value = texts.get(name);
                this.fieldsGiven.add(name);
            }
        }
        // The level list may not be filled yet: it takes the level when it is.
        if (texts.has('level')) {
            this.level.dataset.wanted = texts.get('level');
            this.level.value = texts.get('level');
        }
        this.asked();
    }

    // Fields an address carries: they win over what was kept.
    setFieldTexts(texts) {
        this.giveFields(texts);
        this.filledOnce ||= FieldNames.some((name) => texts.has(name));
    }

    // What was kept last time; a kept rate wins over the main view's.
    restore(kept) {
        this.giveFields(kept);
        this.filledOnce = kept.has('rate');
    }

    keepSoon() {
        clearTimeout(this.keepTimer);
        this.keepTimer = setTimeout(() => this.keepNow(), KeepAfterMilliseconds);
    }

    keepNow() {
        if (this.keepTimer !== null) {
            clearTimeout(this.keepTimer);
            this.keepTimer = null;
            keepFields(this.fieldTexts());
        }
    }

    // Fills the fields from a report row, or, with none, keeps them; the
    // first time the rate is the main view's.
    async showFor(row, mainRateText) {
        await this.ready;
        if (row) {
            this.field('chance').value = row.chance;
            this.field('materials').value = row.materials;
            this.field('rate').value = row.rate;
            // A row asks a new question: nothing killed for it yet.
            this.field('killed').value = '';
            this.field('collected').value = '';
            this.level.value = this.materialsOfLevel.has(row.level) ? row.level : '';
        } else if (!this.filledOnce) {
            this.field('rate').value = mainRateText;
        }
        this.filledOnce = true;
        this.asked();
        this.keepSoon();
        this.onFieldsChanged();
    }

    edited(field) {
        if (field === this.level) {
            if (field.value) {
                this.field('materials').value = this.materialsOfLevel.get(field.value);
            }
        } else if (field.name === 'materials') {
            this.level.value = '';
        }
        this.asked();
        this.update();
        this.keepSoon();
        this.onFieldsChanged();
    }

    asked() {
        this.fieldsAsked += 1;
    }

    // Shows the luck of the fields as they are now.
    update() {
        if (!this.view.hidden && this.font && !this.running) {
            this.run();
        }
    }

    updatePicture() {
        this.pictureAsked = true;
        this.update();
    }

    // Asks until what is shown is what the fields and the width ask for.
    // A failure is shown on the message line, and the view goes on.
    async run() {
        this.running = true;
        this.setBusy(true);
        try {
            while (!this.view.hidden && (this.fieldsShown !== this.fieldsAsked || this.pictureAsked)) {
                const asking = this.fieldsAsked;
                const frame = pictureFrame(this.width || this.svg.getBoundingClientRect().width, this.font);
                this.pictureAsked = false;
                try {
                    if (this.fieldsShown !== asking) {
                        const result = await callEngine('luck', this.fieldTexts(), decimalSeparator, frame);
                        if (asking === this.fieldsAsked) {
                            this.show(result);
                            this.drawPicture(result.picture, frame);
                        }
                    } else {
                        this.drawPicture(await callEngine('layOutPicture', frame, decimalSeparator), frame);
                    }
                } catch (failure) {
                    this.showFailure(failure);
                }
                this.fieldsShown = asking;
            }
        } finally {
            this.running = false;
            this.setBusy(false);
        }
    }

    // Only what is being replaced is busy: the message and the standing
    // stay live regions a screen reader hears.
    setBusy(busy) {
        for (const replaced of [this.tableBody, this.svg]) {
            replaced.setAttribute('aria-busy', String(busy));
        }
    }

    show(result) {
        this.message.textContent = result.message;
        this.standing.textContent = result.standing;
        this.interval.textContent = result.interval;
        this.rows.forEach((row, index) => {
            const cells = result.rows[index] ?? ['', '', '', ''];
            [...row.cells].slice(1).forEach((cell, column) => {
                cell.textContent = cells[column + 1];
            });
        });
    }

    drawPicture(picture, frame) {
        drawPicture(this.svg, this.drawing, picture, frame);
    }

    showFailure(failure) {
        this.show({ message: failure.message, standing: '', interval: '', rows: [] });
        this.drawPicture(null);
    }
}
