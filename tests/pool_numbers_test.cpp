// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Several players' counts pooled: the pooled interval, each player's share
// at the pooled chance and luck, and the chi-square test of one chance,
// against the three players and tables of two worked by hand
// (statistic sum((c N - n C)^2 / (n C (N - C))), p-value from erfc and exp).

#include "luck/pool_numbers.h"

#include <gtest/gtest.h>
#include <vector>

namespace tallowick::luck {
namespace {

const std::vector<Progress> Three{{9000, 30}, {10000, 48}, {8000, 40}};

TEST(Pool, ThreePlayersGiveTheSumsTheirIntervalsAndOneChance) {
    const PoolNumbers pool = PoolOf(Three);
    EXPECT_EQ(pool.all.killed, 27000);
    EXPECT_EQ(pool.all.collected, 118);
    ASSERT_TRUE(pool.interval);
    EXPECT_EQ(pool.interval->lower, (ThreeDigitPercent{361, -3}));
    EXPECT_EQ(pool.interval->upper, (ThreeDigitPercent{524, -3}));
    ASSERT_TRUE(pool.players.at(0).interval);
    EXPECT_EQ(pool.players.at(0).interval->lower, (ThreeDigitPercent{225, -3}));
    EXPECT_EQ(pool.players.at(0).interval->upper, (ThreeDigitPercent{476, -3}));
    // At 118/27000, P(more than 30 in 9000) = 92,5 %.
    EXPECT_EQ(pool.players.at(0).moreTenths, 925);
    for (const PooledPlayer& player : pool.players) {
        EXPECT_EQ(player.luck, PlayerLuck::Usual);
    }
    EXPECT_NEAR(ChiSquareOf(Three), 3.3775, 0.0001);
    ASSERT_TRUE(pool.oneChance);
    EXPECT_TRUE(pool.oneChance->valid);
    EXPECT_EQ(pool.oneChance->pTenths, 185); // exp(-3.3775 / 2) = 0.18475
    EXPECT_FALSE(pool.oneChance->belowFivePercent);
    EXPECT_FALSE(pool.oneChance->belowTenthOfAPercent);
}

TEST(Pool, OnePlayerHasNoTestOfOneChance) {
    const PoolNumbers pool = PoolOf({{9000, 30}});
    EXPECT_FALSE(pool.oneChance);
    EXPECT_EQ(pool.players.size(), 1U);
}

TEST(Pool, TwoPlayersWorkedByHand) {
    struct Case {
        const char* what;
        std::vector<Progress> players;
        bool valid;
        int pTenths;
        bool belowFive;
        bool belowTenth;
    };
    const std::vector<Case> cases{
        // 2e6 / 510000 = 3.9216 with one degree: erfc(sqrt(1.9608)) = 0.04767.
        {"just below 5 %", {{100, 10}, {100, 20}}, true, 48, true, false},
        {"alike", {{1000, 50}, {1000, 50}}, true, 1000, false, false},
        // 37.01 with one degree: 1.2e-9.
        {"far apart", {{1000, 10}, {1000, 60}}, true, 0, true, true},
        // 100 * 5 / 200 = 2.5 drops expected: too few.
        {"too few drops", {{100, 2}, {100, 3}}, false, 0, false, false},
        {"no drop at all", {{100, 0}, {100, 0}}, false, 0, false, false},
        {"every kill dropped", {{100, 100}, {50, 50}}, false, 0, false, false},
        {"a player without a kill", {{0, 0}, {1000, 50}}, false, 0, false, false},
    };
    for (const Case& each : cases) {
        const PoolNumbers pool = PoolOf(each.players);
        ASSERT_TRUE(pool.oneChance) << each.what;
        EXPECT_EQ(pool.oneChance->valid, each.valid) << each.what;
        if (each.valid) {
            EXPECT_EQ(pool.oneChance->pTenths, each.pTenths) << each.what;
            EXPECT_EQ(pool.oneChance->belowFivePercent, each.belowFive) << each.what;
            EXPECT_EQ(pool.oneChance->belowTenthOfAPercent, each.belowTenth) << each.what;
        }
    }
}

TEST(Pool, SaysWhoseLuckIsLowerOrHigher) {
    // At 110/20000 the first expects 55 drops and has 10, the second 100.
    const PoolNumbers pool = PoolOf({{10000, 10}, {10000, 100}, {10000, 55}});
    EXPECT_EQ(pool.players.at(0).luck, PlayerLuck::Lower);
    EXPECT_EQ(pool.players.at(0).moreTenths, 1000);
    EXPECT_EQ(pool.players.at(1).luck, PlayerLuck::Higher);
    EXPECT_EQ(pool.players.at(1).moreTenths, 0);
    EXPECT_EQ(pool.players.at(2).luck, PlayerLuck::Usual);
    // Nobody dropped: nobody would have more, and no luck is unusual.
    const PoolNumbers none = PoolOf({{100, 0}, {200, 0}});
    EXPECT_EQ(none.players.at(0).moreTenths, 0);
    EXPECT_EQ(none.players.at(1).luck, PlayerLuck::Usual);
}

TEST(Pool, RefusesMoreCollectedThanKilled) {
    EXPECT_THROW(PoolOf({{10, 11}}), MoreCollectedThanKilled);
}

TEST(Pool, FiftyPlayersOfATrillionKillsEachAtOneChance) {
    // 0,46 % of each player's kills exactly: the statistic is 0.
    std::vector<Progress> players;
    for (std::int64_t player = 0; player < 50; ++player) {
        const std::int64_t kills = 1000000000000 - player * 1000000000;
        players.push_back({kills, kills / 10000 * 46});
    }
    const PoolNumbers pool = PoolOf(players);
    ASSERT_TRUE(pool.oneChance);
    EXPECT_TRUE(pool.oneChance->valid);
    EXPECT_EQ(pool.oneChance->pTenths, 1000);
    EXPECT_EQ(pool.players.size(), 50U);
    EXPECT_EQ(pool.players.at(3).luck, PlayerLuck::Usual);
}

} // namespace
} // namespace tallowick::luck
