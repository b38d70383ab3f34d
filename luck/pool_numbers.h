// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Several players' kills and drops of one material at one mob, pooled: the
// chance from all of them, where each player's own count stands at that
// chance, and whether one chance fits everyone (Pearson's chi-square test
// of one proportion across the players).

#include "luck/chance_interval.h"
#include "luck/standing.h"

#include <optional>
#include <vector>

namespace tallowick::luck {

// Where a player's drops stand at the pooled chance.
enum class PlayerLuck { Usual, Lower, Higher };

struct PooledPlayer {
    // None without a kill.
    std::optional<ChanceInterval> interval;
    // The share of players with as many kills who would have collected
    // more, at the pooled chance, in tenths of a percent, rounded half up.
    int moreTenths = 0;
    // Lower where that share is at least 97,5 %, higher where the share who
    // would have collected fewer is.
    PlayerLuck luck = PlayerLuck::Usual;
};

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
    // None with one player.
    std::optional<OneChance> oneChance;
};

// Each player's kills and drops, collected at most killed; at least one.
PoolNumbers PoolOf(const std::vector<Progress>& players);

// The chi-square statistic, in double, for the tests' textbook values.
double ChiSquareOf(const std::vector<Progress>& players);

// Below which expected count the test is not made.
inline constexpr int FewestExpectedDrops = 5;

} // namespace tallowick::luck
