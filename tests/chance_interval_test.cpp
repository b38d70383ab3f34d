// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The exact central 95 % interval of the chance from a player's own kills
// and drops. Expected ends were worked out apart from this program: by
// halving on exact binomial tails in 60-digit decimals, and in closed form
// where there is one (no drop: the upper end is 1 - 0,025^(1/n); a drop
// from every kill: the lower end is 0,025^(1/n)).

#include "luck/chance_interval.h"
#include "luck_view/luck_text.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace tallowick::luck {
namespace {

struct IntervalCase {
    std::int64_t killed;
    std::int64_t collected;
    const char* lower; // rounded down from the worked value in the comment
    const char* upper; // rounded up
};

const IntervalCase Cases[] = {
    {9000, 30, "0,225", "0,476"},     // 0,22500817 and 0,47551486: a hair above 0,225
    {41, 7, "7,15", "32,1"},          // 7,1515288 and 32,056088
    {1000, 0, "0", "0,369"},          // 0 and 0,36820839
    {50, 50, "92,8", "100"},          // 92,887826 and 100
    {100000, 60, "0,0457", "0,0773"}, // 0,045789347 and 0,077225239
    {1, 0, "0", "97,5"},              // exactly 97,5: rounded up, it stays
    {1, 1, "2,50", "100"},            // exactly 2,5: rounded down, it stays; zero kept
    {2, 0, "0", "84,2"},              // 84,188612
    {2, 2, "15,8", "100"},            // 15,811388
    {3, 1, "0,840", "90,6"},          // 0,84037587 and 90,570068
    {10, 5, "18,7", "81,3"},          // 18,708603 and 81,291397
    // The largest count the standing accepts, 2^63 - 1 kills: 3,999491e-17
    // and 99,99999999999999996.
    {INT64_MAX, 0, "0", "0,0000000000000000400"},
    {INT64_MAX, INT64_MAX, "99,9", "100"},
    // Half of 10^12: 50 % ± 1,96 × 0,5 / 10^6, far from any rounding edge.
    {1000000000000, 500000000000, "49,9", "50,1"},
};

TEST(ChanceInterval, EndsAreExactToTheLastDigitShown) {
    for (const IntervalCase& c : Cases) {
        const ChanceInterval interval = ChanceIntervalOf({c.killed, c.collected}).value();
        EXPECT_EQ(ThreeDigitPercentText(interval.lower, ","), c.lower)
            << c.killed << " killed, " << c.collected << " collected";
        EXPECT_EQ(ThreeDigitPercentText(interval.upper, ","), c.upper)
            << c.killed << " killed, " << c.collected << " collected";
    }
}

using boost::multiprecision::cpp_rational;

cpp_rational Exactly(const ThreeDigitPercent& percent) {
    cpp_rational value = percent.digits;
    for (int step = 0; step < percent.exponent; ++step) {
        value *= 10;
    }
    for (int step = 0; step > percent.exponent; --step) {
        value /= 10;
    }
    return value / 100;
}

ThreeDigitPercent NextUp(const ThreeDigitPercent& percent) {
    return percent.digits == 999 ? ThreeDigitPercent{100, percent.exponent + 1}
                                 : ThreeDigitPercent{percent.digits + 1, percent.exponent};
}

ThreeDigitPercent NextDown(const ThreeDigitPercent& percent) {
    return percent.digits == 100 ? ThreeDigitPercent{999, percent.exponent - 1}
                                 : ThreeDigitPercent{percent.digits - 1, percent.exponent};
}

// P(at least `drops` in `kills`) at chance p, summed exactly.
cpp_rational AtLeast(int drops, int kills, const cpp_rational& p) {
    cpp_rational sum = 0;
    cpp_rational ways = 1; // C(kills, j)
    for (int j = 0; j <= kills; ++j) {
        if (j >= drops) {
            cpp_rational term = ways;
            for (int k = 0; k < j; ++k) {
                term *= p;
            }
            for (int k = j; k < kills; ++k) {
                term *= 1 - p;
            }
            sum += term;
        }
        ways = ways * (kills - j) / (j + 1);
    }
    return sum;
}

// For every small count, in exact fractions: the lower end is at most the
// true one and the next percentage up is past it; the upper end is at least
// the true one and the next one down is short of it.
TEST(ChanceInterval, EveryEndIsTheNearestThreeDigitsOutsideTheTrueOne) {
    const cpp_rational tail(1, 40); // 2,5 %
    for (int kills = 1; kills <= 24; ++kills) {
        for (int drops = 0; drops <= kills; ++drops) {
            const ChanceInterval interval = ChanceIntervalOf({kills, drops}).value();
            const std::string where =
                std::to_string(kills) + " killed, " + std::to_string(drops) + " collected";
            if (drops > 0) {
                EXPECT_LE(AtLeast(drops, kills, Exactly(interval.lower)), tail) << where;
                EXPECT_GT(AtLeast(drops, kills, Exactly(NextUp(interval.lower))), tail) << where;
            }
            if (drops < kills) {
                // P(at most `drops`) = 1 - P(at least drops + 1).
                EXPECT_LE(1 - AtLeast(drops + 1, kills, Exactly(interval.upper)), tail) << where;
                EXPECT_GT(1 - AtLeast(drops + 1, kills, Exactly(NextDown(interval.upper))), tail)
                    << where;
            }
        }
    }
}

TEST(ChanceInterval, NoKillSaysNothingOfTheChance) {
    EXPECT_FALSE(ChanceIntervalOf({0, 0}).has_value());
}

TEST(ChanceInterval, IsWrittenWithTheSeparatorAsALineAndASentence) {
    const ChanceInterval interval = ChanceIntervalOf({9000, 30}).value();
    EXPECT_EQ(IntervalLine(interval, "."), "по вашим мобам шанс от 0.225% до 0.476% (95%)");
    EXPECT_EQ(IntervalSentence(interval, ","), "По вашим мобам шанс от 0,225% до 0,476% (95%).");
}

TEST(ChanceInterval, PercentagesKeepTheirZerosAndNeverTakeAnExponent) {
    EXPECT_EQ(ThreeDigitPercentText({}, ","), "0");
    EXPECT_EQ(ThreeDigitPercentText({100, 0}, ","), "100");
    EXPECT_EQ(ThreeDigitPercentText({100, -2}, ","), "1,00");
    EXPECT_EQ(ThreeDigitPercentText({928, -1}, ","), "92,8");
    EXPECT_EQ(ThreeDigitPercentText({457, -4}, "."), "0.0457");
    EXPECT_EQ(ThreeDigitPercentText({400, -19}, ","), "0,0000000000000000400");
}

} // namespace
} // namespace tallowick::luck
