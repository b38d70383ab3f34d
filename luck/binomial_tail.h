// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Tail probabilities of the drops in a number of kills, in double precision
// and in 50 digits; shared by the luck table and the standing.

#include "luck/luck_input.h"

#include <algorithm>
#include <boost/math/special_functions/beta.hpp>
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

} // namespace tallowick::luck::detail
