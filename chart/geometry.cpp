// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace tallowick::chart {

bool Box::contains(const Box& other) const {
    // Both edges are inclusive, so a label flush with the plot's border still counts as inside.
    return other.left >= left && other.right() <= right() && other.top >= top &&
           other.bottom() <= bottom();
}

bool Box::intersects(const Box& other) const {
    // Strict comparisons let labels stacked edge to edge both count as free.
    return left < other.right() && other.left < right() && top < other.bottom() &&
           other.top < bottom();
}

double Distance(const Box& box, const Point& point) {
    // At most one difference is positive: for a box from 10 to 30, x = 35 gives max(-25, 0, 5) =
    // 5.
    const double across = std::max({box.left - point.x, 0.0, point.x - box.right()});
    const double up = std::max({box.top - point.y, 0.0, point.y - box.bottom()});
    // Off a corner both parts count: 3 across and 4 up give 5.
    return std::hypot(across, up);
}

double ApproximateWidth(std::string_view utf8, double lineHeight) {
    // A letter's first byte is any byte but a continuation (10xxxxxx).
    const auto letters = std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    });
    // Five Cyrillic letters in ten bytes, at line height 16, give 5 * 16 / 2 = 40.
    return static_cast<double>(letters) * lineHeight / 2;
}

} // namespace tallowick::chart
