// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A chart's geometry, in the drawer's units (pixels): points, boxes, the
// sizes of its small parts, and how the drawer's font measures text.

#include <functional>
#include <string_view>

namespace tallowick::chart {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle: left and top, then width and height.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Edges may touch.
    bool contains(const Box& other) const;
    // Only an overlap with an area counts; touching edges do not.
    bool intersects(const Box& other) const;
};

// The shortest way from a box to a point; 0 inside it.
double Distance(const Box& box, const Point& point);

inline constexpr double TickLength = 4;
inline constexpr double Gap = 4;
inline constexpr double MarkRadius = 4;

// How the drawer's font measures text.
struct TextMeasure {
    double lineHeight = 0;
    std::function<double(std::string_view)> width;
};

// A width for a text no font measured: about half an em a letter, counting
// letters, not the bytes of their UTF-8 (a Cyrillic letter takes two).
double ApproximateWidth(std::string_view utf8, double lineHeight);

} // namespace tallowick::chart
