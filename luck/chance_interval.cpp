// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "chance_interval.h"

#include "luck/binomial_tail.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace tallowick::luck {
namespace {

using detail::AtLeastProbability;
using detail::ChanceIn50Digits;
using detail::cpp_bin_float_50;

// The three-digit percentages in order, numbered: 900 a decade, from
// 10^-40 % (far below any bound of a 64-bit count) to 100 %.
constexpr int LowestExponent = -42;
constexpr std::int64_t NumberOfHundredPercent = std::int64_t{-LowestExponent} * 900;

ThreeDigitPercent PercentNumbered(std::int64_t number) {
    return {static_cast<int>(number % 900) + 100, static_cast<int>(number / 900) + LowestExponent};
}

// The number of the largest three-digit percentage at most `percent`, near
// enough for a start.
std::int64_t NumberAtOrBelow(double percent) {
    if (!(percent > 0)) {
        return 0;
    }
    const int exponent = static_cast<int>(std::floor(std::log10(percent))) - 2;
    const double digits = std::floor(percent / std::pow(10.0, exponent));
    const auto number = std::int64_t{exponent - LowestExponent} * 900 +
                        static_cast<std::int64_t>(std::clamp(digits, 100.0, 999.0)) - 100;
    return std::clamp<std::int64_t>(number, 0, NumberOfHundredPercent);
}

// A three-digit percentage as an exact chance per mob.
DropChance ChanceOf(const ThreeDigitPercent& percent) {
    DropChance chance{percent.digits, 100};
    if (percent.exponent >= 0) {
        chance.numerator *= PowerOfTen(static_cast<std::size_t>(percent.exponent));
    } else {
        chance.denominator *= PowerOfTen(static_cast<std::size_t>(-percent.exponent));
    }
    return chance;
}

// A probability to compare with, as text for 50 digits and as a double.
struct Threshold {
    const char* text;
    double value;
};
constexpr Threshold TwoAndAHalfPercent{"0.025", 0.025};
constexpr Threshold NinetySevenAndAHalfPercent{"0.975", 0.975};

int SignOf(double difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// How P(at least `drops` in `mobs` kills) at `chance` compares with the
// threshold: -1, 0 (equal as far as 50 digits tell) or 1. Each way of
// computing it answers only when it is sure: the normal curve for a wide
// spread, doubles, then 50 digits.
int CompareAtLeast(const DropChance& chance, std::int64_t drops, std::int64_t mobs,
                   const Threshold& threshold) {
    const double p = ChanceAsDouble(chance);
    const double spread = static_cast<double>(mobs) * p * (1 - p);
    // Tried from a much smaller spread than it is trusted alone: an answer
    // far from the threshold is clear at once, where 50 digits would take
    // milliseconds for each step of the search.
    if (spread >= detail::SpreadToTryTheNormalCurve) {
        const double difference =
            detail::MoreDropsThanByTheNormalCurve(chance, mobs, drops - 1) - threshold.value;
        if (spread > detail::SpreadTooWideForFiftyDigits || std::abs(difference) > 1 / spread) {
            return SignOf(difference);
        }
    }
    if (mobs <= detail::LargestMobsForDoubles) {
        try {
            const double difference = AtLeastProbability(p, drops, mobs) - threshold.value;
            if (std::abs(difference) > detail::DoubleDoubt(static_cast<double>(mobs) * p)) {
                return SignOf(difference);
            }
        } catch (const std::exception&) {
            // 50 digits will tell.
        }
    }
    const cpp_bin_float_50 difference = AtLeastProbability(ChanceIn50Digits(chance), drops, mobs) -
                                        detail::FiftyDigitsOf(threshold.text);
    if (abs(difference) <= detail::ExactTieIn50Digits()) {
        return 0;
    }
    return difference < 0 ? -1 : 1;
}

// The largest number for which `holds` is true, where it is true up to
// some number and false after; found from `start` by steps that double,
// then by halving.
std::int64_t LastHoldingByDoublingThenHalving(std::int64_t start,
                                              const std::function<bool(std::int64_t)>& holds) {
    std::int64_t low = start;
    std::int64_t high = start;
    std::int64_t step = 1;
    if (holds(start)) {
        while (holds(high + step)) {
            low = high + step;
            high = low;
            step *= 2;
        }
        high += step;
    } else {
        while (!holds(low - step)) {
            high = low - step;
            low = high;
            step *= 2;
        }
        low -= step;
    }
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (holds(middle) ? low : high) = middle;
    }
    return low;
}

// Where a bound is about, for a start: the Wilson score interval, a few
// steps of the search from the exact ends. (Boost's inverse of the
// incomplete beta would be nearer, but it weighs 33 KB in the page.)
double EstimatedPercent(const Progress& progress, bool upper) {
    constexpr double Z = 1.96;
    const auto killed = static_cast<double>(progress.killed);
    const auto collected = static_cast<double>(progress.collected);
    const double centre = (collected + Z * Z / 2) / (killed + Z * Z);
    const double half =
        Z / (killed + Z * Z) * std::sqrt(collected * (killed - collected) / killed + Z * Z / 4);
    return 100 * (upper ? centre + half : centre - half);
}

ThreeDigitPercent LowerEnd(const Progress& progress) {
    if (progress.collected == 0) {
        return {};
    }
    const std::int64_t drops = progress.collected;
    // A percentage lies at or below the lower end when at least the drops
    // seen are at most 2,5 % likely at it.
    const auto atOrBelow = [&progress, drops](std::int64_t number) {
        if (number <= 0) {
            return true;
        }
        if (number > NumberOfHundredPercent) {
            return false;
        }
        return CompareAtLeast(ChanceOf(PercentNumbered(number)), drops, progress.killed,
                              TwoAndAHalfPercent) <= 0;
    };
    return PercentNumbered(LastHoldingByDoublingThenHalving(
        NumberAtOrBelow(EstimatedPercent(progress, false)), atOrBelow));
}

ThreeDigitPercent UpperEnd(const Progress& progress) {
    if (progress.collected == progress.killed) {
        return {100, 0};
    }
    const std::int64_t moreDrops = progress.collected + 1;
    // A percentage lies below the upper end when more drops than seen are
    // less than 97,5 % likely at it.
    const auto below = [&progress, moreDrops](std::int64_t number) {
        if (number < 0) {
            return true;
        }
        if (number >= NumberOfHundredPercent) {
            return false;
        }
        return CompareAtLeast(ChanceOf(PercentNumbered(number)), moreDrops, progress.killed,
                              NinetySevenAndAHalfPercent) < 0;
    };
    return PercentNumbered(
        LastHoldingByDoublingThenHalving(NumberAtOrBelow(EstimatedPercent(progress, true)), below) +
        1);
}

} // namespace

std::optional<ChanceInterval> ChanceIntervalOf(const Progress& progress) {
    if (progress.killed < FewestKillsForAnInterval) {
        return std::nullopt;
    }
    return ChanceInterval{LowerEnd(progress), UpperEnd(progress)};
}

} // namespace tallowick::luck
