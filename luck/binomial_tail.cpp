// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "binomial_tail.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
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

namespace {

// Exactly: a 64-bit integer as it is, a larger one through decimal text
// (Boost's direct conversion trips GCC's maybe-uninitialized warning). The
// text is the slow way, and a search for an interval's end asks this of
// the same sizes again and again.
cpp_bin_float_50 In50Digits(const cpp_int& integer) {
    if (integer >= 0 && integer <= std::numeric_limits<std::int64_t>::max()) {
        return cpp_bin_float_50(static_cast<std::int64_t>(integer));
    }
    return cpp_bin_float_50(integer.str());
}

} // namespace

cpp_bin_float_50 ChanceIn50Digits(const DropChance& chance) {
    return In50Digits(chance.numerator) / In50Digits(chance.denominator);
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
    // In 50 digits: n p reaches 10^18 and its last digits decide z. The
    // rest is a double's work: the difference is already exact, and a
    // square root or a power in 50 digits costs more than all else here.
    const auto distance = static_cast<double>(drops + cpp_bin_float_50(0.5) - mobs * p);
    const auto chanceAsDouble = static_cast<double>(p);
    const double q = 1 - chanceAsDouble;
    const double binomialVariance = static_cast<double>(mobs) * chanceAsDouble * q;
    const double variance = binomialVariance + 1.0 / 12;
    const double z = distance / std::sqrt(variance);
    const double skew = binomialVariance * (q - chanceAsDouble) / std::pow(variance, 1.5);
    const double density = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
    return std::erfc(z / std::numbers::sqrt2) / 2 + density * skew * (z * z - 1) / 6;
}

} // namespace tallowick::luck::detail
