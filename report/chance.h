// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallowick {

// A value of the x87 extended format: ±significand × 2^exponent, with the
// significand normalised so that its top bit (bit 63) is set.
struct ExtendedValue {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;

    friend bool operator==(const ExtendedValue&, const ExtendedValue&) = default;
};

// The drop chance in percent, 100 / ((cost / 5 × rate) / materials), with
// each division rounded to nearest (ties to even) at 64 significant bits, so
// the result is the same on every processor. `cost` must be a positive
// multiple of 5 and `materials` positive. Throws DivisionByZeroError for rate 0.
ExtendedValue ChanceValue(std::int32_t rate, int cost, int materials);

// Two decimals: the value is first rounded to 18 significant digits, then
// half up at the second decimal; a negative value that rounds to zero loses
// its sign. Every chance lies within ±11000; values of 2^43 and more throw
// std::out_of_range.
std::string FormatChance(const ExtendedValue& value, std::string_view decimalSeparator);

// The report's chance column, exactly.
std::string ExactChanceText(std::int32_t rate, int cost, int materials,
                            std::string_view decimalSeparator);

} // namespace tallowick
