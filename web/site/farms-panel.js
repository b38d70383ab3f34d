// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The player's farms: "Ферма:" and its buttons above the luck view's
// fields, and the view of all farms at a glance. The engine holds the list
// and its rules; this shows the list, has the store keep what the engine
// gives to keep, and shows the chosen farm's fields and diary through the
// luck and diary views. One farm change is on its way at a time, and each
// is made on the list as kept then: a list another tab changed is taken
// first, this tab's chosen farm staying chosen while it is there.
import { callEngine, decimalSeparator } from './engine-client.js';

export class FarmsPanel {
    // `askName(title, name)` answers the name typed or null; `confirm`
    // asks a question; `showView(name)` opens a view; `store` keeps.
    constructor({ luckView, farmsView, engineStart, store, askName, confirm, showFailure, showView }) {
        this.choice = luckView.querySelector('#farm-choice');
        this.removeButton = luckView.querySelector('#remove-farm');
        // What was mended or set aside of the kept list, said until the
        // player changes the farms.
        this.note = luckView.querySelector('#farm-note');
        this.farmsView = farmsView;
        this.tableHead = farmsView.querySelector('#farms-table thead tr');
        this.tableBody = farmsView.querySelector('#farms-table tbody');
        this.store = store;
        this.askName = askName;
        this.confirm = confirm;
        this.showFailure = showFailure;
        this.showView = showView;
        this.chosen = null;
        this.chosenName = '';
        this.farms = [];
        this.notes = [];
        // The farm the page's own address shows when it is reloaded.
        this.nameOnStart = null;
        this.working = Promise.resolve();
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
        // The farm chosen when the page opens, for the luck view's fields.
        this.ready = this.start(engineStart);
        store.onChangeElsewhere(({ list }) => {
            if (list) {
                this.act(() => this.takeListKeptElsewhere());
            }
        });
    }

    // The luck and diary views show the chosen farm's fields and diary.
    attach(luck, diary) {
        this.luck = luck;
        this.diary = diary;
        this.ready.then(() => {
            if (this.notes.length > 0) {
                this.note.textContent = this.notes.join(' ');
            }
        });
    }

    async start(engineStart) {
        const start = await engineStart;
        this.texts = start.keeping;
        this.store.start(start.keeping);
        const { list, setAside } = await this.store.readList();
        const started = await callEngine('startFarms', list, this.store.allKeys(), setAside);
        this.notes.push(...started.notes);
        this.showList(started);
        // Kept once mended; a player with one farm keeps no list at all.
        if (started.notes.length > 0) {
            this.store.keepList(started.toKeep);
        }
        const named = this.nameOnStart === null ? null : await callEngine('farmNamed', this.nameOnStart);
        if (named !== null && named !== this.chosen) {
            const chosen = await callEngine('chooseFarm', named);
            this.store.keepList(chosen.toKeep);
            this.showList(chosen);
        }
        return this.chosen;
    }

    // The list another tab kept, with this tab's chosen farm while it is
    // there; a farm this tab showed that is gone is said. Whether the
    // chosen farm is another now.
    async takeNewerList() {
        if (!this.store.listChangedElsewhere()) {
            return false;
        }
        const shown = { id: this.chosen, name: this.chosenName };
        const { list } = await this.store.readList();
        let answer = await callEngine('startFarms', list, this.store.allKeys(), undefined);
        if (answer.farms.some(({ id }) => id === shown.id)) {
            answer = await callEngine('chooseFarm', shown.id);
        } else {
            const { removedElsewhere } = await callEngine('farmTexts', shown.name);
            this.luck.keeping.cancel();
            this.diary.forget(shown.id);
            this.removedNote = removedElsewhere;
        }
        this.showList(answer);
        return answer.chosen !== shown.id;
    }

    async takeListKeptElsewhere() {
        await this.ready;
        const chosenChanged = await this.store.turn(() => this.takeNewerList());
        if (chosenChanged) {
            await this.showChosen();
        } else if (!this.farmsView.hidden) {
            await this.update();
        }
        if (this.removedNote) {
            this.luck.say(this.removedNote);
            this.removedNote = null;
        }
    }

    // A change of the list, made on it as kept when its turn comes: the
    // engine's answer to `call`, which `made` then keeps and shows.
    async changeList(call) {
        let chosenChanged = false;
        const answer = await this.store.turn(async () => {
            chosenChanged = await this.takeNewerList();
            const shown = this.chosen;
            const made = await call();
            if (this.made(made) === 'full') {
                // No room for the list: the change is undone, before a
                // reload loses it without a word.
                const { list } = await this.store.readList();
                await callEngine('startFarms', list, this.store.allKeys(), undefined);
                const kept = await callEngine('chooseFarm', shown);
                this.showList(kept.message ? await callEngine('chooseFarm', kept.chosen) : kept);
                this.luck.say(this.texts.farmsDoNotFit);
                return { ...made, message: this.texts.farmsDoNotFit };
            }
            return made;
        });
        if (this.removedNote) {
            this.luck.say(this.removedNote);
            this.removedNote = null;
        }
        return { answer, chosenChanged };
    }

    // Before the page starts: the farm its own address names, when it has
    // one by that name still.
    showOnStart(name) {
        this.nameOnStart = name ?? null;
    }

    // One change after another: a press while one is on its way waits.
    act(change) {
        this.working = this.working.then(change).catch((failure) => this.showFailure(failure));
        return this.working;
    }

    showList(answer) {
        this.farms = answer.farms;
        this.chosen = answer.chosen;
        this.chosenName = answer.chosenName;
        this.freeName = answer.freeName;
        this.choice.replaceChildren(...answer.farms.map(({ id, name }) => new Option(name, id, false, id === answer.chosen)));
        this.removeButton.disabled = !answer.canRemove;
        this.store.useKeys(answer.keys);
    }

    // A change the engine made is kept and shown; a refusal is said on
    // the luck view's message line, nothing changed. How the store kept it,
    // or false for a refusal.
    made(answer) {
        this.note.textContent = '';
        if (answer.message) {
            this.showList({ ...answer, chosen: this.chosen, chosenName: this.chosenName });
            this.luck.say(answer.message);
            return false;
        }
        const kept = this.store.keepList(answer.toKeep);
        this.showList(answer);
        return kept;
    }

    async showChosen() {
        this.luck.showFarm(this.chosen);
        await this.diary.showFarm(this.chosen);
        if (!this.farmsView.hidden) {
            await this.update();
        }
    }

    async choose(id) {
        await this.ready;
        if (id === this.chosen) {
            return;
        }
        const { answer, chosenChanged } = await this.changeList(() => callEngine('chooseFarm', id));
        if (!answer.message || chosenChanged) {
            await this.showChosen();
        }
    }

    async add() {
        await this.ready;
        const name = await this.askName(this.texts.newFarmTitle, this.freeName);
        if (name === null) {
            return;
        }
        const { answer, chosenChanged } = await this.changeList(
            () => callEngine('addFarm', name, this.store.allKeys()));
        if (!answer.message || chosenChanged) {
            await this.showChosen();
        }
    }

    async rename() {
        await this.ready;
        const name = await this.askName(this.texts.renameFarmTitle, this.chosenName);
        if (name !== null) {
            const renaming = this.chosen;
            const { chosenChanged } = await this.changeList(() => callEngine('renameFarm', renaming, name));
            if (chosenChanged) {
                await this.showChosen();
            }
            this.luck.onFieldsChanged();
        }
    }

    async remove() {
        await this.ready;
        await this.diary.idle;
        const { removeQuestion } = await callEngine('farmTexts', this.chosenName);
        if (!await this.confirm(removeQuestion)) {
            return;
        }
        const removing = this.chosen;
        // The list first: a page closed before the farm's keys are gone
        // leaves keys no farm names and no new farm takes.
        const { answer, chosenChanged } = await this.changeList(async () => {
            const removed = await callEngine('removeFarm', removing);
            if (!removed.message) {
                this.luck.keeping.cancel();
                this.diary.forget(removed.removed);
            }
            return removed;
        });
        if (!answer.message) {
            this.store.forgetFarm(answer.removed);
        }
        if (!answer.message || chosenChanged) {
            await this.showChosen();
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
            const id = await callEngine('farmNamed', name);
            // Said by the name the player's own farm has.
            const said = await callEngine('farmTexts', this.farms.find((farm) => farm.id === id)?.name ?? name);
            if (id === null) {
                const { answer } = await this.changeList(() => callEngine('addFarm', name, this.store.allKeys()));
                if (!answer.message) {
                    await this.showChosen();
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
        const fields = this.farms.map(({ id }) => ({
            id,
            fields: id === this.chosen ? this.luck.fieldTexts() : this.luck.keptTexts(id),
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
            if (id === this.chosen) {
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
