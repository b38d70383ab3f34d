// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_picture.h"

#include "store/texts.h"
#include "ui/chart_painting.h"

#include <QPainter>
#include <QPainterPath>

namespace tallowick::ui {
// Paints the probability curve and its marks from the numbers last handed to Show. Show and Clear
// only store numbers and ask for a repaint; the layout is worked out anew at each paint from those
// numbers, the widget's size and its font, so no laid-out position can go stale. Painting runs
// from back to front: frame and grid, then the curve, then the marks with their labels.
LuckPicture::LuckPicture(QWidget* parent)
    : QWidget(parent) {
    SetUpPicture(*this);
}

QSize LuckPicture::sizeHint() const {
    return PictureSizeHint();
}

void LuckPicture::Show(const luck::LuckPictureNumbers& numbers) {
    numbers_ = numbers;
    update();
}

// The fresh numbers have an empty curve, which paintEvent takes as the sign to paint nothing, axes
// included.
void LuckPicture::Clear() {
    numbers_ = {};
    update();
}

chart::TextMeasure LuckPicture::Measure() const {
    return MeasureOf(QFontMetricsF(font()));
}

luck::LaidOutLuckPicture LuckPicture::LaidOut() const {
    return luck::LayOutLuckPicture(numbers_, WholeOf(*this), Measure(), DecimalSeparator());
}

void LuckPicture::paintEvent(QPaintEvent* /*event*/) {
    if (numbers_.curve.empty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const luck::LaidOutLuckPicture picture = LaidOut();
    PaintAxes(painter, picture);

    // The clip holds for the curve alone: without the restore below, labels and leaders outside
    // the plot would be cut off.
    painter.save();
    // The curve's pen is 2 wide and reaches 1 to each side of its path, so the clip is 1 wider
    // than the plot; a stretch along the plot's edge keeps its full width.
    painter.setClipRect(AsQt(picture.plot).adjusted(-1, -1, 1, 1));
    QPainterPath path(AsQt(picture.curve.front()));
    for (const chart::Point& point : picture.curve) {
        path.lineTo(AsQt(point));
    }
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // No brush has been set yet, so the path is stroked but not filled.
    painter.drawPath(path);
    painter.restore();

    PaintMarks(painter, picture);
}

void LuckPicture::PaintMarks(QPainter& painter, const luck::LaidOutLuckPicture& picture) const {
    const QColor text = palette().color(QPalette::Text);
    const QRectF plot = AsQt(picture.plot);
    for (const luck::LaidOutMark& mark : picture.marks) {
        const QPointF at = AsQt(mark.at);
        switch (mark.kind) {
        case luck::MarkKind::MeanLine:
            painter.setPen(QPen(text, 1, Qt::DashLine));
            painter.drawLine(QPointF(at.x(), plot.bottom()), QPointF(at.x(), plot.top()));
            break;
        case luck::MarkKind::LuckDot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(at, chart::MarkRadius, chart::MarkRadius);
            break;
        }
        // The dot leaves no pen and the mean line a dashed one; the leader and label need a plain
        // one.
        painter.setPen(text);
        if (mark.leaderTo) {
            painter.drawLine(at, AsQt(*mark.leaderTo));
        }
        painter.drawText(AsQt(mark.labelBox), Qt::AlignCenter, Text(mark.label));
    }
}

void LuckPicture::PaintAxes(QPainter& painter, const luck::LaidOutLuckPicture& picture) const {
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    const QRectF plot = AsQt(picture.plot);
    painter.setPen(text);
    painter.drawRect(plot);
    for (const double y : picture.percentTicks) {
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawLine(QPointF(plot.left() - chart::TickLength, y), QPointF(plot.left(), y));
    }
    for (const double x : picture.minuteTicks) {
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + chart::TickLength));
    }
    PaintAxisTexts(painter, metrics, picture.axisTexts);
}

} // namespace tallowick::ui
