// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Tail probabilities of the drops in a number of kills, in double precision
// and in 50 digits; shared by the luck table, a tail's share to the tenth
// and the interval of the chance.

#include "luck/exact_numbers.h"

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>

namespace tallowick::luck::detail {

using boost::multiprecision::cpp_bin_float_50;

// Beyond 2^52 neighbouring mob counts are no longer apart as doubles.
inline constexpr std::int64_t LargestMobsForDoubles = std::int64_t{1} << 52;

// How far Boost's double ibeta may stray here. Against 50 digits, over
// 1 to 100000 materials, chances from 0.5 down to 1e-14 and mobs near each
// luck, it strayed by at most 3.6e-13 times the expected drops k p (or 1 when
// fewer): this bound keeps a margin of 50. Within it of a boundary the
// decision is taken again in 50 digits.
inline double DoubleDoubt(double expectedDrops) {
    return 2e-11 * std::max(1.0, expectedDrops);
}

cpp_bin_float_50 ChanceIn50Digits(const DropChance& chance);

// A number written in decimal, such as "0.975", in 50 digits.
cpp_bin_float_50 FiftyDigitsOf(const char* decimalText);

// P(at least `drops` drops in `mobs` kills) = I_p(drops, mobs - drops + 1).
// Boost's incomplete beta, and its readers of decimal text, are compiled
// once, in binomial_tail.cpp: in each file that used them, they were most of
// the compile.
double AtLeastProbability(double chance, std::int64_t drops, std::int64_t mobs);
cpp_bin_float_50 AtLeastProbability(const cpp_bin_float_50& chance, std::int64_t drops,
                                    std::int64_t mobs);

// Beyond this spread Boost's ibeta needs seconds in 50 digits (its steps
// grow with the spread), while the normal curve with its skew term is
// right to 0.02 / (n p q): measured against 50 digits for 10^6 to 10^13 kills.
inline constexpr double SpreadForTheNormalCurve = 1e10;

// From this spread on a comparison with a share, and a share's rounding to
// the tenth, try the normal curve first, and take its answer farther than
// 1 / (n p q) from the share or the rounding's half: the series' next terms
// are at most a tenth of that (measured at 0.02 / (n p q) from 10^6 kills
// on), and far finer than a double's ibeta is trusted to be.
inline constexpr double SpreadToTryTheNormalCurve = 1e5;

// Past this spread even a doubtful case is not handed to 50 digits, which
// would take minutes: the curve is then right to 2e-15.
inline constexpr double SpreadTooWideForFiftyDigits = 1e13;

// Two probabilities in 50 digits closer than this are an exact tie (97,5 %
// for one kill and no drop): 50 digits are good to far below it.
cpp_bin_float_50 ExactTieIn50Digits();

// P(more than `drops` drops in `mobs` kills) by the Edgeworth series to its
// skew term, for X + U with U uniform on (-1/2, 1/2): the same as X at
// drops + 1/2, and smooth.
double MoreDropsThanByTheNormalCurve(const DropChance& chance, std::int64_t mobs,
                                     std::int64_t drops);

} // namespace tallowick::luck::detail
