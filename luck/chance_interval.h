// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What a player's own kills and drops say of the chance per mob: the exact
// central 95 % interval (Clopper–Pearson), from the binomial's tails.

#include "luck/standing.h"

#include <optional>

namespace tallowick::luck {

// A percentage as the player reads it, with three significant digits:
// digits times 10 to the exponent, digits from 100 to 999; 0 is {0, 0}.
struct ThreeDigitPercent {
    int digits = 0;
    int exponent = 0;

    friend bool operator==(const ThreeDigitPercent&, const ThreeDigitPercent&) = default;
};

struct ChanceInterval {
    ThreeDigitPercent lower; // rounded down: rounding never narrows the interval
    ThreeDigitPercent upper; // rounded up
};

// The chances p at which `collected` drops or more in `killed` kills have a
// probability of at least 2,5 % (from below) and at which `collected` or
// fewer have one of at least 2,5 % (from above). No drop gives a lower end
// of 0, a drop from every kill an upper end of 100. Right to the last
// digit shown for every count the standing accepts; none without a kill,
// which says nothing of the chance.
std::optional<ChanceInterval> ChanceIntervalOf(const Progress& progress);

// Kills without which there is no interval.
inline constexpr std::int64_t FewestKillsForAnInterval = 1;

} // namespace tallowick::luck
