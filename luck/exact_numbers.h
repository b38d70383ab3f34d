// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The exact numbers luck is computed from, and what the computation refuses.

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <stdexcept>

namespace tallowick::luck {

using boost::multiprecision::cpp_int;

// The drop chance per mob as an exact fraction in lowest terms, 0 < p <= 1.
struct DropChance {
    cpp_int numerator;
    cpp_int denominator;

    // The same fraction as written: 1/2 and 2/4 differ.
    friend bool operator==(const DropChance&, const DropChance&) = default;
};

// A number of kk written with decimals, exactly: units / 10^decimals, with
// no trailing zero among the decimals.
struct ExactDecimal {
    cpp_int units;
    unsigned decimals = 0;
};

// 10^exponent, exactly.
cpp_int PowerOfTen(std::size_t exponent);

// A chance so small that a table's mobs would leave the signed 64-bit range.
class ChanceTooSmall : public std::range_error {
public:
    ChanceTooSmall()
        : std::range_error("a chance too small for 64-bit mob counts") {}
};

// More materials collected than mobs killed: a mob drops at most one.
class MoreCollectedThanKilled : public std::invalid_argument {
public:
    MoreCollectedThanKilled()
        : std::invalid_argument("more materials collected than mobs killed") {}
};

} // namespace tallowick::luck
