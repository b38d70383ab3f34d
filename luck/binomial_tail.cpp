// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "binomial_tail.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <numbers>

namespace tallowick::luck::detail {

namespace {

template <typename Real>
Real AtLeastProbabilityIn(const Real& chance, std::int64_t drops, std::int64_t mobs) {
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

} // namespace

cpp_bin_float_50 ChanceIn50Digits(const DropChance& chance) {
    // Through decimal text: Boost's direct conversion trips GCC's
    // maybe-uninitialized warning, and the terms may be far beyond a double.
    return cpp_bin_float_50(chance.numerator.str()) / cpp_bin_float_50(chance.denominator.str());
}

cpp_bin_float_50 FiftyDigitsOf(const char* decimalText) {
    return cpp_bin_float_50(decimalText);
}

cpp_bin_float_50 ExactTieIn50Digits() {
    return cpp_bin_float_50("1e-35");
}

double AtLeastProbability(double chance, std::int64_t drops, std::int64_t mobs) {
    return AtLeastProbabilityIn(chance, drops, mobs);
}

cpp_bin_float_50 AtLeastProbability(const cpp_bin_float_50& chance, std::int64_t drops,
                                    std::int64_t mobs) {
    return AtLeastProbabilityIn(chance, drops, mobs);
}

double MoreDropsThanByTheNormalCurve(const DropChance& chance, std::int64_t mobs,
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
