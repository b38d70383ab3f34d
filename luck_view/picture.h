// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck picture shows, and its layout in a chart: the curve of the
// chance of having everything against the minutes of farming, the table's
// marks on it and their texts. The window paints it with Qt, the web page
// writes it as SVG; both measure text, call LayOutLuckPicture and draw
// what it returns.

#include "chart/axis.h"
#include "chart/geometry.h"
#include "chart/labels.h"
#include "chart/layout.h"
#include "luck/luck_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// The picture's size where there is room for it: the window's and the
// page's, in pixels.
inline constexpr double LuckPictureWidth = 480;
inline constexpr double LuckPictureHeight = 260;

// How a mark is drawn.
enum class MarkKind {
    MeanLine, // an upright dashed line across the plot, labelled at its top
    LuckDot,  // a dot on the curve
};

// A place on the picture in its own units: minutes of farming across (x),
// the probability of having all the materials (0 to 100 %) up (y).
struct PictureMark {
    std::string label;
    chart::Point at;
    MarkKind kind = MarkKind::LuckDot;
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

struct LaidOutMark {
    MarkKind kind = MarkKind::LuckDot;
    std::string label;
    chart::Point at;
    chart::Box labelBox;
    // Where a leader line from the mark meets its label, when the label
    // could not sit beside it.
    std::optional<chart::Point> leaderTo;
};

// Everything drawn, in the picture's own pixels.
struct LaidOutLuckPicture {
    chart::Box plot;
    std::vector<chart::Point> curve;
    std::vector<LaidOutMark> marks;
    // Where each grid line and tick falls: up the percent axis (y) and
    // along the minutes axis (x).
    std::vector<double> percentTicks;
    std::vector<double> minuteTicks;
    std::vector<chart::AxisText> axisTexts;
};

// The picture laid out in a box of the given size, with the given font.
LaidOutLuckPicture LayOutLuckPicture(const LuckPictureNumbers& numbers, const chart::Box& picture,
                                     const chart::TextMeasure& measure,
                                     std::string_view decimalSeparator);

} // namespace tallowick::luck
