// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// "Общий шанс": the chosen farm's pool of players, a row each with its name
// and counts typed into the table's cells, and what they say together under
// it. The rules, the lines and the picture are the engine's; the pool is
// kept with its farm through `Farms`, never over one this tab has not read.
// A link's players come in through `followLink`.
import { callEngine, decimalSeparator } from './engine-client.js';
import { whenWidthChanges } from './page-events.js';
import { drawPoolPicture, measureFont, pictureFrame, withTextsMeasured } from './picture.js';

const TypedColumns = ['name', 'killed', 'collected'];

export class PoolPanel {
    constructor(view, luckStart, { farms, luck, confirm, showFailure, showView, openFarmChoice, onChanged }) {
        this.view = view;
        this.farms = farms;
        this.luck = luck;
        this.confirm = confirm;
        this.showFailure = showFailure;
        this.showView = showView;
        this.openFarmChoice = openFarmChoice;
        this.onChanged = onChanged;
        this.tableHead = view.querySelector('#pool-table thead tr');
        this.tableBody = view.querySelector('#pool-table tbody');
        this.lines = {
            all: view.querySelector('#pool-all'),
            oneChance: view.querySelector('#pool-one-chance'),
            different: view.querySelector('#pool-different'),
        };
        this.message = view.querySelector('#pool-message');
        this.svg = view.querySelector('#pool-picture');
        this.drawing = view.querySelector('#pool-picture-drawing');
        this.description = view.querySelector('#pool-picture-text');
        this.fileInput = view.querySelector('#pool-files');
        this.removeButton = view.querySelector('#remove-player');
        this.takeButton = view.querySelector('#take-chance');
        // The pool shown, as the text it is kept as; the row chosen to remove.
        this.text = '';
        this.players = [];
        this.chance = '';
        this.chosenRow = null;
        // A kept pool that could not be read nor set aside is never written over.
        this.unkeepable = false;
        this.width = 0;
        this.working = Promise.resolve();
        view.querySelector('#add-player').addEventListener('click', () => this.act(() => this.addPlayer()));
        view.querySelector('#pool-from-diary').addEventListener('click', () => this.fileInput.click());
        this.fileInput.addEventListener('change', () => this.act(() => this.addDiaries()));
        view.querySelector('#pool-from-farm').addEventListener('click', () => this.act(() => this.addFarm()));
        this.removeButton.addEventListener('click', () => this.act(() => this.removePlayer()));
        this.takeButton.addEventListener('click', () => this.takeChance());
        // The row as typed when the cell is left: a change still on its way
        // may show the row anew before this one's turn.
        this.tableBody.addEventListener('change', (event) => {
            const row = event.target.closest('tr');
            const typed = TypedColumns.map((column) => row.querySelector(`[name="${column}"]`).value);
            this.act(() => this.mend(row.sectionRowIndex, typed));
        });
        this.tableBody.addEventListener('focusin', (event) => this.choose(event.target.closest('tr')?.sectionRowIndex));
        // The picture's height follows its rows: its width is the view's,
        // watched on the heading, whose size the picture never changes.
        whenWidthChanges(view.querySelector('#pool-title'), (width) => {
            this.width = width;
            this.update().catch(showFailure);
        });
        farms.listen({
            pool: (farm) => {
                if (farm === this.farm) {
                    this.act(() => this.showFarm(farm));
                }
            },
        });
        this.ready = this.start(luckStart);
    }

    async start(luckStart) {
        const start = await luckStart;
        this.fields = start.diary;
        this.settings = await callEngine('poolStart');
        this.tableHead.append(...this.settings.columns.map((column) => {
            const heading = document.createElement('th');
            heading.scope = 'col';
            heading.textContent = column;
            return heading;
        }));
        this.font = measureFont(this.svg, this.settings.measuredTexts);
        await this.luck.ready;
        await this.showFarm(this.luck.farm);
        this.view.dataset.ready = '';
    }

    // One change after another; a failure is shown.
    act(change) {
        this.working = this.working.then(change).catch((failure) => this.showFailure(failure));
        return this.working;
    }

    // Another farm chosen: its pool.
    showChosenFarm(farm) {
        return this.act(async () => {
            await this.ready;
            await this.showFarm(farm);
        });
    }

    // What goes in the address: the pool's text, when it has players.
    get linkText() {
        return this.players.length > 0 ? this.text : '';
    }

    // The farm's pool as kept, with what is to be said of it; one that
    // cannot be read is set aside and said.
    async showFarm(farm, toSay = '') {
        const sameFarm = farm === this.farm;
        this.farm = farm;
        this.unkeepable = false;
        this.chosenRow = null;
        const kept = await this.farms.readPool(farm);
        const read = await callEngine('readPool', kept ?? '');
        // Read again and the same: what was said stays.
        let said = toSay || (sameFarm && read.text === this.text ? this.message.textContent : '');
        if (read.unreadable) {
            const aside = await this.farms.setAsidePool(farm, kept);
            const texts = await callEngine('poolTexts', '', read.unreadable, aside ?? '');
            said = aside ? texts.setAside : texts.notSetAside;
            this.unkeepable = !aside;
        }
        await this.showPool(read, said);
    }

    // The pool, then what was said of it: the rows are shown by then.
    async showPool(answer, said) {
        this.text = answer.text;
        this.players = answer.players;
        this.chance = answer.chance;
        this.removeButton.disabled = this.chosenRow === null || this.chosenRow >= this.players.length;
        this.takeButton.disabled = this.chance === '';
        this.onChanged();
        await this.update();
        this.message.textContent = said;
    }

    // A change the engine made, kept before it is shown; a refusal is said
    // and the pool is shown again as it was, its cells too.
    async changed(answer) {
        const asItWas = { text: this.text, players: this.players, chance: this.chance };
        if (answer.message && answer.text === this.text) {
            await this.showPool(asItWas, answer.message);
            return;
        }
        const outcome = this.unkeepable ? 'unkept' : await this.farms.keepPool(this.farm, answer.text);
        if (outcome === 'elsewhere') {
            await this.showFarm(this.farm, this.settings.changedElsewhere);
        } else if (outcome !== 'kept' && outcome !== 'gone') {
            await this.showPool(asItWas, this.settings.notKept);
        } else {
            await this.showPool(answer, answer.message);
        }
    }

    async addPlayer() {
        await this.ready;
        await this.changed(await callEngine('changePool', this.text, { add: true }));
        // Typing starts at the new player's name.
        this.tableBody.rows[this.players.length - 1]?.querySelector('input')?.select();
    }

    async mend(index, [name, killed, collected]) {
        await this.ready;
        await this.changed(await callEngine('changePool', this.text, { mend: index, name, killed, collected }));
    }

    // Each file's sums, its player named by the file's name; a file that
    // cannot be used is said, and the others still come.
    async addDiaries() {
        const files = [...this.fileInput.files];
        this.fileInput.value = '';
        await this.ready;
        const said = [];
        for (const file of files) {
            const csv = await file.slice(0, this.fields.mostCsvBytes + 1).text();
            const answer = await callEngine('addPoolDiary', this.text, file.name, csv);
            if (answer.message) {
                said.push(answer.message);
            }
            if (answer.text !== this.text) {
                await this.changed({ ...answer, message: '' });
            }
        }
        this.message.textContent = said.join(' ');
    }

    // A farm of the player's, by its counts: the chosen one's as typed, the
    // others' as kept. Only farms whose counts can be read are offered.
    async addFarm() {
        await this.ready;
        const farms = this.farms.farms.map(({ id, name }) => {
            const texts = id === this.farms.chosen ? this.luck.fieldTexts() : this.luck.keptTexts(id);
            return { id, name, killed: texts[this.fields.killedField] ?? '', collected: texts[this.fields.collectedField] ?? '' };
        });
        const offered = await callEngine('poolFarms', farms);
        const farm = offered.length === 0 ? null : await this.openFarmChoice(offered);
        if (farm === null) {
            return;
        }
        await this.changed(await callEngine('changePool', this.text, { player: farm }));
    }

    choose(index) {
        this.chosenRow = index ?? null;
        for (const row of this.tableBody.rows) {
            row.classList.toggle('chosen', row.sectionRowIndex === this.chosenRow);
        }
        this.removeButton.disabled = this.chosenRow === null;
    }

    async removePlayer() {
        await this.ready;
        if (this.chosenRow === null) {
            return;
        }
        const index = this.chosenRow;
        this.chosenRow = null;
        await this.changed(await callEngine('changePool', this.text, { remove: index }));
    }

    // "Взять общий шанс": the fraction of all rows into the chance field,
    // and the luck view follows it.
    takeChance() {
        if (!this.chance) {
            return;
        }
        this.luck.setFieldTexts(new Map([[this.fields.chanceField, this.chance]]));
        this.luck.changedByProgram();
        this.showView('luck');
    }

    // A link's players: taken when the farm has none or the player agrees;
    // a link's pool that cannot be read is said and left out.
    async followLink(text) {
        await this.ready;
        const read = await callEngine('readPool', text);
        const texts = await callEngine('poolTexts', this.farms.chosenName, read.unreadable, '');
        if (read.unreadable) {
            this.luck.say(texts.linkNotTaken);
            this.message.textContent = texts.linkNotTaken;
            return;
        }
        if (read.text === this.text) {
            return;
        }
        if (this.players.length > 0 && !(await this.confirm(texts.linkQuestion))) {
            return;
        }
        await this.changed({ ...read, message: '' });
    }

    // The table, the lines and the picture for the pool shown.
    async update() {
        if (!this.settings) {
            return;
        }
        const font = withTextsMeasured(this.font, this.svg, this.players.map((player) => player.name));
        const frame = pictureFrame(this.width, { height: 0 }, font);
        const shown = await callEngine('readOutPool', this.text, decimalSeparator, frame);
        this.lines.all.textContent = shown.all;
        this.lines.oneChance.textContent = shown.oneChance;
        this.lines.different.textContent = shown.different;
        if (shown.message) {
            this.message.textContent = shown.message;
        }
        this.showRows(shown.rows);
        this.description.textContent = shown.picture?.textAlternative ?? '';
        this.svg.style.height = `${shown.picture?.height ?? 0}px`;
        drawPoolPicture(this.svg, this.drawing, shown.picture, { ...frame, height: shown.picture?.height ?? 0 });
    }

    // A row a player: the name and counts in fields of their own, named by
    // their column; the rest as the engine worked them out. Rows are
    // changed in place, and a field being typed into keeps what is typed.
    showRows(rows) {
        while (this.tableBody.rows.length > rows.length) {
            this.tableBody.rows[this.tableBody.rows.length - 1].remove();
        }
        while (this.tableBody.rows.length < rows.length) {
            this.tableBody.append(this.newRow());
        }
        rows.forEach((cells, index) => {
            const row = this.tableBody.rows[index];
            row.classList.toggle('chosen', index === this.chosenRow);
            cells.forEach((text, column) => {
                const cell = row.cells[column];
                if (column >= TypedColumns.length) {
                    cell.textContent = text;
                    return;
                }
                const input = cell.firstChild;
                input.setAttribute('aria-label', `${this.settings.columns[column]}, ${cells[0]}`);
                if (input !== document.activeElement) {
                    input.value = text;
                }
            });
        });
    }

    newRow() {
        const row = document.createElement('tr');
        this.settings.columns.forEach((column, index) => {
            const cell = document.createElement(index === 0 ? 'th' : 'td');
            if (index === 0) {
                cell.scope = 'row';
            }
            // A phone shows each cell beside its column's name.
            cell.dataset.label = column;
            if (index < TypedColumns.length) {
                const input = document.createElement('input');
                input.type = 'text';
                input.name = TypedColumns[index];
                input.spellcheck = false;
                input.inputMode = index === 0 ? 'text' : 'numeric';
                cell.append(input);
            }
            row.append(cell);
        });
        return row;
    }
}
