// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_numbers.h"

#include "luck/luck_table.h"
#include "luck/tail_share.h"

#include <algorithm>
#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tallowick::luck {
namespace {

using boost::multiprecision::uint128_t;

// Signed overflow is undefined in C++, so the builtin tests the sum instead of a comparison made
// after the fact.
std::int64_t Added(std::int64_t sum, std::int64_t more) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(sum, more, &result)) {
        throw std::out_of_range("a diary's sums beyond the 64-bit range");
    }
    return result;
}

// numerator / denominator rounded half up, both positive.
std::int64_t RoundedHalfUp(const uint128_t& numerator, const uint128_t& denominator) {
    // Doubling both terms adds the half without a fraction: 5 / 2 becomes (10 + 2) / 4 = 3. The
    // 128-bit type leaves room for the doubling.
    return static_cast<std::int64_t>((2 * numerator + denominator) / (2 * denominator));
}

// The smallest k with P(X <= k) >= top / bottom by the normal curve with
// its skew term (Cornish and Fisher's), the continuity's half taken off:
// at any size of farm within a step or two of the exact answer, often on it.
std::int64_t QuantileGuess(const DropChance& chance, std::int64_t mobs, std::int64_t top,
                           std::int64_t bottom) {
    const double p = ChanceAsDouble(chance);
    const double q = static_cast<double>(top) / static_cast<double>(bottom);
    const double kills = static_cast<double>(mobs);
    const double spread = std::sqrt(kills * p * (1 - p));
    double guess = kills * p; // where no curve is: a certain chance, or a share of 0 or 1
    if (spread > 0 && q > 0 && q < 1) {
        const double z = -std::numbers::sqrt2 * boost::math::erfc_inv(2 * q);
        const double skew = (1 - 2 * p) / spread;
        guess += spread * (z + skew * (z * z - 1) / 6) - 0.5;
    }
    if (!std::isfinite(guess)) {
        guess = kills * p;
    }
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(guess)), 0, mobs);
}

} // namespace

DiarySums SumDiary(const std::vector<LoggedEvening>& evenings) {
    DiarySums sums;
    for (const LoggedEvening& evening : evenings) {
        sums.evenings += 1;
        sums.mobs = Added(sums.mobs, evening.mobs);
        sums.collected = Added(sums.collected, evening.collected);
        // An untimed evening's mobs stay out of timedMobs; with no minutes to set against them
        // they would raise the pace.
        if (evening.minutes) {
            sums.timedMinutes = Added(sums.timedMinutes, *evening.minutes);
            sums.timedMobs = Added(sums.timedMobs, evening.mobs);
        }
    }
    return sums;
}

std::optional<std::int64_t> PaceTenths(const DiarySums& sums) {
    if (sums.timedMinutes <= 0) {
        return std::nullopt;
    }
    // Widened before the multiplication, so the factor 10 cannot overflow: 100 mobs in 7 minutes
    // give 1000 / 7, rounded to 143 tenths.
    return RoundedHalfUp(uint128_t(sums.timedMobs) * 10, uint128_t(sums.timedMinutes));
}

std::optional<std::int64_t> PaceAsRate(const DiarySums& sums) {
    if (sums.timedMinutes <= 0) {
        return std::nullopt;
    }
    // One mob in 3 minutes rounds to 0, which LuckInputs does not take as a kill rate, hence the
    // floor of 1.
    return std::max<std::int64_t>(
        1, RoundedHalfUp(uint128_t(sums.timedMobs), uint128_t(sums.timedMinutes)));
}

std::int64_t DropsQuantile(const DropChance& chance, std::int64_t mobs, std::int64_t top,
                           std::int64_t bottom) {
    // P(X <= k) >= q exactly when P(X > k) <= 1 - q, which holds from some
    // k on. From the normal curve's guess, steps of growing length find
    // two neighbours of the answer, one on each side; halving between them
    // does the rest. A good guess is a few exact evaluations.
    const auto reaches = [&](std::int64_t drops) {
        return CompareMoreDrops(chance, {mobs, drops}, bottom - top, bottom) <= 0;
    };
    const std::int64_t guess = QuantileGuess(chance, mobs, top, bottom);
    // The answer is in (below, at]; below is -1 when nothing below reaches.
    std::int64_t at = guess;
    std::int64_t below = guess;
    if (reaches(guess)) {
        for (std::int64_t step = 1;; step *= 2) {
            below = std::max<std::int64_t>(at - step, -1);
            if (below < 0 || !reaches(below)) {
                break;
            }
            at = below;
        }
    } else {
        // mobs reaches: no more drops than kills.
        for (std::int64_t step = 1;; step *= 2) {
            at = std::min(below + step, mobs);
            if (reaches(at)) {
                break;
            }
            below = at;
        }
    }
    while (at - below > 1) {
        const std::int64_t middle = below + (at - below) / 2;
        if (reaches(middle)) {
            at = middle;
        } else {
            below = middle;
        }
    }
    return at;
}

PlayersBand NinetyPercentBand(const DropChance& chance, std::int64_t mobs) {
    // With chance 1/2 and 2 mobs, P(X <= 0) = 25 % puts the low end at 0; P(X <= 1) = 75 % falls
    // short of 95 %, so the high end is 2.
    return {DropsQuantile(chance, mobs, 5, 100), DropsQuantile(chance, mobs, 95, 100)};
}

} // namespace tallowick::luck
