// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "chart_painting.h"

#include <QString>

namespace tallowick::ui {

void PaintAxisTexts(QPainter& painter, const QFontMetricsF& metrics,
                    const std::vector<chart::AxisText>& texts) {
    for (const chart::AxisText& axisText : texts) {
        const QString label = QString::fromStdString(axisText.text);
        const double width = metrics.horizontalAdvance(label);
        // Where the text starts along its line, from its anchored end.
        const double start = axisText.anchor == chart::TextAnchor::Start    ? 0
                             : axisText.anchor == chart::TextAnchor::Middle ? -width / 2
                                                                            : -width;
        painter.save();
        painter.translate(axisText.at.x, axisText.at.y);
        if (axisText.turned) {
            painter.rotate(-90);
        }
        painter.drawText(QRectF(start, -metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter, label);
        painter.restore();
    }
}

chart::TextMeasure MeasureOf(const QFontMetricsF& metrics) {
    return {metrics.height(), [metrics](std::string_view text) {
                return metrics.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }};
}

} // namespace tallowick::ui
