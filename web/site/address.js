// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Keeps the address's fragment in step with the page. Browsers limit how
// often a page may rewrite its address (WebKit throws after 100 times in
// 30 s), so a change is written at most twice a second, and at once when
// the page is hidden or a view is pushed. A refused write never stops the
// page: the address is only a copy of what is shown, written again until
// the browser takes it.
const QuietMilliseconds = 500;

export class Address {
    constructor(stateNow) {
        this.stateNow = stateNow;
        this.timer = null;
        this.pending = false;
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') {
                this.flush();
            }
        });
        window.addEventListener('pagehide', () => this.flush());
    }

    // Something the address carries has changed.
    changed() {
        this.pending = true;
        if (this.timer === null) {
            this.timer = setTimeout(() => {
                this.timer = null;
                this.flush();
            }, QuietMilliseconds);
        }
    }

    flush() {
        if (this.pending) {
            this.pending = false;
            this.write((address) => history.replaceState({ ...history.state, ours: true }, '', address));
        }
    }

    // A new entry, for a view the player opened: Back returns from it.
    push() {
        this.pending = false;
        // Our own entries are marked: Back and Forward among them change only
        // the view, while a link opened in this tab brings its fields too.
        this.write((address) => history.pushState({ ours: true, pushed: true }, '', address));
    }

    write(change) {
        try {
            change(`#${this.stateNow()}`);
        } catch {
            // Refused for now: written again a moment later, as a change is.
            this.changed();
        }
    }
}
