// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The player's farms on screen: "Ферма:" and its buttons above the luck
// view's fields, and the view of all farms at a glance. The farms are
// `Farms`' (farms.js), which makes and keeps each change; this asks the
// player for names and answers, shows the list, and shows the chosen
// farm's fields and diary through the luck and diary views. One farm change
// is on its way at a time.
import { callEngine, decimalSeparator } from './engine-client.js';

export class FarmsPanel {
    // `askName(title, name)` answers the name typed or null; `confirm`
    // asks a question; `showView(name)` opens a view.
    constructor({ luckView, farmsView, farms, askName, confirm, showFailure, showView }) {
        this.choice = luckView.querySelector('#farm-choice');
        this.removeButton = luckView.querySelector('#remove-farm');
        // What was mended or set aside of the kept list, said until the
        // player changes the farms.
        this.note = luckView.querySelector('#farm-note');
        this.farmsView = farmsView;
        this.tableHead = farmsView.querySelector('#farms-table thead tr');
        this.tableBody = farmsView.querySelector('#farms-table tbody');
        this.farms = farms;
        this.askName = askName;
        this.confirm = confirm;
        this.showFailure = showFailure;
        this.showView = showView;
        this.choice.addEventListener('change', () => this.act(() => this.choose(Number(this.choice.value))));
        luckView.querySelector('#new-farm').addEventListener('click', () => this.act(() => this.add()));
        luckView.querySelector('#rename-farm').addEventListener('click', () => this.act(() => this.rename()));
        this.removeButton.addEventListener('click', () => this.act(() => this.remove()));
        this.tableBody.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (button) {
                this.act(async () => {
                    await this.choose(Number(button.closest('tr').dataset.id));
                    this.showView('luck');
                });
            }
        });
        farms.listen({
            list: () => this.showList(),
            listTaken: async (chosenChanged) => {
                if (chosenChanged) {
                    await this.showChosen();
                } else if (!this.farmsView.hidden) {
                    await this.update();
                }
            },
        });
        // The farm chosen when the page opens, for the luck view's fields.
        this.ready = farms.ready;
    }

    // One change after another: a press while one is on its way waits.
    act(change) {
        return this.farms.act(change).catch((failure) => this.showFailure(failure));
    }

    // The luck, diary and pool views show the chosen farm's fields, diary and pool.
    attach(luck, diary, pool) {
        this.luck = luck;
        this.diary = diary;
        this.pool = pool;
        this.farms.listen({ said: (text) => luck.say(text) });
        this.ready.then(() => {
            if (this.farms.notes.length > 0) {
                this.note.textContent = this.farms.notes.join(' ');
            }
        });
    }

    // Before the page starts: the farm its own address names.
    showOnStart(name) {
        this.farms.showOnStart(name);
    }

    showList() {
        const { farms, chosen, canRemove } = this.farms;
        this.choice.replaceChildren(...farms.map(({ id, name }) => new Option(name, id, false, id === chosen)));
        this.removeButton.disabled = !canRemove;
    }

    async showChosen() {
        this.luck.showFarm(this.farms.chosen);
        this.pool.showChosenFarm(this.farms.chosen);
        await this.diary.showFarm(this.farms.chosen);
        if (!this.farmsView.hidden) {
            await this.update();
        }
    }

    // A change of the list; the chosen farm shown anew when it is another.
    async changed(change) {
        await this.ready;
        this.note.textContent = '';
        const { answer, chosenChanged } = await change();
        if (!answer.message || chosenChanged) {
            await this.showChosen();
        }
        this.farms.sayRemovedNote();
        return answer;
    }

    async choose(id) {
        await this.ready;
        if (id !== this.farms.chosen) {
            await this.changed(() => this.farms.choose(id));
        }
    }

    async add() {
        await this.ready;
        const name = await this.askName(this.farms.texts.newFarmTitle, this.farms.freeName);
        if (name !== null) {
            await this.changed(() => this.farms.add(name));
        }
    }

    async rename() {
        await this.ready;
        const name = await this.askName(this.farms.texts.renameFarmTitle, this.farms.chosenName);
        if (name !== null) {
            this.note.textContent = '';
            const { chosenChanged } = await this.farms.rename(this.farms.chosen, name);
            if (chosenChanged) {
                await this.showChosen();
            }
            this.farms.sayRemovedNote();
            this.luck.onFieldsChanged();
        }
    }

    async remove() {
        await this.ready;
        await this.diary.idle;
        const { removeQuestion } = await this.farms.farmTexts(this.farms.chosenName);
        if (await this.confirm(removeQuestion)) {
            await this.changed(() => this.farms.remove(this.farms.chosen));
        }
    }

    // A link that names a farm: a farm the player lacks is added with the
    // link's fields and said; one the player has is chosen, and asks first
    // when the link's fields would replace fields of the player's own.
    followLink(name, texts) {
        return this.act(async () => {
            // The diary view starts after the luck view, which starts
            // after the farms.
            await this.diary.ready;
            const id = await this.farms.farmNamed(name);
            // Said by the name the player's own farm has.
            const said = await this.farms.farmTexts(this.farms.nameOf(id) ?? name);
            if (id === null) {
                const answer = await this.changed(() => this.farms.add(name));
                if (!answer.message) {
                    this.luck.setFieldTexts(texts);
                    this.luck.changedByProgram();
                    this.luck.say(said.addedByLink);
                }
                return;
            }
            await this.choose(id);
            const kept = this.luck.keptTexts(id);
            const shown = this.luck.fieldTexts();
            const differs = [...texts].some(([field, text]) => field in shown && shown[field] !== text);
            if (!differs) {
                return;
            }
            if (Object.keys(kept).length === 0 || await this.confirm(said.linkQuestion)) {
                this.luck.setFieldTexts(texts);
                this.luck.changedByProgram();
            }
        });
    }

    // "Все фермы": each farm's fields as kept, the chosen one's as shown.
    async update() {
        // The luck view starts after the farms.
        await this.luck.ready;
        const fields = this.farms.farms.map(({ id }) => ({
            id,
            fields: id === this.farms.chosen ? this.luck.fieldTexts() : this.luck.keptTexts(id),
        }));
        const table = await callEngine('farmTable', fields, decimalSeparator);
        if (this.tableHead.cells.length === 0) {
            this.tableHead.append(...table.columns.map((column) => {
                const heading = document.createElement('th');
                heading.scope = 'col';
                heading.textContent = column;
                return heading;
            }));
        }
        this.tableBody.replaceChildren(...table.rows.map(({ id, cells }) => {
            const row = document.createElement('tr');
            row.dataset.id = id;
            const [name, ...numbers] = cells;
            // The name opens its farm.
            const heading = document.createElement('th');
            heading.scope = 'row';
            const open = document.createElement('button');
            open.type = 'button';
            open.textContent = name;
            if (id === this.farms.chosen) {
                open.setAttribute('aria-current', 'true');
            }
            heading.append(open);
            row.append(heading);
            for (const text of numbers) {
                row.insertCell().textContent = text;
            }
            return row;
        }));
        this.farmsView.dataset.ready = '';
    }
}
