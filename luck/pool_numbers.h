// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Several players' kills and drops of one material at one mob, pooled: the
// chance from all of them; where each player's drops stand against the
// other players' (Fisher's exact test of the 2x2 table, each side judged
// for the clan as a whole by Holm's step-down); and whether one chance fits
// everyone (Pearson's chi-square test of one proportion across the
// players). A player without a kill counts for nothing in any of them.

#include "luck/chance_interval.h"
#include "luck/standing.h"

#include <optional>
#include <vector>

namespace tallowick::luck {

// Where a player's drops stand against the other players'.
enum class PlayerLuck {
    Usual,
    Lower,
    Higher,
    // No verdict can be reached for want of drops: neither the fewest nor
    // the most drops the player could have had would stand out.
    FewDrops,
    // The other players have no kill to compare with.
    NoneToCompare,
    // The player has no kill: the row counts for nothing.
    NoKills,
};

struct PooledPlayer {
    // None without a kill.
    std::optional<ChanceInterval> interval;
    // The share of players with as many kills who would have collected
    // more at the other players' chance (their drops over their kills), in
    // tenths of a percent, rounded half up; none without a kill of the
    // player's or of the others'.
    std::optional<int> moreTenths;
    PlayerLuck luck = PlayerLuck::NoKills;
};

// The chance, given the pool's totals, that a player with these kills
// would have collected as few drops as they did or fewer (`lower`), or as
// many or more (`higher`): the hypergeometric tails of Fisher's exact
// test. Summed term by term in double precision while the player's drops
// spread by at most MostExactSpread (one standard deviation); the normal
// curve of the same table, with a half-drop continuity correction, beyond.
// `fewestOrMost` is the larger chance of the two ends of what the player
// could have collected; 0 where either end is beyond the sum's reach.
struct DropTails {
    double lower = 1;
    double higher = 1;
    double fewestOrMost = 1;
    bool exact = true;
};
DropTails DropTailsOf(const Progress& player, const Progress& all);
inline constexpr double MostExactSpread = 10000;

// The clan-wide level on each side: a player is called lower or higher
// than usual only where Holm's step-down over the players with kills keeps
// the chance of any such call in an honest clan at 2,5 % a side.
inline constexpr double ClanWideSideLevel = 0.025;

// Holm's step-down at `level`: which of the p-values are rejected.
std::vector<bool> HolmRejects(const std::vector<double>& pValues, double level);

// Whether one chance fits every player: the p-value of Pearson's
// chi-square statistic with one degree of freedom fewer than players.
struct OneChance {
    // An expected count below 5 (a player's kills times the pooled chance,
    // or times its complement): the test says nothing then.
    bool valid = false;
    // The p-value in tenths of a percent, rounded half up; exact enough to
    // decide each of these.
    int pTenths = 0;
    bool belowTenthOfAPercent = false;
    bool belowFivePercent = false;
};

struct PoolNumbers {
    Progress all;
    // None without a kill among them.
    std::optional<ChanceInterval> interval;
    std::vector<PooledPlayer> players;
    // None with fewer than two players with kills.
    std::optional<OneChance> oneChance;
};

// Each player's kills and drops, collected at most killed; at least one.
// The test of one chance is made with two players with kills or more.
PoolNumbers PoolOf(const std::vector<Progress>& players);

// The chi-square statistic, in double, for the tests' textbook values.
double ChiSquareOf(const std::vector<Progress>& players);

// Below which expected count the test is not made.
inline constexpr int FewestExpectedDrops = 5;

} // namespace tallowick::luck
