// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck picture shows, and its layout in a chart: the curve of the
// chance of having everything against the minutes of farming, the table's
// marks on it and their texts. The window paints it with Qt, the web page
// writes it as SVG; both only measure text and draw.

#include "chart/axis.h"
#include "chart/geometry.h"
#include "chart/labels.h"
#include "chart/layout.h"
#include "luck/luck_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// A place on the picture in its own units: minutes of farming across (x),
// the probability of having all the materials (0 to 100 %) up (y).
struct PictureMark {
    std::string label;
    chart::Point at;
};

struct LuckPictureNumbers {
    std::vector<chart::Point> curve;
    // The mean (at the top of its upright line), then the lucks in the
    // table's order.
    std::vector<PictureMark> marks;
    // Round ends and a step of 1, 2 or 5 times a power of ten.
    chart::AxisRange minutes;
};

// The curve over the minutes where it rises, and the table's marks on it.
LuckPictureNumbers MakeLuckPicture(const LuckInputs& inputs, const LuckTable& table);

// The percent axis: 0 to 100, ticked every 20.
inline constexpr chart::AxisRange PercentAxis{0, 100, 20};
std::string PercentTickText(int percent);
std::string MinutesTitle();
std::string PercentTitle();

// The texts whose widths the layout needs, for a drawer that measures
// them ahead of time.
std::vector<std::string> MeasuredTexts();

// Where the plot goes in a picture of the given size, leaving room for the
// axes' ticks, their texts and titles.
chart::Box LuckPlotArea(const chart::Box& picture, const chart::TextMeasure& measure);

// A point in minutes and percent as a point of the plot.
chart::Point ToLuckPlot(const chart::Point& minutesAndPercent, const chart::AxisRange& minutes,
                        const chart::Box& plot);

// Where each mark's label goes, in the order of the marks; the mean's
// hangs from the top of its line.
std::vector<chart::PlacedLabel> LuckLabelAreas(const LuckPictureNumbers& numbers,
                                               const chart::Box& plot,
                                               const chart::TextMeasure& measure);

// The ticks, their texts and the titles: percent up, minutes across.
chart::AxesLayout LayOutLuckAxes(const chart::AxisRange& minutes, const chart::Box& picture,
                                 const chart::Box& plot, const chart::TextMeasure& measure,
                                 std::string_view decimalSeparator);

} // namespace tallowick::luck
