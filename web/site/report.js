// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The report: one editable text that only ever grows. Each press adds a
// block of its own, made of blocks of a few dozen lines; a block out of
// sight is not laid out (content-visibility), a press's as a whole and its
// parts each. A press lays out only what shows, and costs the same with
// one report above or a hundred. Notes typed anywhere in it stay.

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
        // A block holds as many lines as a row's heading can be above it,
        // so that "Удача…" finds the heading in the caret's block or the one
        // before. The engine says how many; a report comes only from it.
        engineStart.then((start) => {
            this.rowsUnderHeading = start.rowsUnderHeading;
        }, () => {});
        // Safari does not focus a clicked button, so the caret is kept as the
        // player left it, not read when "Удача…" is pressed.
        // A field or button taken since means the caret is no longer the
        // player's choice; "Удача…" itself does not count.
        document.addEventListener('focusin', (event) => {
            if (event.target !== this.host && event.target.id !== 'luck-button') {
                this.caretPlaced = false;
            }
        });
        // WebKit's own select-all stops at blocks it is not drawing (out of
        // sight, or not yet drawn), so Cmd+A, Cmd+C in Safari took part of
        // the report: the report selects the whole of itself.
        host.addEventListener('keydown', (event) => {
            const selectAll = (event.code === 'KeyA' || event.key.toLowerCase() === 'a')
                && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;
            if (selectAll) {
                event.preventDefault();
                document.getSelection().selectAllChildren(host);
            }
        });
        document.addEventListener('selectionchange', () => {
            const selection = document.getSelection();
            if (selection.rangeCount > 0 && this.host.contains(selection.focusNode) && selection.focusNode !== this.host) {
                this.caret = { node: selection.focusNode, offset: selection.focusOffset };
                this.caretPlaced = true;
            }
        });
    }

    // Adds a press's report: `lineCount` lines joined by "\n".
    append(text, lineCount) {
        if (lineCount === 0) {
            return;
        }
        // A block not yet seen is as tall as its lines, unwrapped.
        this.lineHeight ??= parseFloat(getComputedStyle(this.host).lineHeight) || 22;
        const press = document.createElement('div');
        press.className = 'report-press';
        press.style.containIntrinsicSize = `auto ${lineCount * this.lineHeight}px`;
        for (let start = 0; start <= text.length;) {
            let end = start;
            let lines = 1;
            for (;;) {
                const lineEnd = text.indexOf('\n', end);
                if (lineEnd === -1) {
                    end = text.length;
                    break;
                }
                end = lineEnd;
                if (lines === this.rowsUnderHeading) {
                    break;
                }
                end += 1;
                lines += 1;
            }
            const block = document.createElement('div');
            block.className = 'report-block';
            block.textContent = text.slice(start, end);
            block.style.containIntrinsicSize = `auto ${lines * this.lineHeight}px`;
            press.append(block);
            start = end + 1;
        }
        this.host.append(press);
        this.host.scrollTop = this.host.scrollHeight;
    }

    // The lines that "Удача…" reads: the caret's line and those above it,
    // as far up as a row's heading can be (the block before holds that
    // many); null when the player has not put the caret in the
    // report.
    linesToCaret() {
        if (!this.caretPlaced || !this.caret || !this.host.contains(this.caret.node)) {
            return null;
        }
        // The block of lines holding the caret, or a note typed outside them.
        let block = this.caret.node;
        while (block.parentNode !== this.host && !block.classList?.contains('report-block')) {
            block = block.parentNode;
        }
        const before = document.createRange();
        before.setStart(block, 0);
        before.setEnd(this.caret.node, this.caret.offset);
        const textBefore = before.toString();
        const rest = block.textContent.slice(textBefore.length);
        const lineEnd = rest.indexOf('\n');
        const blockAbove = block.previousSibling ?? block.parentNode.previousSibling?.lastChild;
        const above = blockAbove && block.parentNode !== this.host ? `${blockAbove.textContent}\n` : '';
        const lines = (above + textBefore + (lineEnd < 0 ? rest : rest.slice(0, lineEnd))).split('\n');
        return lines.slice(-(this.rowsUnderHeading + 1)).join('\n');
    }
}
