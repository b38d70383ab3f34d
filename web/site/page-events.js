// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the views listen for alike: the page being hidden, and a picture's
// width changing.

// Closing the tab, or leaving it for another app: what is kept a moment
// after a change is kept at once.
export function whenPageHides(keepNow) {
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') {
            keepNow();
        }
    });
    window.addEventListener('pagehide', keepNow);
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
