// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the windows' pictures paint alike from a chart's layout.

#include "chart/layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace tallowick::ui {

// The axes' tick texts and titles, each at its anchored end, a turned one
// reading upwards.
void PaintAxisTexts(QPainter& painter, const QFontMetricsF& metrics,
                    const std::vector<chart::AxisText>& texts);

// A measure of texts in the painter's font, for a chart's layout.
chart::TextMeasure MeasureOf(const QFontMetricsF& metrics);

QPointF AsQt(const chart::Point& point);
QRectF AsQt(const chart::Box& box);
// The whole of a picture's widget, for its layout.
chart::Box WholeOf(const QWidget& picture);

// A picture widget on the base colour, at least as high as the pictures
// are drawn, and asking for their size.
void SetUpPicture(QWidget& picture);
QSize PictureSizeHint();

} // namespace tallowick::ui
