// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Where a chart's plot and the texts of its two axes go: the axis across
// at the bottom, the axis up at the left with its title turned.

#include "chart/axis.h"
#include "chart/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tallowick::chart {

// Where the plot goes in a picture, leaving room for the axes' ticks,
// their texts (the widest text up, and half the widest across, which may
// stand out past the plot's right edge) and a line of title for each.
Box PlotArea(const Box& picture, const TextMeasure& measure, std::string_view widestTextUp,
             std::string_view widestTextAcross);

// A value (x across, y up) as a point of the plot.
Point ToPlot(const Point& value, const AxisRange& across, const AxisRange& up, const Box& plot);

// An axis as shown: its range, the text of each of its ticks from the
// range's start on, and its title.
struct AxisLabels {
    AxisRange range;
    std::vector<std::string> tickTexts;
    std::string title;
};

// Where a text of the axes goes: `at` is the middle of its line's height at
// the anchored end; a turned text reads upwards, turned about `at`.
enum class TextAnchor { Start, Middle, End };
struct AxisText {
    std::string text;
    Point at;
    TextAnchor anchor = TextAnchor::Middle;
    bool turned = false;
};

// A tick: a grid line across the plot and a short stroke outside it.
struct AxesLayout {
    std::vector<double> upAt;     // heights of the lines of the axis up
    std::vector<double> acrossAt; // places of the lines of the axis across
    std::vector<AxisText> texts;  // the ticks' texts, up then across, then the two titles
};

AxesLayout LayOutAxes(const AxisLabels& across, const AxisLabels& up, const Box& picture,
                      const Box& plot, const TextMeasure& measure);

} // namespace tallowick::chart
