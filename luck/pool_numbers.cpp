// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_numbers.h"

#include "luck/binomial_tail.h"
#include "luck/tail_share.h"

#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tallowick::luck {
namespace {

using boost::multiprecision::cpp_int;
using detail::cpp_bin_float_50;

// The statistic exactly: the sum over players of
// (c N - n C)^2 / (n C (N - C)), for kills n and drops c of each, N and C of
// all, as numerator / denominator.
struct Ratio {
    cpp_int numerator = 0;
    cpp_int denominator = 1;
};

Ratio ChiSquare(const std::vector<Progress>& players, const Progress& all) {
    Ratio sum;
    const cpp_int kills = all.killed;
    const cpp_int drops = all.collected;
    for (const Progress& player : players) {
        const cpp_int gap = cpp_int(player.collected) * kills - cpp_int(player.killed) * drops;
        const cpp_int below = cpp_int(player.killed) * drops * (kills - drops);
        sum.numerator = sum.numerator * below + gap * gap * sum.denominator;
        sum.denominator *= below;
        const cpp_int common = gcd(sum.numerator, sum.denominator);
        sum.numerator /= common;
        sum.denominator /= common;
    }
    return sum;
}

// Every player's expected drops and expected misses at least 5: n C >= 5 N
// and n (N - C) >= 5 N.
bool TestIsValid(const std::vector<Progress>& players, const Progress& all) {
    for (const Progress& player : players) {
        const cpp_int least = cpp_int(FewestExpectedDrops) * all.killed;
        if (cpp_int(player.killed) * all.collected < least ||
            cpp_int(player.killed) * (all.killed - all.collected) < least) {
            return false;
        }
    }
    return true;
}

OneChance OneChanceOf(const std::vector<Progress>& players, const Progress& all) {
    OneChance test;
    test.valid = all.killed > 0 && TestIsValid(players, all);
    if (!test.valid) {
        return test;
    }
    const Ratio statistic = ChiSquare(players, all);
    const cpp_bin_float_50 x =
        cpp_bin_float_50(statistic.numerator) / cpp_bin_float_50(statistic.denominator);
    const cpp_bin_float_50 halfFreedom = cpp_bin_float_50(players.size() - 1) / 2;
    const cpp_bin_float_50 p = boost::math::gamma_q(halfFreedom, x / 2);
    // Fifty digits decide the rounding: the tail of a rational statistic
    // is never a tie at the half.
    test.pTenths = static_cast<int>(floor(p * 1000 + cpp_bin_float_50(0.5)));
    test.belowTenthOfAPercent = p < cpp_bin_float_50(1) / 1000;
    test.belowFivePercent = p < cpp_bin_float_50(5) / 100;
    return test;
}

PlayerLuck LuckAt(const DropChance& pooled, const Progress& player) {
    if (pooled.numerator == 0) {
        return PlayerLuck::Usual; // nobody dropped: nobody would have more or fewer
    }
    const Tail tail{player.killed, player.collected};
    if (CompareMoreDrops(pooled, tail, 975, 1000) >= 0) {
        return PlayerLuck::Lower;
    }
    // P(fewer than c) = 1 - P(more than c - 1), at least 97,5 % when P(more
    // than c - 1) is at most 2,5 %.
    if (player.collected > 0 &&
        CompareMoreDrops(pooled, {player.killed, player.collected - 1}, 25, 1000) <= 0) {
        return PlayerLuck::Higher;
    }
    return PlayerLuck::Usual;
}

} // namespace

PoolNumbers PoolOf(const std::vector<Progress>& players) {
    PoolNumbers pool;
    for (const Progress& player : players) {
        if (player.collected > player.killed || player.collected < 0) {
            throw MoreCollectedThanKilled();
        }
        pool.all.killed += player.killed;
        pool.all.collected += player.collected;
    }
    pool.interval = ChanceIntervalOf(pool.all);
    const DropChance pooled{pool.all.collected, std::max<std::int64_t>(pool.all.killed, 1)};
    for (const Progress& player : players) {
        PooledPlayer shown;
        shown.interval = ChanceIntervalOf(player);
        shown.moreTenths =
            pooled.numerator == 0 ? 0 : MoreDropsTenths(pooled, {player.killed, player.collected});
        shown.luck = LuckAt(pooled, player);
        pool.players.push_back(shown);
    }
    if (players.size() >= 2) {
        pool.oneChance = OneChanceOf(players, pool.all);
    }
    return pool;
}

double ChiSquareOf(const std::vector<Progress>& players) {
    Progress all;
    for (const Progress& player : players) {
        all.killed += player.killed;
        all.collected += player.collected;
    }
    const Ratio statistic = ChiSquare(players, all);
    return static_cast<double>(statistic.numerator) / static_cast<double>(statistic.denominator);
}

} // namespace tallowick::luck
