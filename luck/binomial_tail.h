// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Tail probabilities of the drops in a number of kills, in double precision
// and in 50 digits; shared by the luck table, a tail's share to the tenth
// and the interval of the chance.

#include "luck/exact_numbers.h"

#include <algorithm>
#include <boost/math/special_functions/beta.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>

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

inline cpp_bin_float_50 ChanceIn50Digits(const DropChance& chance) {
    // Through decimal text: Boost's direct conversion trips GCC's
    // maybe-uninitialized warning, and the terms may be far beyond a double.
    return cpp_bin_float_50(chance.numerator.str()) / cpp_bin_float_50(chance.denominator.str());
}

// P(at least `drops` drops in `mobs` kills) = I_p(drops, mobs - drops + 1).
template <typename Real>
Real AtLeastProbability(const Real& chance, std::int64_t drops, std::int64_t mobs) {
    if (drops <= 0) {
        return Real(1);
    }
    if (mobs < drops) {
        return Real(0);
    }
    if (chance == 1) {
        return Real(1);
    }
    return boost::math::ibeta(Real(drops), Real(mobs - drops) + 1, chance);
}

// Beyond this spread Boost's ibeta needs seconds in 50 digits (its steps
// grow with the spread), while the normal curve with its skew term is
// right to 0.02 / (n p q): measured against 50 digits for 10^6 to 10^13 kills.
inline constexpr double SpreadForTheNormalCurve = 1e10;

// From this spread on a comparison with a share tries the normal curve
// first, and takes its answer farther than 1 / (n p q) from the share: the
// series' next terms are at most a tenth of that (measured at 0.02 / (n p q)
// from 10^6 kills on), and far finer than a double's ibeta is trusted to be.
inline constexpr double SpreadToTryTheNormalCurve = 1e5;

// Past this spread even a doubtful case is not handed to 50 digits, which
// would take minutes: the curve is then right to 2e-15.
inline constexpr double SpreadTooWideForFiftyDigits = 1e13;

// Two probabilities in 50 digits closer than this are an exact tie (97,5 %
// for one kill and no drop): 50 digits are good to far below it.
inline cpp_bin_float_50 ExactTieIn50Digits() {
    return cpp_bin_float_50("1e-35");
}

// P(more than `drops` drops in `mobs` kills) by the Edgeworth series to its
// skew term, for X + U with U uniform on (-1/2, 1/2): the same as X at
// drops + 1/2, and smooth.
inline double MoreDropsThanByTheNormalCurve(const DropChance& chance, std::int64_t mobs,
                                            std::int64_t drops) {
    const cpp_bin_float_50 p = ChanceIn50Digits(chance);
    const cpp_bin_float_50 q = 1 - p;
    const cpp_bin_float_50 binomialVariance = mobs * p * q;
    const cpp_bin_float_50 variance = binomialVariance + cpp_bin_float_50(1) / 12;
    // In 50 digits: n p reaches 10^18 and its last digits decide z.
    const auto z = static_cast<double>((drops + cpp_bin_float_50(0.5) - mobs * p) / sqrt(variance));
    const auto skew = static_cast<double>(binomialVariance * (q - p) / pow(variance, 1.5));
    const double density = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
    return std::erfc(z / std::numbers::sqrt2) / 2 + density * skew * (z * z - 1) / 6;
}

} // namespace tallowick::luck::detail
