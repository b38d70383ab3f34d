// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Where the labels of a chart's marks go: inside the plot, clear of each
// other, and beside their own marks wherever that can be.

#include "chart/geometry.h"

#include <cstddef>
#include <vector>

namespace tallowick::chart {

// A mark to label: where it is, the height the label's middle sits at when
// level with it (the mark's own, or another for a mark that is a line) and
// the label's width.
struct LabelToPlace {
    Point mark;
    double level = 0;
    double width = 0;
};

// A label's box, and whether a leader line joins it to its mark because no
// place beside the mark was free.
struct PlacedLabel {
    Box box;
    bool leader = false;
    Point from; // the mark
    Point to;   // the nearest point of the box
};

// Where each label goes, in the order given: inside the plot, clear of the
// others, and beside its own mark (within two lines of it and nearer it
// than any other mark) wherever that can be; else joined to it by a leader
// line. Labels are a line high.
// Every order of up to six labels is tried; of more, the first 720.
inline constexpr std::size_t MostOrdersTried = 720;

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelToPlace>& labels, const Box& plot,
                                     double lineHeight);

} // namespace tallowick::chart
