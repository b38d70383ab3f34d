// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view: six fields, the standing, the table and the picture,
// following each keystroke. The engine works in a worker; keystrokes that
// come while it works coalesce into one request, and a result for fields
// that have changed since is dropped.
import { callEngine, decimalSeparator } from './engine-client.js';
import { drawPicture, measureFont, pictureFrame } from './picture.js';

const FieldNames = ['chance', 'materials', 'level', 'rate', 'income', 'killed', 'collected'];

export class LuckView {
    constructor(view, onFieldsChanged) {
        this.view = view;
        this.form = view.querySelector('#luck-form');
        this.level = view.querySelector('#level');
        this.message = view.querySelector('#luck-message');
        this.standing = view.querySelector('#standing');
        this.rows = [...view.querySelectorAll('#luck-table tbody tr')];
        this.svg = view.querySelector('#picture');
        this.drawing = view.querySelector('#picture-drawing');
        this.onFieldsChanged = onFieldsChanged;
        this.filledOnce = false;
        this.asked = 0;
        this.running = false;
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.form.addEventListener('input', (event) => this.edited(event.target));
        new ResizeObserver(() => this.update()).observe(this.svg);
        this.ready = this.start();
    }

    async start() {
        const [levels, texts] = await Promise.all([callEngine('levels'), callEngine('measuredTexts')]);
        this.materialsOfLevel = new Map(levels);
        for (const [level] of levels) {
            this.level.append(new Option(level, level));
        }
        this.font = measureFont(this.svg, texts);
        this.level.value = this.field('level').dataset.wanted ?? '110';
    }

    field(name) {
        return this.form.elements[name];
    }

    // The fields as typed, by name; the address carries them.
    fieldTexts() {
        return Object.fromEntries(FieldNames.map((name) => [name, this.field(name).value]));
    }

    setFieldTexts(texts) {
        for (const name of FieldNames) {
            if (texts.has(name)) {
                this.field(name).value = texts.get(name);
                this.filledOnce = true;
            }
        }
        // The level list may not be filled yet: it takes the level when it is.
        if (texts.has('level')) {
            this.level.dataset.wanted = texts.get('level');
            this.level.value = texts.get('level');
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
        this.onFieldsChanged();
        this.update();
    }

    edited(field) {
        if (field === this.level) {
            if (field.value) {
                this.field('materials').value = this.materialsOfLevel.get(field.value);
            }
        } else if (field.name === 'materials') {
            this.level.value = '';
        }
        this.onFieldsChanged();
        this.update();
    }

    // Asks for the luck of the fields as they are now.
    update() {
        if (this.view.hidden || !this.font) {
            return;
        }
        this.asked += 1;
        if (!this.running) {
            this.run();
        }
    }

    async run() {
        this.running = true;
        this.view.setAttribute('aria-busy', 'true');
        let shown = 0;
        while (shown !== this.asked) {
            const asking = this.asked;
            const frame = pictureFrame(this.svg, this.font);
            const result = await callEngine('luck', this.fieldTexts(), decimalSeparator, frame);
            if (asking === this.asked) {
                this.show(result, frame);
            }
            shown = asking;
        }
        this.running = false;
        this.view.setAttribute('aria-busy', 'false');
    }

    show(result, frame) {
        this.message.textContent = result.message;
        this.standing.textContent = result.standing;
        this.rows.forEach((row, index) => {
            const cells = result.rows[index] ?? ['', '', '', ''];
            [...row.cells].slice(1).forEach((cell, column) => {
                cell.textContent = cells[column + 1];
            });
        });
        drawPicture(this.svg, this.drawing, result.picture, frame);
    }
}
