// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A round axis: ends and a step of 1, 2 or 5 times a power of ten, its
// ticks and their texts.

#include <string>
#include <string_view>
#include <vector>

namespace tallowick::chart {

struct AxisRange {
    double from = 0;
    double to = 0;
    double step = 0;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// Round ends around `first` and `last`, and a step that divides the span
// into at most six parts. Throws std::domain_error for ends that are not
// finite, or so far apart that no step between them is.
AxisRange RoundAxis(double first, double last);

// The values at each tick, from the range's start to its end; none for a
// range without a step.
std::vector<double> TickValues(const AxisRange& range);

// A tick's text, with as many decimals as the step needs and the given
// decimal separator; none for a value beyond 2^63 of its last decimal.
std::string TickText(double value, double step, std::string_view decimalSeparator);

} // namespace tallowick::chart
