// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report/chance.h"
#include "report/report.h"
#include "support/hardware_chance.h"

#include <climits>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <vector>

namespace tallowick {
namespace {

using test::HardwareChance;
using test::HardwareChanceText;
using test::ToExtendedValue;

// Only bit 63 is set, so the value is 2^(63 + exponent): with exponent -63 it is 1, with -66 it is
// 2^-3 = 0.125.
constexpr std::uint64_t Top = std::uint64_t{1} << 63; // significand of a power of two

// Small rates give many digits, the ends of the range the smallest chances,
// and random ones everything between.
std::vector<std::int32_t> ComparedRates() {
    // At most 5120 rates come out: 2400 small ones, 600 at the two ends, 120 from the middle range
    // and 2000 random ones, less any zeros drawn. Repeats are kept; they cost time but change no
    // verdict.
    std::vector<std::int32_t> rates;
    for (std::int32_t rate = -1200; rate <= 1200; ++rate) {
        if (rate != 0) {
            rates.push_back(rate);
        }
    }
    // The offsets run inward from both ends, so neither sum leaves the 32-bit range.
    for (std::int32_t offset = 0; offset < 300; ++offset) {
        rates.push_back(INT32_MIN + offset);
        rates.push_back(INT32_MAX - offset);
    }
    for (std::int32_t rate = 565100; rate < 565160; ++rate) {
        rates.push_back(rate);
        rates.push_back(-rate);
    }
    // The fixed seed gives the same generator output in each run, so a failure can be repeated.
    // How a distribution maps that output is up to the standard library, so another library may
    // test other rates.
    std::mt19937 generator(20261215);
    std::uniform_int_distribution<std::int32_t> anyRate(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> moderateRate(-100000, 100000);
    for (int count = 0; count < 1000; ++count) {
        rates.push_back(anyRate(generator));
        rates.push_back(moderateRate(generator));
    }
    // Both distributions can draw 0, and ChanceValue throws for it, which would end the comparison
    // early.
    std::erase(rates, 0);
    return rates;
}

TEST(Chance, MatchesTheX87OverAMillionCases) {
    // The skip returns from the test: where long double has another format, its results are no
    // yardstick for 64-bit significands.
    if constexpr (!test::HardwareHasExtendedFormat) {
        GTEST_SKIP() << "long double is not the 64-bit-significand format here";
    }
    std::size_t compared = 0;
    std::size_t valueDifferences = 0;
    std::size_t textDifferences = 0;
    for (const std::int32_t rate : ComparedRates()) {
        for (const TLevelEntry& level : LevelTable) {
            for (const int cost : CostMilestones) {
                ++compared;
                const ExtendedValue exact = ChanceValue(rate, cost, level.materials);
                const long double hardware = HardwareChance(rate, cost, level.materials);
                // The increment sits behind the &&, so each difference is counted but only the
                // first five are reported. A broken rounding step then gives a short log, and the
                // totals below still fail the test.
                if (!(exact == ToExtendedValue(hardware)) && ++valueDifferences <= 5) {
                    ADD_FAILURE() << "value differs: rate " << rate << ", materials "
                                  << level.materials << ", cost " << cost;
                }
                // The text is compared even where the values agree, since formatting rounds again
                // on its own and can differ by itself.
                if (FormatChance(exact, ",") !=
                        HardwareChanceText(rate, cost, level.materials, ",") &&
                    ++textDifferences <= 5) {
                    ADD_FAILURE() << "text differs: rate " << rate << ", materials "
                                  << level.materials << ", cost " << cost;
                }
            }
        }
    }
    // Zero differences mean little if few cases ran. With at most 5120 rates, this floor needs at
    // least 196 pairs of level and cost for each rate.
    EXPECT_GE(compared, 1'000'000U);
    EXPECT_EQ(valueDifferences, 0U);
    EXPECT_EQ(textDifferences, 0U);
    std::cout << "compared " << compared << " (rate, level, cost) cases with the x87\n";
}

// Both divisors come from rate × cost ÷ 5: 1100 × 5 ÷ 5 = 1100, and 8 × 100 ÷ 5 = 160.
TEST(Chance, IsExactWhereTheQuotientIs) {
    // 100 × 110 ÷ 1100 = 10 = 0xA000… × 2^-60.
    const ExtendedValue ten = ChanceValue(1100, 5, 110);
    EXPECT_FALSE(ten.negative);
    EXPECT_EQ(ten.significand, 0xA000'0000'0000'0000U);
    EXPECT_EQ(ten.exponent, -60);
    // 100 × 7 ÷ 160 = 4.375 = 0x8C00… × 2^-61.
    const ExtendedValue fourAndThreeEighths = ChanceValue(-8, 100, 7);
    // The sign is kept apart, so the significand and exponent are those of the magnitude, 4.375.
    EXPECT_TRUE(fourAndThreeEighths.negative);
    EXPECT_EQ(fourAndThreeEighths.significand, 0x8C00'0000'0000'0000U);
    EXPECT_EQ(fourAndThreeEighths.exponent, -61);
}

TEST(Chance, RoundsToNearestAtSixtyFourBits) {
    // The bits below the 64th decide, as round-to-nearest wants:
    // 33.33… = 0x8555…5 (then 0x55… below, which rounds down) × 2^-58.
    const ExtendedValue third = ChanceValue(3, 5, 1);
    EXPECT_EQ(third.significand, 0x8555'5555'5555'5555U);
    EXPECT_EQ(third.exponent, -58);
    // 100 ÷ 6 = 16.66… = 0x8555…5|55… × 2^-59: rounds down as well.
    const ExtendedValue sixth = ChanceValue(6, 5, 1);
    // Half of the value before it, so the same 64 bits with an exponent one lower.
    EXPECT_EQ(sixth.significand, 0x8555'5555'5555'5555U);
    EXPECT_EQ(sixth.exponent, -59);
    // 100 × 7 ÷ 3: 233.33… = 0xE955…5|55… × 2^-56.
    const ExtendedValue overThree = ChanceValue(3, 5, 7);
    EXPECT_EQ(overThree.significand, 0xE955'5555'5555'5555U);
    EXPECT_EQ(overThree.exponent, -56);
}

TEST(ChanceText, RefusesValuesFarBeyondAnyChance) {
    // 2^43 × 10^20 no longer fits the 128-bit arithmetic; 2^42 still does.
    EXPECT_EQ(FormatChance({false, Top, -21}, "."), "4398046511104.00");
    // One more in the exponent doubles the value to 2^63 × 2^-20 = 2^43, and the result turns from
    // text into an exception.
    EXPECT_THROW(FormatChance({false, Top, -20}, "."), std::out_of_range);
}

TEST(Chance, RateZeroIsADivisionByZero) {
    EXPECT_THROW(ChanceValue(0, 5, 7), DivisionByZeroError);
}

struct FormatCase {
    ExtendedValue value;
    const char* expected;
};

// GoogleTest finds this overload through the type's namespace and names a failing case by its
// expected text instead of its raw bytes.
void PrintTo(const FormatCase& format, std::ostream* out) {
    *out << format.expected;
}

class ChanceFormat : public testing::TestWithParam<FormatCase> {};

// The order of the two roundings shows: 0.00499999999999999999947 rounded straight to hundredths
// is 0.00, but 18 digits first make it 0.005, which then goes up to 0.01.
TEST_P(ChanceFormat, RoundsEighteenDigitsThenHalfUp) {
    EXPECT_EQ(FormatChance(GetParam().value, ","), GetParam().expected);
}

// Halves move away from zero: 0.125 gives 0,13 and -0.125 gives -0,13. The sign is dropped once
// the rounded digits are all zero.
INSTANTIATE_TEST_SUITE_P(Values, ChanceFormat,
                         testing::Values(
                             // 1 and ±0.125.
                             FormatCase{{false, Top, -63}, "1,00"},
                             FormatCase{{false, Top, -66}, "0,13"},
                             FormatCase{{true, Top, -66}, "-0,13"},
                             // 2^-8 = 0.00390625: below the half hundredth, and negative: no sign.
                             FormatCase{{true, Top, -71}, "0,00"},
                             // 2^-7 = 0.0078125 rounds up to 0.01.
                             FormatCase{{false, Top, -70}, "0,01"},
                             // 8192 = 2^13 and 2^-40 ≈ 9.1e-13.
                             FormatCase{{false, Top, -50}, "8192,00"},
                             FormatCase{{false, Top, -103}, "0,00"},
                             // 1.99999999999999999989…: 18 digits make it 2.00000000000000000.
                             FormatCase{{false, ~std::uint64_t{0}, -63}, "2,00"},
                             // 0.00499999999999999999947…: 18 digits make it 0.005, then up.
                             FormatCase{{false, 0xA3D7'0A3D'70A3'D709U, -71}, "0,01"},
                             // 0.0049999999999999 (to 64 bits) keeps its nines at 18 digits.
                             FormatCase{{false, 0xA3D7'0A3D'70A0'3CB4U, -71}, "0,00"}));

} // namespace
} // namespace tallowick
