// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report/rate.h"

#include <climits>
#include <gtest/gtest.h>

namespace tallowick {
namespace {

// Checks how a rate is read from text and how it is stepped up or down. Each case pairs a text
// with the number ParseRate must give, or with nullopt when the whole text is not a decimal number
// within 32 bits. SteppedRate must hold at the ends of that same range.
struct RateCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RateCase.
void PrintTo(const RateCase& rate, std::ostream* out) {
    *out << '"' << rate.text << '"';
}

class RateText : public testing::TestWithParam<RateCase> {};

TEST_P(RateText, ParsesAsASignedDecimal) {
    EXPECT_EQ(ParseRate(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RateText,
    testing::Values(RateCase{"41", 41}, RateCase{"0", 0}, RateCase{"-0", 0}, RateCase{"+7", 7},
                    RateCase{"-41", -41}, RateCase{"007", 7}, RateCase{"2147483647", INT32_MAX},
                    RateCase{"-2147483648", INT32_MIN}, RateCase{"00000000000000000000000012", 12},
                    // Not whole numbers, or not numbers at all.
                    RateCase{"", std::nullopt}, RateCase{"-", std::nullopt},
                    RateCase{"+", std::nullopt}, RateCase{"4,5", std::nullopt},
                    RateCase{"4.5", std::nullopt}, RateCase{",", std::nullopt},
                    RateCase{"--4", std::nullopt}, RateCase{"+-4", std::nullopt},
                    RateCase{" 41", std::nullopt}, RateCase{"41 ", std::nullopt},
                    RateCase{"4a", std::nullopt}, RateCase{"0x10", std::nullopt},
                    RateCase{"١٢", std::nullopt}, RateCase{"1e3", std::nullopt},
                    // Just outside the 32-bit range, and far outside.
                    RateCase{"2147483648", std::nullopt}, RateCase{"-2147483649", std::nullopt},
                    RateCase{"99999999999999999999999", std::nullopt}));

TEST(RateText, StopsAtNothingButItsEnd) {
    // The explicit length keeps the null and the 3 after it; a const char* as in RateCase would
    // end at "12". The literal is split because "\03" would be read as one octal escape.
    const std::string withNull("12\0"
                               "3",
                               4);
    EXPECT_EQ(ParseRate(withNull), std::nullopt);
}

TEST(SteppedRate, StepsByOneAndStopsAtTheRangesEnds) {
    EXPECT_EQ(SteppedRate(41, 1), 42);
    EXPECT_EQ(SteppedRate(0, -1), -1);
    EXPECT_EQ(SteppedRate(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SteppedRate(INT32_MIN, -1), INT32_MIN);
    // A step larger than the room left lands on the end itself: one below the maximum plus 10
    // gives the maximum, with no wrapping round.
    EXPECT_EQ(SteppedRate(INT32_MAX - 1, 10), INT32_MAX);
}

} // namespace
} // namespace tallowick
