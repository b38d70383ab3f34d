// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Keeps the address's fragment in step with the page. Browsers limit how
// often a page may rewrite its address (WebKit throws after 100 times in
// 30 s), so a change is written at most twice a second, and at once when
// the tab is left or a view is pushed. A refused write never stops the
// page: the address is only a copy of what is shown. It is written again a
// moment later, a push as a push, so that Back still leaves the view; a
// browser that refuses MostTries times in a row is left alone until the
// next change.
const QuietMilliseconds = 500;
export const MostTries = 5;
// The addresses this tab wrote, newest last: a reload, Back or Forward to
// one of them is the page's own, not a link. Kept in the tab's session
// storage in the same moment as the address is written, where no reload
// loses it: an entry's state is dropped by WebKit when written as the page
// leaves, and by Chromium under load.
const OwnAddressesKey = 'tallowick.own-addresses';
const MostOwnAddresses = 50;

function ownAddresses() {
    try {
        const list = JSON.parse(sessionStorage.getItem(OwnAddressesKey) ?? '[]');
        return Array.isArray(list) ? list : [];
    } catch {
        return [];
    }
}

// The address just written, as this tab's own.
function markOwn() {
    try {
        const fragment = location.hash;
        const list = ownAddresses().filter((each) => each !== fragment);
        list.push(fragment);
        sessionStorage.setItem(OwnAddressesKey, JSON.stringify(list.slice(-MostOwnAddresses)));
    } catch {
        // A tab that keeps nothing knows its own entries by their state alone.
    }
}

// Whether the address shown is one this tab wrote itself.
export function isOwnAddress() {
    return history.state?.ours === true || ownAddresses().includes(location.hash);
}

export class Address {
    constructor(stateNow) {
        this.stateNow = stateNow;
        this.timer = null;
        // What is waiting to be written: 'replace', 'push' or nothing.
        this.pending = null;
        this.refusals = 0;
        // Never written from the moment the page starts to leave (a reload,
        // a link) until it is shown again: written while the browser loads
        // the next page, or as this one unloads, the entry lost its state
        // (WebKit, Chromium under load), and the page loaded then took its
        // own address for a link and asked about it. The player's own
        // press or key after a leave that never came (a download) ends it.
        this.leaving = false;
        const leave = () => {
            this.leaving = true;
        };
        const stay = () => {
            this.leaving = false;
            if (this.pending !== null) {
                this.writeSoon();
            }
        };
        window.addEventListener('beforeunload', leave);
        window.addEventListener('pagehide', leave);
        window.addEventListener('pageshow', stay);
        window.addEventListener('pointerdown', stay, true);
        window.addEventListener('keydown', stay, true);
        // Written when the tab is left for another, after the events of a
        // page that unloads.
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') {
                setTimeout(() => this.flush());
            }
        });
    }

    // Something the address carries has changed.
    changed() {
        // A push still waiting stays one: it writes the newest state too.
        this.pending ??= 'replace';
        this.refusals = 0;
        this.writeSoon();
    }

    flush() {
        if (this.leaving) {
            return;
        }
        const pending = this.pending;
        this.pending = null;
        if (pending === 'push') {
            this.write(() => history.pushState(PushedState, '', this.fragment()), 'push');
        } else if (pending === 'replace') {
            this.write(() => history.replaceState({ ...history.state, ours: true }, '', this.fragment()),
                'replace');
        }
    }

    // A new entry, for a view the player opened: Back returns from it.
    push() {
        this.pending = 'push';
        this.refusals = 0;
        this.flush();
    }

    writeSoon() {
        if (this.timer === null) {
            this.timer = setTimeout(() => {
                this.timer = null;
                this.flush();
            }, QuietMilliseconds);
        }
    }

    fragment() {
        return `#${this.stateNow()}`;
    }

    write(change, kind) {
        try {
            change();
        } catch {
            this.refusals += 1;
            if (this.refusals < MostTries) {
                this.pending = kind;
                this.writeSoon();
            }
            return;
        }
        this.refusals = 0;
        markOwn();
    }
}

// Our own entries are marked: Back and Forward among them change only the
// view, while a link opened in this tab brings its fields too.
const PushedState = Object.freeze({ ours: true, pushed: true });
