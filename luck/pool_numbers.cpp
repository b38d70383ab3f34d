// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_numbers.h"

#include "luck/binomial_tail.h"
#include "luck/tail_share.h"

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstddef>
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

// By its digits, rounded to fifty as the direct conversion rounds: g++ 12
// takes that conversion, as inlined here, for one that reads memory unset.
cpp_bin_float_50 FloatOf(const cpp_int& whole) {
    return cpp_bin_float_50(whole.str());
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
    const cpp_bin_float_50 x = FloatOf(statistic.numerator) / FloatOf(statistic.denominator);
    const cpp_bin_float_50 halfFreedom = cpp_bin_float_50(players.size() - 1) / 2;
    const cpp_bin_float_50 p = boost::math::gamma_q(halfFreedom, x / 2);
    // Fifty digits decide the rounding: the tail of a rational statistic
    // is never a tie at the half.
    test.pTenths = static_cast<int>(floor(p * 1000 + cpp_bin_float_50(0.5)));
    test.belowTenthOfAPercent = p < cpp_bin_float_50(1) / 1000;
    test.belowFivePercent = p < cpp_bin_float_50(5) / 100;
    return test;
}

// The standard normal curve's share below z.
double NormalBelow(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The hypergeometric tails by their terms, each the one before times the
// ratio of neighbouring terms, from the likeliest count outwards until the
// terms left could move neither the sum nor the tail beyond the player's
// count (Negligible of either), or are below Vanishing of the sum: no term
// is computed twice, and none of astronomically small weight.
constexpr double Negligible = 1e-18;
constexpr double Vanishing = 1e-40;

bool SummedEnough(double term, double sum, bool beyond, double tail) {
    return (term < Negligible * sum && (!beyond || term < Negligible * tail)) ||
           term < Vanishing * sum;
}

DropTails SummedTails(std::int64_t total, std::int64_t drops, std::int64_t kills,
                      std::int64_t collected) {
    const std::int64_t fewest = std::max<std::int64_t>(0, kills - (total - drops));
    const std::int64_t most = std::min(kills, drops);
    // Near the likeliest count is enough: the terms rise to it before they fall.
    const std::int64_t likeliest =
        std::clamp(static_cast<std::int64_t>((static_cast<double>(kills) + 1) *
                                             (static_cast<double>(drops) + 1) /
                                             (static_cast<double>(total) + 2)),
                   fewest, most);
    // k's term against the likeliest's: the sums below, at and above `collected`.
    double sum = 1;
    double below = likeliest < collected ? 1 : 0;
    double above = likeliest > collected ? 1 : 0;
    double at = likeliest == collected ? 1 : 0;
    double fewestTerm = likeliest == fewest ? 1 : 0;
    double mostTerm = likeliest == most ? 1 : 0;
    const double misses = static_cast<double>(total - drops);
    double term = 1;
    for (std::int64_t k = likeliest; k < most;) {
        term *= static_cast<double>(drops - k) * static_cast<double>(kills - k) /
                (static_cast<double>(k + 1) * (misses - static_cast<double>(kills - k) + 1));
        ++k;
        sum += term;
        (k < collected ? below : k > collected ? above : at) += term;
        if (k == most) {
            mostTerm = term;
        }
        if (SummedEnough(term, sum, k >= collected, above + at)) {
            break;
        }
    }
    term = 1;
    for (std::int64_t k = likeliest; k > fewest;) {
        term *= static_cast<double>(k) * (misses - static_cast<double>(kills - k)) /
                (static_cast<double>(drops - k + 1) * static_cast<double>(kills - k + 1));
        --k;
        sum += term;
        (k < collected ? below : k > collected ? above : at) += term;
        if (k == fewest) {
            fewestTerm = term;
        }
        if (SummedEnough(term, sum, k <= collected, below + at)) {
            break;
        }
    }
    DropTails tails;
    tails.lower = std::min(1.0, (below + at) / sum);
    tails.higher = std::min(1.0, (above + at) / sum);
    tails.fewestOrMost = std::max(fewestTerm, mostTerm) / sum;
    return tails;
}

// The player's drops in the 2x2 table, given the pool's totals: their mean
// and standard deviation (hypergeometric).
struct DropSpread {
    double mean = 0;
    double deviation = 0;
};

DropSpread DropSpreadOf(const Progress& player, const Progress& all) {
    const double total = static_cast<double>(all.killed);
    const double drops = static_cast<double>(all.collected);
    const double kills = static_cast<double>(player.killed);
    const double mean = kills * drops / total;
    const double variance = mean * (total - drops) / total * (total - kills) / (total - 1);
    return {mean, variance > 0 ? std::sqrt(variance) : 0};
}

double SmallerTail(const DropTails& tails) {
    return std::min(tails.lower, tails.higher);
}

// How far the player's drops are from what the others' counts make likely,
// in spreads of the same table: enough to find who stands out most.
double StandsOutBy(const Progress& player, const Progress& all) {
    const DropSpread spread = DropSpreadOf(player, all);
    const double away = std::abs(static_cast<double>(player.collected) - spread.mean);
    return spread.deviation > 0 ? away / spread.deviation : 0;
}

// Where every player's drops stand against the others', for the clan:
// Holm's step-down at the clan-wide level on each side, over the players
// with kills beside others with kills. At each step the player who stands
// out most is judged, then left out of the others' counts, and the rest are
// judged again against the players left, while three or more are: one
// lucky player would otherwise lift the others' chance so that an honest
// one beside him looked unlucky.
// The first step is Holm's and Bonferroni's: in an honest clan no player is
// called unusual in at least 95 % of pools, however many they are.
void JudgeEachAgainstTheRest(const std::vector<Progress>& players, const Progress& all,
                             std::vector<PooledPlayer>& shown) {
    std::vector<std::size_t> family;
    for (std::size_t index = 0; index < players.size(); ++index) {
        if (players[index].killed == 0) {
            shown[index].luck = PlayerLuck::NoKills;
        } else if (players[index].killed == all.killed) {
            shown[index].luck = PlayerLuck::NoneToCompare;
        } else {
            family.push_back(index);
        }
    }
    Progress judged = all;
    // Who stands out most is found by the normal curve, and only that
    // player's tails are summed: each step would otherwise sum every
    // player's again. Two left keep the tails they had beside the last
    // player found: alone, each would stand out only against the other.
    std::vector<DropTails> kept;
    while (family.size() >= 2 || (!kept.empty() && !family.empty())) {
        std::size_t most = 0;
        if (kept.empty()) {
            double farthest = -1;
            for (std::size_t member = 0; member < family.size(); ++member) {
                const double far = StandsOutBy(players[family[member]], judged);
                if (far > farthest) {
                    farthest = far;
                    most = member;
                }
            }
        } else {
            for (std::size_t member = 1; member < kept.size(); ++member) {
                if (SmallerTail(kept[member]) < SmallerTail(kept[most])) {
                    most = member;
                }
            }
        }
        const DropTails tails =
            kept.empty() ? DropTailsOf(players[family[most]], judged) : kept[most];
        if (SmallerTail(tails) > ClanWideSideLevel / static_cast<double>(family.size())) {
            break;
        }
        const std::size_t index = family[most];
        shown[index].luck = tails.lower <= tails.higher ? PlayerLuck::Lower : PlayerLuck::Higher;
        family.erase(family.begin() + static_cast<std::ptrdiff_t>(most));
        if (!kept.empty()) {
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(most));
        } else if (family.size() <= 2) {
            for (const std::size_t left : family) {
                kept.push_back(DropTailsOf(players[left], judged));
            }
        }
        judged.killed -= players[index].killed;
        judged.collected -= players[index].collected;
    }
    // An end of the player's own counts less likely than the step's level
    // could stand out; where neither end is, no count could.
    const double step =
        ClanWideSideLevel / static_cast<double>(std::max<std::size_t>(family.size(), 1));
    for (std::size_t member = 0; member < family.size(); ++member) {
        const DropTails tails =
            kept.empty() ? DropTailsOf(players[family[member]], judged) : kept[member];
        shown[family[member]].luck =
            tails.fewestOrMost > step ? PlayerLuck::FewDrops : PlayerLuck::Usual;
    }
}

} // namespace

DropTails DropTailsOf(const Progress& player, const Progress& all) {
    if (all.killed <= 1 || all.collected == 0 || all.collected == all.killed ||
        player.killed == 0 || player.killed == all.killed) {
        // Only one count was possible: it stands out on neither side.
        return {};
    }
    const DropSpread spread = DropSpreadOf(player, all);
    if (spread.deviation <= MostExactSpread) {
        return SummedTails(all.killed, all.collected, player.killed, player.collected);
    }
    DropTails tails;
    const double collected = static_cast<double>(player.collected);
    tails.lower = NormalBelow((collected + 0.5 - spread.mean) / spread.deviation);
    tails.higher = NormalBelow((spread.mean - collected + 0.5) / spread.deviation);
    tails.fewestOrMost = 0;
    tails.exact = false;
    return tails;
}

std::vector<bool> HolmRejects(const std::vector<double>& pValues, double level) {
    std::vector<std::size_t> order(pValues.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    std::stable_sort(order.begin(), order.end(), [&pValues](std::size_t one, std::size_t other) {
        return pValues[one] < pValues[other];
    });
    std::vector<bool> rejected(pValues.size(), false);
    for (std::size_t step = 0; step < order.size(); ++step) {
        if (pValues[order[step]] > level / static_cast<double>(order.size() - step)) {
            break;
        }
        rejected[order[step]] = true;
    }
    return rejected;
}

PoolNumbers PoolOf(const std::vector<Progress>& players) {
    PoolNumbers pool;
    std::vector<Progress> withKills;
    for (const Progress& player : players) {
        if (player.collected > player.killed || player.collected < 0) {
            throw MoreCollectedThanKilled();
        }
        pool.all.killed += player.killed;
        pool.all.collected += player.collected;
        if (player.killed > 0) {
            withKills.push_back(player);
        }
    }
    pool.interval = ChanceIntervalOf(pool.all);
    for (const Progress& player : players) {
        PooledPlayer shown;
        shown.interval = ChanceIntervalOf(player);
        const std::int64_t othersKilled = pool.all.killed - player.killed;
        const std::int64_t othersCollected = pool.all.collected - player.collected;
        if (player.killed > 0 && othersKilled > 0) {
            const DropChance others{othersCollected, othersKilled};
            shown.moreTenths = othersCollected == 0
                                   ? 0
                                   : MoreDropsTenths(others, {player.killed, player.collected});
        }
        pool.players.push_back(shown);
    }
    JudgeEachAgainstTheRest(players, pool.all, pool.players);
    if (withKills.size() >= 2) {
        pool.oneChance = OneChanceOf(withKills, pool.all);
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
