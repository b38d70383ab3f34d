// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the views do alike: keep what changed a moment later, or at once
// when the page is hidden, and follow a picture's width.

// Calls `hidden()` when the tab is closed or left for another app: the last
// moment to keep anything.
export function whenPageHides(hidden) {
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') {
            hidden();
        }
    });
    window.addEventListener('pagehide', () => hidden());
}

// Keeps by `keep()` a moment after the last change (`soon()`), and at once
// when the tab is closed or left for another app.
export class KeepSoon {
    constructor(keep) {
        this.keep = keep;
        this.timer = null;
        // The keeping under way, if any.
        this.running = Promise.resolve();
        // Set once the engine says how long a moment is.
        this.delay = 0;
        whenPageHides(() => this.now());
    }

    soon() {
        clearTimeout(this.timer);
        this.timer = setTimeout(() => this.now(), this.delay);
    }

    // What was waiting is not kept: its farm is gone.
    cancel() {
        clearTimeout(this.timer);
        this.timer = null;
    }

    now() {
        if (this.timer !== null) {
            clearTimeout(this.timer);
            this.timer = null;
            this.running = Promise.resolve(this.keep()).catch(() => {});
        }
    }

    // What was waiting kept now, and the keeping under way ended: what it
    // says comes before what is done next.
    settle() {
        this.now();
        return this.running;
    }
}

// Calls `changed(width)` with each new width of the element. Gecko gives an
// <svg>'s clientWidth as 0: the observer's own entry says how wide it is.
export function whenWidthChanges(element, changed) {
    let width = 0;
    new ResizeObserver((entries) => {
        const now = entries.at(-1).contentRect.width;
        if (now > 0 && now !== width) {
            width = now;
            changed(width);
        }
    }).observe(element);
}
