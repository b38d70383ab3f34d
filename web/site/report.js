// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The report: one editable text that only ever grows. Each press adds its
// lines in blocks of a few dozen, and blocks out of sight are not laid out
// (content-visibility): a press lays out only what shows, and costs the
// same with one report above or a hundred. Notes typed anywhere in it stay.
const LinesInBlock = 64;

export class Report {
    constructor(host, engineStart) {
        this.host = host;
        try {
            host.contentEditable = 'plaintext-only';
        } catch {
            // An engine without it keeps contenteditable="true".
        }
        this.caret = null;
        // Whether "Удача…" should read the row under the caret: only when the
        // player put it there since the last press of "Расчитать".
        this.caretPlaced = false;
        engineStart.then((start) => {
            this.rowsUnderHeading = start.rowsUnderHeading;
        }, () => {});
        // Safari does not focus a clicked button, so the caret is kept as the
        // player left it, not read when "Удача…" is pressed.
        document.addEventListener('selectionchange', () => {
            const selection = document.getSelection();
            if (selection.rangeCount > 0 && this.host.contains(selection.focusNode) && selection.focusNode !== this.host) {
                this.caret = { node: selection.focusNode, offset: selection.focusOffset };
                this.caretPlaced = true;
            }
        });
    }

    append(lines) {
        if (lines.length === 0) {
            return;
        }
        // A block not yet seen is as tall as its lines, unwrapped.
        this.lineHeight ??= parseFloat(getComputedStyle(this.host).lineHeight) || 22;
        const blocks = [];
        for (let first = 0; first < lines.length; first += LinesInBlock) {
            const block = document.createElement('div');
            block.className = 'report-block';
            const blockLines = lines.slice(first, first + LinesInBlock);
            block.textContent = blockLines.join('\n');
            block.style.containIntrinsicSize = `auto ${blockLines.length * this.lineHeight}px`;
            blocks.push(block);
        }
        this.host.append(...blocks);
        this.host.scrollTop = this.host.scrollHeight;
    }

    // The lines that "Удача…" reads: the caret's line and those above it,
    // as far up as a row's heading can be (the block before holds more
    // lines than that); null when the player has not put the caret in the
    // report.
    linesToCaret() {
        if (!this.caretPlaced || !this.caret || !this.host.contains(this.caret.node)) {
            return null;
        }
        let block = this.caret.node;
        while (block.parentNode !== this.host) {
            block = block.parentNode;
        }
        const before = document.createRange();
        before.setStart(block, 0);
        before.setEnd(this.caret.node, this.caret.offset);
        const textBefore = before.toString();
        const rest = block.textContent.slice(textBefore.length);
        const lineEnd = rest.indexOf('\n');
        const above = block.previousSibling ? `${block.previousSibling.textContent}\n` : '';
        const lines = (above + textBefore + (lineEnd < 0 ? rest : rest.slice(0, lineEnd))).split('\n');
        return lines.slice(-(this.rowsUnderHeading + 1)).join('\n');
    }
}
