// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Writes the luck picture, the diary's and the pool's as SVG. Where everything goes comes from the
// engine, as it does for the desktop window; this only measures the font
// and makes the elements. Texts go in as text, never as markup.
const SVG = 'http://www.w3.org/2000/svg';
const NarrowestPicture = 200;

// The picture's font measured on the texts the engine's layout needs; the
// texts and the font do not change, so this is done once.
export function measureFont(svg, textsToMeasure) {
    const style = getComputedStyle(svg);
    const context = document.createElement('canvas').getContext('2d');
    context.font = `${style.fontSize} ${style.fontFamily}`;
    const widths = {};
    for (const text of textsToMeasure) {
        widths[text] = context.measureText(text).width;
    }
    const sample = context.measureText('Мgу');
    const lineHeight = sample.fontBoundingBoxAscent !== undefined
        ? sample.fontBoundingBoxAscent + sample.fontBoundingBoxDescent
        : parseFloat(style.fontSize) * 1.2;
    return { lineHeight, widths };
}

// The font with the widths of `texts` too, measured as they are drawn: a
// name a player typed is measured, never guessed from a few letters.
export function withTextsMeasured(font, svg, texts) {
    return { ...font, widths: { ...font.widths, ...measureFont(svg, texts).widths } };
}

// The picture's size, and its font, for the engine's layout: as wide as
// the page gives it, as high as the engine's pictureSize.
export function pictureFrame(width, size, font) {
    return { width: Math.max(width, NarrowestPicture), height: size.height, font };
}

function element(name, attributes, text) {
    const made = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
        made.setAttribute(key, value);
    }
    if (text !== undefined) {
        made.textContent = text;
    }
    return made;
}

// The grid, ticks, frame and axis texts: `upTicks` are heights, `acrossTicks`
// places across.
function drawAxes(group, picture, upTicks, acrossTicks) {
    const { plot, tickLength } = picture;
    const right = plot.left + plot.width;
    const bottom = plot.top + plot.height;
    for (const y of upTicks) {
        group.append(element('line', { class: 'grid', x1: plot.left, y1: y, x2: right, y2: y }));
        group.append(element('line', { class: 'axis', x1: plot.left - tickLength, y1: y, x2: plot.left, y2: y }));
    }
    for (const x of acrossTicks) {
        group.append(element('line', { class: 'grid', x1: x, y1: plot.top, x2: x, y2: bottom }));
        group.append(element('line', { class: 'axis', x1: x, y1: bottom, x2: x, y2: bottom + tickLength }));
    }
    group.append(element('rect', { class: 'axis', x: plot.left, y: plot.top, width: plot.width, height: plot.height }));
    for (const { text, at: [x, y], anchor, turned } of picture.axisTexts) {
        group.append(element('text', {
            x: 0, y: 0, 'text-anchor': anchor, 'dominant-baseline': 'central',
            transform: `translate(${x} ${y})${turned ? ' rotate(-90)' : ''}`,
        }, text));
    }
}

// A label centred in its box.
function labelIn(box, text) {
    return element('text', {
        x: box.left + box.width / 2, y: box.top + box.height / 2,
        'text-anchor': 'middle', 'dominant-baseline': 'central',
    }, text);
}

function drawMarks(group, picture) {
    const { plot, markRadius } = picture;
    for (const mark of picture.marks) {
        const [x, y] = mark.at;
        if (mark.kind === 'meanLine') {
            group.append(element('line', { class: 'mean', x1: x, y1: plot.top + plot.height, x2: x, y2: plot.top }));
        } else {
            group.append(element('circle', { class: 'mark', cx: x, cy: y, r: markRadius }));
        }
        if (mark.leaderTo) {
            const [toX, toY] = mark.leaderTo;
            group.append(element('line', { class: 'leader', x1: x, y1: y, x2: toX, y2: toY }));
        }
        group.append(labelIn(mark.labelBox, mark.label));
    }
}

// Empties `group` and, for a picture, sets the frame and draws its axes and
// clip path: the clip's reference, or null for no picture.
function drawFrame(svg, group, picture, frame, upTicks, acrossTicks, clipId) {
    group.replaceChildren();
    if (!picture) {
        return null;
    }
    svg.setAttribute('viewBox', `0 0 ${frame.width} ${frame.height}`);
    drawAxes(group, picture, upTicks, acrossTicks);
    const { plot } = picture;
    const clip = element('clipPath', { id: clipId });
    clip.append(element('rect', { x: plot.left - 1, y: plot.top - 1, width: plot.width + 2, height: plot.height + 2 }));
    group.append(clip);
    return `url(#${clipId})`;
}

// Draws the picture into `group`, or leaves it empty for no picture.
export function drawPicture(svg, group, picture, frame) {
    const clip = drawFrame(svg, group, picture, frame, picture?.percentTicks, picture?.minuteTicks, 'plot-clip');
    if (clip) {
        group.append(element('polyline', { class: 'curve', points: picture.curve, 'clip-path': clip }));
        drawMarks(group, picture);
    }
}

// The diary's way so far: the players' band, the mean line, the player's
// totals joined in order, the last one labelled.
export function drawDiaryPicture(svg, group, picture, frame) {
    const clip = drawFrame(svg, group, picture, frame, picture?.collectedTicks, picture?.mobsTicks, 'diary-plot-clip');
    if (!clip) {
        return;
    }
    group.append(element('polygon', { class: 'band', points: picture.band, 'clip-path': clip }));
    group.append(element('polyline', { class: 'mean', points: picture.mean, 'clip-path': clip }));
    group.append(element('polyline', { class: 'way', points: picture.way }));
    for (const [x, y] of picture.dots) {
        group.append(element('circle', { class: 'dot', cx: x, cy: y, r: picture.markRadius / 2 }));
    }
    if (picture.leader) {
        const [[x1, y1], [x2, y2]] = picture.leader;
        group.append(element('line', { class: 'leader', x1, y1, x2, y2 }));
    }
    group.append(labelIn(picture.labelBox, picture.lastLabel));
}

// The pool: a bar a player from one end of their interval to the other,
// an upright mark at their own share, the pooled interval as a band across
// them, each row named at its left.
export function drawPoolPicture(svg, group, picture, frame) {
    const clip = drawFrame(svg, group, picture, frame, [], picture?.percentTicks, 'pool-plot-clip');
    if (!clip) {
        return;
    }
    const { band, plot } = picture;
    group.append(element('rect', { class: 'band', x: band.left, y: band.top, width: band.width, height: band.height }));
    // Each name whole: beside its bar, ending at it, or above it.
    for (const { name, nameBox, bar, ownAt } of picture.bars) {
        group.append(element('text', {
            x: picture.namesAbove ? nameBox.left : nameBox.left + nameBox.width, y: nameBox.top + nameBox.height / 2,
            'text-anchor': picture.namesAbove ? 'start' : 'end', 'dominant-baseline': 'central',
        }, name));
        group.append(element('rect', { class: 'bar', x: bar.left, y: bar.top, width: bar.width, height: bar.height }));
        group.append(element('line', {
            class: 'own', x1: ownAt, y1: bar.top - bar.height / 2, x2: ownAt, y2: bar.top + bar.height * 1.5,
        }));
    }
}
