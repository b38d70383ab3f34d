// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The clock's floor, run in the page: one letter added to the element at
// `selector` at a random moment of a frame, and the time to the end of the
// frame that shows it. No press can be painted sooner than this.
export async function oneLetterToPaint(selector) {
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    const start = performance.now();
    const letter = document.createElement('span');
    letter.textContent = 'x';
    document.querySelector(selector).append(letter);
    await new Promise(requestAnimationFrame);
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(0);
    });
    letter.remove();
    return performance.now() - start;
}

// In the page, once: window.frameDrawn(), the moment the next frame has
// been drawn.
export function installFrameDrawn() {
    window.frameDrawn = async () => {
        await new Promise(requestAnimationFrame);
        await new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(0);
        });
        return performance.now();
    };
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
