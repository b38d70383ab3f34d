// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view: its fields, the lines that weigh them, the table and the
// picture, following each keystroke. The fields are made from the engine's
// list, which names them for storage and the address too. The engine works
// in a worker; keystrokes that come while it works coalesce into one
// request, and a result for fields that have changed since is dropped. A
// new width only lays the picture out again. It shows the chosen farm's
// fields, and has `Farms` keep them as that farm's; fields another tab kept
// for the farm shown come in as if typed here, those typed here staying.
import { callEngine, decimalSeparator } from './engine-client.js';
import { whenWidthChanges } from './page-events.js';
import { drawPicture, measureFont, pictureFrame } from './picture.js';

export class LuckPanel {
    // `farms` gives the farm chosen when the page opens, and keeps.
    constructor(view, engineStart, onFieldsChanged, farms) {
        this.view = view;
        this.farms = farms;
        this.form = view.querySelector('#luck-form');
        // The lines under the fields by the engine's key for each, once made.
        this.lines = {};
        this.tableBody = view.querySelector('#luck-table tbody');
        this.svg = view.querySelector('#picture');
        this.drawing = view.querySelector('#picture-drawing');
        this.onFieldsChanged = onFieldsChanged;
        // The address carries the luck fields once the player has opened
        // the view, or a farm was kept or linked: until then the view's
        // starting texts are nobody's.
        this.carriesFields = false;
        // A rate kept, linked or taken from a row wins over the main view's.
        this.rateSet = false;
        // The fields' names, once the engine has listed them; texts an
        // address gave before that wait for them.
        this.names = null;
        this.waitingTexts = new Map();
        this.farm = null;
        // Said on the message line until the fields change: a farm's name
        // refused, a farm a link added.
        this.note = '';
        farms.showFieldsFrom(() => (this.names ? [this.farm, this.fieldTexts()] : null));
        farms.listen({
            fields: (farm) => {
                if (farm === this.farm && this.names) {
                    this.takeKeptElsewhere();
                }
            },
        });
        // Requests are counted: what the fields asked for, and the width.
        this.fieldsAsked = 0;
        this.width = 0;
        this.running = false;
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.form.addEventListener('input', (event) => this.edited(event.target));
        whenWidthChanges(this.svg, (width) => {
            this.width = width;
            this.updatePicture();
        });
        this.ready = this.start(engineStart);
    }

    async start(engineStart) {
        const start = await engineStart;
        this.farm = await this.farms.ready;
        this.makeFields(start);
        this.countFields = [start.diary.killedField, start.diary.collectedField];
        this.countsNote = this.view.querySelector('#counts-note');
        this.countsNote.textContent = start.diary.countsNote;
        this.makeLines(start.resultLines);
        this.makeTable(start);
        // What was kept last time; a kept rate wins over the main view's.
        // An address's fields win over both.
        const kept = this.farms.readFields(this.farm, this.names);
        this.setTexts(kept);
        const keptRate = kept.has(this.mainRateField);
        this.rateSet ||= keptRate;
        this.carriesFields ||= keptRate;
        this.setTexts(this.waitingTexts);
        this.pictureSize = start.pictureSize;
        this.svg.setAttribute('viewBox', `0 0 ${start.pictureSize.width} ${start.pictureSize.height}`);
        this.svg.style.height = `${start.pictureSize.height}px`;
        this.font = measureFont(this.svg, start.measuredTexts);
        this.asked();
        this.update();
    }

    // A caption and a field for each, in the engine's order; the level list
    // sits in the row of the field it fills.
    makeFields({ luckFields, levels, ownCountChoice }) {
        this.materialsOfLevel = new Map(levels);
        let lastInput = null;
        for (const field of luckFields) {
            const label = document.createElement('label');
            label.htmlFor = `luck-${field.name}`;
            label.textContent = field.caption;
            if (field.levelChoice) {
                const choice = document.createElement('select');
                choice.append(new Option(ownCountChoice, ''), ...levels.map(([level]) => new Option(level, level)));
                this.level = this.describeField(choice, field);
                const row = document.createElement('span');
                row.className = 'choice-row';
                lastInput.replaceWith(row);
                row.append(lastInput, label, choice);
            } else {
                const input = this.describeField(document.createElement('input'), field);
                input.type = 'text';
                input.inputMode = field.inputMode;
                input.spellcheck = false;
                this.form.append(label, input);
                lastInput = input;
            }
        }
        this.names = luckFields.map((field) => field.name);
        this.startingTexts = new Map(luckFields.map(({ name, startingText }) => [name, startingText]));
        this.fieldRules = new Map(luckFields.map(({ name, fills, resets }) => [name, { fills, resets }]));
        this.mainRateField = luckFields.find((field) => field.followsMainRate)?.name;
    }

    // A live line for each of the engine's result lines, after the fields.
    makeLines(resultLines) {
        const lines = resultLines.map(({ key, id, isMessage }) => {
            const line = document.createElement('p');
            line.id = id;
            line.className = isMessage ? 'message luck-line' : 'luck-line';
            line.setAttribute('role', 'status');
            this.lines[key] = line;
            return line;
        });
        this.view.querySelector('.diary-opener').after(...lines);
    }

    // The table's column headings and its rows, named, with empty cells.
    makeTable({ rowNames, tableColumns }) {
        const headings = this.view.querySelector('#luck-table thead tr');
        for (const column of tableColumns) {
            const heading = document.createElement('th');
            heading.scope = 'col';
            heading.textContent = column;
            headings.append(heading);
        }
        for (const name of rowNames) {
            const row = this.tableBody.insertRow();
            const heading = document.createElement('th');
            heading.scope = 'row';
            heading.textContent = name;
            row.append(heading);
            tableColumns.forEach(() => row.insertCell());
        }
        this.rows = [...this.tableBody.rows];
    }

    describeField(element, { name, startingText }) {
        element.id = `luck-${name}`;
        element.name = name;
        element.value = startingText;
        return element;
    }

    field(name) {
        return this.form.elements[name];
    }

    fieldText(name) {
        return this.field(name).value;
    }

    // The two counts as the diary's rules say: while it holds an evening
    // they are its sums and cannot be typed into, and the note beside them
    // says why, to a screen reader too; a text given (its sums, or empty
    // when it was emptied) goes into its field, none leaves it as typed.
    showDiaryCounts({ fromDiary, killed, collected }) {
        this.countsNote.hidden = !fromDiary;
        for (const name of this.countFields) {
            this.field(name).readOnly = fromDiary;
            this.field(name).toggleAttribute('aria-describedby', fromDiary);
            if (fromDiary) {
                this.field(name).setAttribute('aria-describedby', this.countsNote.id);
            }
        }
        const texts = [killed, collected];
        if (this.countFields.some((name, index) => texts[index] !== null && this.field(name).value !== texts[index])) {
            this.countFields.forEach((name, index) => {
                if (texts[index] !== null) {
                    this.field(name).value = texts[index];
                }
            });
            this.carriesFields = true;
            this.changedByProgram();
        }
    }

    // The diary's pace, put into the rate as if typed.
    setRateText(text) {
        this.field(this.mainRateField).value = text;
        this.rateSet = true;
        this.carriesFields = true;
        this.changedByProgram();
    }

    changedByProgram() {
        this.asked();
        this.update();
        this.farms.keepFieldsSoon();
        this.onFieldsChanged();
    }

    // The fields as typed, by name; the address carries them. Before the
    // fields are made, what an address gave.
    fieldTexts() {
        if (!this.names) {
            return Object.fromEntries(this.waitingTexts);
        }
        return Object.fromEntries(this.names.map((name) => [name, this.field(name).value]));
    }

    // Texts by name for the fields there are; a level not in the list (an
    // old link, a hand-made one) leaves the list as it was.
    setTexts(texts) {
        for (const name of this.names) {
            if (!texts.has(name)) {
                continue;
            }
            const text = texts.get(name);
            const isListed = this.field(name) !== this.level
                || [...this.level.options].some((option) => option.value === text);
            if (isListed) {
                this.field(name).value = text;
            }
        }
    }

    // Fields an address carries: they win over what was kept.
    setFieldTexts(texts) {
        if (this.names) {
            this.setTexts(texts);
            this.asked();
        } else {
            this.waitingTexts = new Map(texts);
        }
        // A link carries every field, the rate among them.
        const linked = texts.size > 0 && (!this.names || this.names.some((name) => texts.has(name)));
        this.carriesFields ||= linked;
        this.rateSet ||= linked;
    }

    // Another farm's fields, as kept; those it never kept as they start.
    // The fields shown so far are kept first, as the farm they were.
    showFarm(farm) {
        this.farms.keepFieldsNow();
        this.farm = farm;
        for (const name of this.names) {
            this.field(name).value = this.startingTexts.get(name);
        }
        this.setTexts(this.farms.readFields(farm, this.names));
        this.note = '';
        this.carriesFields = true;
        this.asked();
        this.update();
        this.onFieldsChanged();
    }

    // A farm's fields as kept, for the table of all farms.
    keptTexts(farm) {
        return this.farms.keptFields(farm, this.names);
    }

    // What another tab kept of this farm's fields, shown as if typed,
    // but not kept again from here.
    takeKeptElsewhere() {
        const texts = this.farms.takeFieldsKeptElsewhere(this.farm, this.fieldTexts());
        if (texts.size === 0) {
            return;
        }
        this.setTexts(texts);
        this.asked();
        this.update();
        this.onFieldsChanged();
    }

    say(text) {
        this.note = text;
        this.lines.message.textContent = text;
    }

    // Fills the fields from a report row, or, with none, keeps them; the
    // first time the rate is the main view's.
    async showFor(row, mainRateText) {
        await this.ready;
        if (row) {
            this.setTexts(new Map(Object.entries(row)));
            if (!this.materialsOfLevel.has(row.level)) {
                this.level.value = '';
            }
        } else if (!this.rateSet) {
            this.field(this.mainRateField).value = mainRateText;
        }
        this.rateSet = true;
        this.carriesFields = true;
        this.asked();
        this.farms.keepFieldsSoon();
        this.onFieldsChanged();
    }

    edited(field) {
        this.note = '';
        const { fills, resets } = this.fieldRules.get(field.name);
        if (fills && field.value) {
            this.field(fills).value = this.materialsOfLevel.get(field.value);
        }
        if (resets) {
            this.field(resets).value = '';
        }
        this.asked();
        this.update();
        this.farms.keepFieldsSoon();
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
                const frame = pictureFrame(this.width || this.svg.getBoundingClientRect().width,
                    this.pictureSize, this.font);
                this.pictureAsked = false;
                try {
                    if (this.fieldsShown !== asking) {
                        const result = await callEngine('readOutLuck', this.fieldTexts(), decimalSeparator, frame);
                        if (asking === this.fieldsAsked) {
                            this.show(result);
                            this.drawPicture(result.picture, frame);
                        }
                    } else {
                        const laidOut = await callEngine('layOutPicture', frame, decimalSeparator);
                        if (laidOut.message) {
                            this.lines.message.textContent = laidOut.message;
                        }
                        this.drawPicture(laidOut.picture, frame);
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

    // Only what is being replaced is busy: the lines stay live regions a
    // screen reader hears.
    setBusy(busy) {
        for (const replaced of [this.tableBody, this.svg]) {
            replaced.setAttribute('aria-busy', String(busy));
        }
    }

    show(result) {
        for (const [name, line] of Object.entries(this.lines)) {
            // What the player just did is said before what the fields say.
            line.textContent = (name === 'message' && this.note) || (result[name] ?? '');
        }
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
        this.show({ message: failure.message, rows: [] });
        this.drawPicture(null);
    }
}
