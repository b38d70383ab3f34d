// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck/standing.h"
#include "luck_view/field_outlook.h"
#include "luck_view/luck_input.h"
#include "luck_view/luck_text.h"

#include <gtest/gtest.h>

namespace tallowick::luck {
namespace {

// The share of players ahead in tenths of a percent, from the test's own
// exact sums: with p = a / d, P(X > C) d^K is the sum over j > C of
// C(K, j) a^j (d - a)^(K - j), or d^K less the sum over j <= C; then
// rounded half up.
int ExactAheadTenths(const DropChance& chance, std::int64_t killed, std::int64_t collected) {
    const cpp_int& a = chance.numerator;
    const cpp_int b = chance.denominator - a;
    const auto kills = static_cast<unsigned>(killed);
    const auto most = static_cast<unsigned>(collected);
    const cpp_int all = pow(chance.denominator, kills);
    auto term = [&](unsigned j) -> cpp_int {
        cpp_int ways = 1;
        for (unsigned i = 0; i < j; ++i) {
            ways = ways * (kills - i) / (i + 1);
        }
        return ways * pow(a, j) * pow(b, kills - j);
    };
    cpp_int ahead = 0;
    if (most < kills / 2) {
        ahead = all;
        for (unsigned j = 0; j <= most; ++j) {
            ahead -= term(j);
        }
    } else {
        for (unsigned j = most + 1; j <= kills; ++j) {
            ahead += term(j);
        }
    }
    return static_cast<int>((2000 * ahead + all) / (2 * all));
}

struct StandingCase {
    const char* chance;
    std::int64_t materials;
    std::int64_t killed;
    std::int64_t collected;
    int aheadTenths;                  // worked out by hand or with exact fractions
    std::int64_t left;                // materials - collected, or 0
    std::array<std::int64_t, 4> rows; // mobs: mean, 50, 90, 99 %; unused when left is 0
};

void PrintTo(const StandingCase& standing, std::ostream* out) {
    *out << standing.chance << " x" << standing.materials << " killed " << standing.killed
         << " collected " << standing.collected;
}

class Standings : public testing::TestWithParam<StandingCase> {};

TEST_P(Standings, GiveTheShareAheadAndTheTableForWhatIsLeft) {
    const StandingCase& worked = GetParam();
    const LuckInputs inputs{ParseDropChance(worked.chance), worked.materials, 41, 5};
    const Progress progress{worked.killed, worked.collected};
    const Standing standing = MakeStanding(inputs, progress);
    EXPECT_EQ(standing.aheadTenths, worked.aheadTenths);
    if (worked.killed <= 10000) {
        EXPECT_EQ(standing.aheadTenths,
                  ExactAheadTenths(inputs.chance, worked.killed, worked.collected));
    }
    EXPECT_EQ(standing.materialsLeft, worked.left);
    ASSERT_EQ(standing.rest.has_value(), worked.left > 0);
    if (standing.rest) {
        const std::array<std::int64_t, 4> rows{
            standing.rest->mean.mobs, standing.rest->lucky[0].mobs, standing.rest->lucky[1].mobs,
            standing.rest->lucky[2].mobs};
        EXPECT_EQ(rows, worked.rows);
    }
}

constexpr std::int64_t MostKills = INT64_MAX;

INSTANTIATE_TEST_SUITE_P(
    Worked, Standings,
    testing::Values(
        // 20 of 50 left at 0,46 %: 20 / 0.0046 = 4347.8 on average.
        StandingCase{"0,46", 50, 9000, 30, 960, 20, {4348, 4276, 5628, 6917}},
        // 1 - (249/250)^500 = 0.86521; one material left, as if starting.
        StandingCase{"1/250", 1, 500, 0, 865, 1, {250, 173, 575, 1149}},
        // Nothing killed yet: nobody is ahead, the whole table is left.
        StandingCase{"1/250", 1, 0, 0, 0, 1, {250, 173, 575, 1149}},
        // Every kill dropped: nobody can have more.
        StandingCase{"0,46", 50, 30, 30, 0, 20, {4348, 4276, 5628, 6917}},
        // Exactly the materials: all collected, 8.15 % of players have more.
        StandingCase{"0,46", 50, 9000, 50, 82, 0, {}},
        // More than needed: 11 / 1024 of players have 9 or 10 of 10.
        StandingCase{"50", 3, 10, 8, 11, 0, {}},
        // Every kill drops one: everyone else has 5.
        StandingCase{"100", 7, 5, 3, 1000, 4, {4, 4, 4, 4}},
        // 99.95000004 %: up to 100,0 %.
        StandingCase{"11/25", 20, 70, 17, 1000, 3, {7, 6, 11, 16}},
        // Within 1e-9 of a rounding boundary: 5.050000003 % and 89.549999997 %.
        StandingCase{"2/97", 10, 195, 7, 51, 3, {146, 130, 257, 405}},
        StandingCase{"7/302", 2, 164, 1, 895, 1, {43, 30, 99, 197}},
        // Exactly on a boundary, rounded up: 1/16 = 6.25 % and p itself, 12.25 %.
        StandingCase{"50", 5, 4, 3, 63, 2, {4, 3, 7, 11}},
        StandingCase{"12,25", 3, 1, 0, 123, 3, {24, 22, 42, 66}},
        // An odd number of fair kills: more than half the drops exactly half the time.
        StandingCase{"50", 1, MostKills, MostKills / 2, 500, 0, {}},
        // 10^12 fair kills, one standard deviation (5 * 10^5) above the mean:
        // Q(1) = 0.158655.
        StandingCase{"50", 1, 1000000000000, 500000500000, 159, 0, {}}));

TEST(Standings, MoreCollectedThanKilledIsRefused) {
    const LuckInputs inputs{ParseDropChance("0,46"), 50, 41, 5};
    EXPECT_THROW(MakeStanding(inputs, {30, 31}), MoreCollectedThanKilled);
    // The view names the field that holds it.
    try {
        OutlookOfFields(inputs, Progress{30, 31});
        ADD_FAILURE() << "accepted";
    } catch (const LuckInputError& error) {
        EXPECT_EQ(error.field(), LuckField::Collected);
        EXPECT_EQ(error.problem(), LuckProblem::MoreThanKilled);
        EXPECT_EQ(error.text(), "31");
    }
}

TEST(Standings, ReadFromTextKeepingWhatWasTyped) {
    EXPECT_EQ(ParseProgress("9000", "30").killed, 9000);
    EXPECT_EQ(ParseProgress("30", "030").collected, 30);
    try {
        ParseProgress("30", "031");
        ADD_FAILURE() << "accepted";
    } catch (const LuckInputError& error) {
        EXPECT_EQ(error.field(), LuckField::Collected);
        EXPECT_EQ(error.problem(), LuckProblem::MoreThanKilled);
        EXPECT_EQ(error.text(), "031");
    }
    EXPECT_THROW(ParseProgress("-1", "0"), LuckInputError);
}

TEST(Standings, ReadAsOneLine) {
    const LuckInputs inputs{ParseDropChance("0,46"), 50, 41, 5};
    EXPECT_EQ(StandingLine({9000, 30}, MakeStanding(inputs, {9000, 30}), ","),
              "уже убито 9000 | собрано 30 | больше собрали бы 96,0% игроков | осталось 20");
    EXPECT_EQ(StandingLine({9000, 50}, MakeStanding(inputs, {9000, 50}), "."),
              "уже убито 9000 | собрано 50 | больше собрали бы 8.2% игроков | всё собрано");
}

} // namespace
} // namespace tallowick::luck
