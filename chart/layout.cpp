// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "layout.h"

#include <algorithm>

namespace tallowick::chart {

// Turns the sizes of a picture and its axis texts into coordinates. The plot's box has to be known
// first, since ToPlot and LayOutAxes measure from it. LayOutAxes sends each tick value through
// ToPlot, so grid lines and data points placed by ToPlot agree. The margins here and the text
// places there share Gap, TickLength and the line height, so a change to one side needs the other.
Box PlotArea(const Box& picture, const TextMeasure& measure, std::string_view widestTextUp,
             std::string_view widestTextAcross) {
    const double line = measure.lineHeight;
    const double left = Gap + line + Gap + measure.width(widestTextUp) + TickLength;
    const double bottom = TickLength + line + Gap + line + Gap;
    const double top = Gap + line / 2;
    const double right = Gap + measure.width(widestTextAcross) / 2;
    return {picture.left + left, picture.top + top, picture.width - left - right,
            picture.height - top - bottom};
}

namespace {

// Where a value falls along a range, from 0 at its start to 1 at its end.
double Along(double value, const AxisRange& range) {
    // An empty or reversed range gives 0, which also avoids dividing by zero. Values outside the
    // range are not clamped: 25 in a range of 10 to 20 gives 1.5.
    const double span = range.to - range.from;
    return span > 0 ? (value - range.from) / span : 0;
}

} // namespace

// Heights grow downwards, so the share along the axis up is taken off the bottom: with bottom 200
// and height 100, a quarter of the range lands at 175.
Point ToPlot(const Point& value, const AxisRange& across, const AxisRange& up, const Box& plot) {
    return {plot.left + Along(value.x, across) * plot.width,
            plot.bottom() - Along(value.y, up) * plot.height};
}

AxesLayout LayOutAxes(const AxisLabels& across, const AxisLabels& up, const Box& picture,
                      const Box& plot, const TextMeasure& measure) {
    AxesLayout layout;
    const double line = measure.lineHeight;
    const std::vector<double> upValues = TickValues(up.range);
    // The shorter list ends the loop, so a tick without a text gets no line either.
    for (std::size_t tick = 0; tick < upValues.size() && tick < up.tickTexts.size(); ++tick) {
        // Only y is used here; the start of the other axis merely fills the point.
        const double y =
            ToPlot({across.range.from, upValues[tick]}, across.range, up.range, plot).y;
        layout.upAt.push_back(y);
        layout.texts.push_back(
            {up.tickTexts[tick], {plot.left - TickLength - Gap, y}, TextAnchor::End});
    }
    const std::vector<double> acrossValues = TickValues(across.range);
    for (std::size_t tick = 0; tick < acrossValues.size() && tick < across.tickTexts.size();
         ++tick) {
        const double x =
            ToPlot({acrossValues[tick], up.range.from}, across.range, up.range, plot).x;
        layout.acrossAt.push_back(x);
        layout.texts.push_back(
            {across.tickTexts[tick], {x, plot.bottom() + TickLength + line / 2}});
    }
    layout.texts.push_back(
        {across.title, {plot.left + plot.width / 2, picture.bottom() - Gap - line / 2}});
    layout.texts.push_back({up.title,
                            {picture.left + Gap + line / 2, plot.top + plot.height / 2},
                            TextAnchor::Middle,
                            true});
    return layout;
}

} // namespace tallowick::chart
