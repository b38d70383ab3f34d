// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "chart_painting.h"

#include "luck_view/picture.h"
#include "store/texts.h"

#include <QString>

namespace tallowick::ui {

// Holds the painting and sizing steps that the chart pictures share. A picture measures its texts
// through MeasureOf, has its layout computed with that measure, and then paints the result, with
// AsQt turning layout points and boxes into Qt's.
void PaintAxisTexts(QPainter& painter, const QFontMetricsF& metrics,
                    const std::vector<chart::AxisText>& texts) {
    for (const chart::AxisText& axisText : texts) {
        const QString label = QString::fromStdString(axisText.text);
        const double width = metrics.horizontalAdvance(label);
        // Where the text starts along its line, from its anchored end.
        const double start = axisText.anchor == chart::TextAnchor::Start    ? 0
                             : axisText.anchor == chart::TextAnchor::Middle ? -width / 2
                                                                            : -width;
        // Each text gets its own origin and rotation; restoring afterwards keeps them from adding
        // up over the loop.
        painter.save();
        painter.translate(AsQt(axisText.at));
        if (axisText.turned) {
            // After this turn the x axis points up the screen, so the same start offset serves
            // both directions. An end-anchored text 40 wide runs from -40 to 0 either way.
            painter.rotate(-90);
        }
        painter.drawText(QRectF(start, -metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter, label);
        painter.restore();
    }
}

chart::TextMeasure MeasureOf(const QFontMetricsF& metrics) {
    return {metrics.height(),
            [metrics](std::string_view text) { return metrics.horizontalAdvance(Text(text)); }};
}

QPointF AsQt(const chart::Point& point) {
    return {point.x, point.y};
}

QRectF AsQt(const chart::Box& box) {
    return {box.left, box.top, box.width, box.height};
}

chart::Box WholeOf(const QWidget& picture) {
    const QRectF whole(picture.rect());
    return {whole.left(), whole.top(), whole.width(), whole.height()};
}

void SetUpPicture(QWidget& picture) {
    picture.setBackgroundRole(QPalette::Base);
    // Without this a child widget would not paint its background role.
    picture.setAutoFillBackground(true);
    picture.setMinimumHeight(static_cast<int>(luck::LuckPictureHeight));
}

QSize PictureSizeHint() {
    return {static_cast<int>(luck::LuckPictureWidth), static_cast<int>(luck::LuckPictureHeight)};
}

} // namespace tallowick::ui
