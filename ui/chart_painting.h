// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the windows' pictures paint alike from a chart's layout.

#include "chart/layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <vector>

namespace tallowick::ui {

// The axes' tick texts and titles, each at its anchored end, a turned one
// reading upwards.
void PaintAxisTexts(QPainter& painter, const QFontMetricsF& metrics,
                    const std::vector<chart::AxisText>& texts);

// A measure of texts in the painter's font, for a chart's layout.
chart::TextMeasure MeasureOf(const QFontMetricsF& metrics);

} // namespace tallowick::ui
