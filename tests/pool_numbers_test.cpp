// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Several players' counts pooled: the pooled interval, each player's share
// at the other players' chance and luck against them, and the chi-square
// test of one chance, against three players and tables of two worked by
// hand (statistic sum((c N - n C)^2 / (n C (N - C))), p-value from erfc and
// exp). The shares, Fisher's tails and Holm's verdicts were worked out
// apart from the program with mpmath in 60 digits (the hypergeometric terms
// summed, the binomial tail as the regularised incomplete beta).

#include "luck/pool_numbers.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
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
    // At the others' 88/18000, P(more than 30 in 9000) = 98,4 %.
    EXPECT_EQ(pool.players.at(0).moreTenths, 984);
    EXPECT_EQ(pool.players.at(1).moreTenths, 128);
    EXPECT_EQ(pool.players.at(2).moreTenths, 93);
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
    // At the others' 155/20000 the first expects 77,5 drops and has 10
    // (P(10 or fewer) = 2,64e-17); at 65/20000 the second 32,5 and has 100.
    const PoolNumbers pool = PoolOf({{10000, 10}, {10000, 100}, {10000, 55}});
    EXPECT_EQ(pool.players.at(0).luck, PlayerLuck::Lower);
    EXPECT_EQ(pool.players.at(0).moreTenths, 1000);
    EXPECT_EQ(pool.players.at(1).luck, PlayerLuck::Higher);
    EXPECT_EQ(pool.players.at(1).moreTenths, 0);
    EXPECT_EQ(pool.players.at(2).luck, PlayerLuck::Usual);
    EXPECT_EQ(pool.players.at(2).moreTenths, 464);
    // Nobody dropped: nobody would have more, and no count could stand out.
    const PoolNumbers none = PoolOf({{100, 0}, {200, 0}});
    EXPECT_EQ(none.players.at(0).moreTenths, 0);
    EXPECT_EQ(none.players.at(1).luck, PlayerLuck::FewDrops);
}

// Fisher's tails, P(as few or fewer) and P(as many or more) given the
// pool's totals, against mpmath's sums of the hypergeometric terms.
TEST(DropTails, AgreeWithTheHypergeometricSums) {
    struct Case {
        Progress player;
        Progress all;
        double lower;
        double higher;
    };
    const std::vector<Case> cases{
        {{9000, 30}, {27000, 118}, 0.0396837675734, 0.974995555911},
        {{10000, 48}, {27000, 118}, 0.820592888074, 0.233011754753},
        {{10000, 10}, {30000, 165}, 2.63981926831e-17, 1.0},
        {{10000, 100}, {30000, 165}, 1.0, 6.1681895788e-13},
        {{100, 10}, {200, 30}, 0.0367137948607, 0.985933147611},
        {{1000, 10}, {2000, 70}, 2.11210127664e-10, 0.999999999968},
        {{20, 1}, {50, 1}, 1.0, 0.4},
    };
    for (const Case& each : cases) {
        const DropTails tails = DropTailsOf(each.player, each.all);
        EXPECT_TRUE(tails.exact);
        EXPECT_NEAR(tails.lower / each.lower, 1.0, 1e-9)
            << each.player.killed << " " << each.player.collected;
        EXPECT_NEAR(tails.higher / each.higher, 1.0, 1e-9)
            << each.player.killed << " " << each.player.collected;
    }
}

// Where the sum gives way to the normal curve, the two agree: a table
// whose drops spread by about 8 400 is summed, one of about 18 900 is not.
TEST(DropTails, TheSumAndTheNormalCurveMeetWhereOneGivesWayToTheOther) {
    // A tenth of the kills at 1 %, 20 000 drops above the mean of 4e8:
    // spread sqrt(4e8 * 0.99 * 0.9) = 18 879, P(above) = 1 - Phi(19 999,5 / 18 879).
    const DropTails beyond = DropTailsOf({40000000000, 400020000}, {400000000000, 4000000000});
    EXPECT_FALSE(beyond.exact);
    EXPECT_NEAR(beyond.higher, 0.14473, 0.00002);
    // A fifth as many kills, 10 000 above the mean of 8e7: spread 8 443,
    // summed; the normal curve gives 1 - Phi(9 999,5 / 8 443) = 0,11815,
    // skewed by 0,1 % of it.
    const DropTails inside = DropTailsOf({8000000000, 80010000}, {80000000000, 800000000});
    EXPECT_TRUE(inside.exact);
    EXPECT_NEAR(inside.higher, 0.11815, 0.0002);
}

TEST(Holm, StepsDownUntilTheFirstThatStays) {
    // Sorted 0,005 <= 0,05/4 and 0,01 <= 0,05/3; 0,03 > 0,05/2 stops.
    EXPECT_EQ(HolmRejects({0.01, 0.04, 0.03, 0.005}, 0.05),
              (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(HolmRejects({0.04}, 0.05), (std::vector<bool>{true}));
    EXPECT_EQ(HolmRejects({0.03, 0.03}, 0.05), (std::vector<bool>{false, false}));
    EXPECT_EQ(HolmRejects({0.02, 0.025}, 0.05), (std::vector<bool>{true, true}));
    EXPECT_TRUE(HolmRejects({}, 0.05).empty());
}

// A row without a kill counts for nothing: not in anyone's others, not in
// the test of one chance nor its degrees of freedom, not in Holm's family.
TEST(Pool, ARowWithoutAKillChangesNothing) {
    std::vector<Progress> withRow = Three;
    withRow.insert(withRow.begin() + 1, {0, 0});
    const PoolNumbers pool = PoolOf(withRow);
    const PoolNumbers without = PoolOf(Three);
    EXPECT_EQ(pool.players.at(1).luck, PlayerLuck::NoKills);
    EXPECT_FALSE(pool.players.at(1).moreTenths);
    EXPECT_FALSE(pool.players.at(1).interval);
    for (const std::size_t index : {0U, 2U, 3U}) {
        const std::size_t before = index == 0 ? 0 : index - 1;
        EXPECT_EQ(pool.players.at(index).moreTenths, without.players.at(before).moreTenths);
        EXPECT_EQ(pool.players.at(index).luck, without.players.at(before).luck);
    }
    ASSERT_TRUE(pool.oneChance);
    EXPECT_EQ(pool.oneChance->pTenths, without.oneChance->pTenths);
    // One player with kills beside it: nothing to compare with, no test.
    const PoolNumbers alone = PoolOf({{0, 0}, {1000, 50}});
    EXPECT_EQ(alone.players.at(1).luck, PlayerLuck::NoneToCompare);
    EXPECT_FALSE(alone.players.at(1).moreTenths);
    EXPECT_FALSE(alone.oneChance);
}

// Too few drops for any count to stand out: said, not "usual". One drop
// among 50 kills: the most the first could have is that one, P = 0,4.
TEST(Pool, SaysWhenTooFewDropsForAVerdict) {
    const PoolNumbers pool = PoolOf({{20, 1}, {30, 0}});
    EXPECT_EQ(pool.players.at(0).luck, PlayerLuck::FewDrops);
    EXPECT_EQ(pool.players.at(1).luck, PlayerLuck::FewDrops);
    // At the others' 0/30 nobody collects more; at 1/20, 1 - 0,95^30.
    EXPECT_EQ(pool.players.at(0).moreTenths, 0);
    EXPECT_EQ(pool.players.at(1).moreTenths, 785);
}

// Clans simulated, seeded: every player of an honest clan at one chance,
// or one of ten at twice it. A clan's verdicts hold for it as a whole.
int UnusualCount(const PoolNumbers& pool, std::size_t except = SIZE_MAX) {
    int unusual = 0;
    for (std::size_t index = 0; index < pool.players.size(); ++index) {
        const PlayerLuck luck = pool.players[index].luck;
        unusual += index != except && (luck == PlayerLuck::Lower || luck == PlayerLuck::Higher);
    }
    return unusual;
}

std::vector<Progress> Clan(std::mt19937_64& random, std::size_t players, double chance,
                           double luckyChance = 0) {
    std::vector<Progress> clan;
    for (std::size_t player = 0; player < players; ++player) {
        const double own = player == 0 && luckyChance > 0 ? luckyChance : chance;
        std::binomial_distribution<std::int64_t> drops(50000, own);
        clan.push_back({50000, drops(random)});
    }
    return clan;
}

TEST(Pool, AnHonestClanSeesEveryVerdictUsualInAtLeast92OfAHundredPools) {
    std::mt19937_64 random(20270104);
    for (const std::size_t size : {20U, 5U}) {
        int pools = 0;
        for (int run = 0; run < 200; ++run) {
            pools += UnusualCount(PoolOf(Clan(random, size, 1.0 / 200))) > 0;
        }
        EXPECT_LE(pools, 16) << size << " players";
        std::cout << "honest clans of " << size << ": " << pools
                  << " of 200 pools with an unusual verdict\n";
    }
}

TEST(Pool, OnePlayerAtTwiceTheChanceAmongTenIsCaughtAndTheOthersStayUsual) {
    std::mt19937_64 random(20270105);
    int caught = 0;
    int othersUsual = 0;
    for (int run = 0; run < 50; ++run) {
        const PoolNumbers pool = PoolOf(Clan(random, 10, 1.0 / 200, 2.0 / 200));
        caught += pool.players.at(0).luck == PlayerLuck::Higher;
        othersUsual += UnusualCount(pool, 0) == 0;
    }
    EXPECT_GE(caught, 45);
    EXPECT_GE(othersUsual, 46);
    std::cout << "one at twice the chance among ten: caught in " << caught
              << " of 50, the others usual in " << othersUsual << " of 50\n";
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
