// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck picture shows and where its parts go, for every drawer of
// it: the window paints it with Qt, the web page writes it as SVG. The
// drawers only measure text and draw.

#include "luck/luck_table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// A place on the picture in its own units: minutes of farming across,
// the probability of having all the materials (0 to 100 %) up.
struct PicturePoint {
    double minutes = 0;
    double percent = 0;

    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

struct PictureMark {
    std::string label;
    PicturePoint at;
};

// The minutes axis: round ends and a step of 1, 2 or 5 times a power of ten.
struct MinutesAxis {
    double from = 0;
    double to = 0;
    double step = 0;
};

struct LuckPictureNumbers {
    std::vector<PicturePoint> curve;
    // The mean (at the top of its upright line), then the lucks in the
    // table's order.
    std::vector<PictureMark> marks;
    MinutesAxis minutes;
};

// The curve over the minutes where it rises, and the table's marks on it.
LuckPictureNumbers MakeLuckPicture(const LuckInputs& inputs, const LuckTable& table);

// The minutes at each tick of the axis, from its start to its end.
std::vector<double> MinuteTicks(const MinutesAxis& axis);

// A tick's text, with as many decimals as the step needs.
std::string TickText(double minutes, double step, std::string_view decimalSeparator);

// The percent axis is ticked every PercentStep from 0 to 100.
inline constexpr int PercentStep = 20;
std::string PercentTickText(int percent);
std::string MinutesTitle();
std::string PercentTitle();

// Sizes in the drawer's units (pixels).
inline constexpr double TickLength = 4;
inline constexpr double PictureGap = 4;
inline constexpr double MarkRadius = 4;

// A rectangle: left and top, then width and height.
struct PictureBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Edges may touch.
    bool contains(const PictureBox& other) const;
    // Only an overlap with an area counts; touching edges do not.
    bool intersects(const PictureBox& other) const;
};

// The texts whose widths the layout needs, for a drawer that measures
// them ahead of time.
std::vector<std::string> MeasuredTexts();

// How the drawer's font measures text.
struct TextMeasure {
    double lineHeight = 0;
    std::function<double(std::string_view)> width;
};

// Where the plot goes in a picture of the given size, leaving room for the
// axes' ticks, their texts and titles.
PictureBox PlotArea(const PictureBox& picture, const TextMeasure& measure);

// A point of the picture in the drawer's units.
struct DrawnPoint {
    double x = 0;
    double y = 0;
};
DrawnPoint ToPlot(const PicturePoint& point, const MinutesAxis& axis, const PictureBox& plot);

// A mark's label: its box, and whether a leader line joins it to its mark
// because no place beside the mark was free.
struct MarkLabel {
    PictureBox box;
    bool leader = false;
    DrawnPoint from; // the mark
    DrawnPoint to;   // the nearest point of the box
};

// Where each mark's label goes, in the order of the marks: inside the plot,
// clear of the labels placed before it, and beside its own mark (within two
// lines of it and nearer it than any other mark) wherever that can be.
std::vector<MarkLabel> LabelAreas(const LuckPictureNumbers& numbers, const PictureBox& plot,
                                  const TextMeasure& measure);

// Where a text of the axes goes: `at` is the middle of its line's height at
// the anchored end; a turned text reads upwards, turned about `at`.
enum class TextAnchor { Start, Middle, End };
struct AxisText {
    std::string text;
    DrawnPoint at;
    TextAnchor anchor = TextAnchor::Middle;
    bool turned = false;
};

// A tick: a grid line across the plot and a short stroke outside it.
struct AxisTicks {
    std::vector<double> percentAt; // heights of the 0, 20, ... 100 % lines
    std::vector<double> minutesAt; // places of the minutes' lines
    std::vector<AxisText> texts;   // the ticks' texts, then the two titles
};

AxisTicks LayOutAxes(const MinutesAxis& axis, const PictureBox& picture, const PictureBox& plot,
                     const TextMeasure& measure, std::string_view decimalSeparator);

} // namespace tallowick::luck
