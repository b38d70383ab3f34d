// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "axis.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tallowick::chart {

AxisRange RoundAxis(double first, double last) {
    constexpr int MostSteps = 6;
    if (!std::isfinite(first) || !std::isfinite(last)) {
        throw std::domain_error("an axis end that is not a finite number");
    }
    for (double power = std::pow(10.0, std::floor(std::log10(std::max(last - first, 1e-9) / 10)));;
         power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = power * factor;
            // Ends near the largest doubles: the span itself is infinite.
            if (!std::isfinite(step) || !std::isfinite(last / step)) {
                throw std::domain_error("axis ends too far apart for a finite step");
            }
            const double from = std::floor(first / step) * step;
            const double to = std::max(std::ceil(last / step), std::floor(first / step) + 1) * step;
            if ((to - from) / step <= MostSteps + 1e-9) {
                return {from, to, step};
            }
        }
    }
}

std::vector<double> TickValues(const AxisRange& range) {
    std::vector<double> ticks;
    if (range.step <= 0) {
        return ticks;
    }
    const auto steps = std::lround((range.to - range.from) / range.step);
    for (long step = 0; step <= steps; ++step) {
        ticks.push_back(range.from + static_cast<double>(step) * range.step);
    }
    return ticks;
}

std::string TickText(double value, double step, std::string_view decimalSeparator) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    // A tick is a whole number of steps, never half way between two texts:
    // it is counted in units of its last decimal, written with the integer
    // to_chars (not every toolchain here has it for doubles), and the
    // separator put in.
    const double units = std::round(value * std::pow(10.0, decimals));
    if (!(std::abs(units) < 0x1p63)) {
        return {};
    }
    const auto whole = static_cast<std::int64_t>(units);
    std::array<char, 24> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), whole < 0 ? -whole : whole);
    std::string text(digits.data(), written.ptr);
    if (decimals > 0) {
        if (text.size() <= static_cast<std::size_t>(decimals)) {
            text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
        }
        text.insert(text.size() - static_cast<std::size_t>(decimals), decimalSeparator);
    }
    if (whole < 0) {
        text.insert(0, 1, '-');
    }
    return text;
}

} // namespace tallowick::chart
