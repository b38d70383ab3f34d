// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_numbers.h"

#include "luck/tail_share.h"

#include <boost/multiprecision/cpp_int.hpp>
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
    // k on: the first such k is found by halving.
    const auto reaches = [&](std::int64_t drops) {
        return CompareMoreDrops(chance, {mobs, drops}, bottom - top, bottom) <= 0;
    };
    std::int64_t low = 0;
    // No more than one drop per mob makes P(X > mobs) zero, so the upper end passes untested and
    // an answer exists.
    std::int64_t high = mobs;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (reaches(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

PlayersBand NinetyPercentBand(const DropChance& chance, std::int64_t mobs) {
    // With chance 1/2 and 2 mobs, P(X <= 0) = 25 % puts the low end at 0; P(X <= 1) = 75 % falls
    // short of 95 %, so the high end is 2.
    return {DropsQuantile(chance, mobs, 5, 100), DropsQuantile(chance, mobs, 95, 100)};
}

} // namespace tallowick::luck
