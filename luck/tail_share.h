// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A binomial tail's share, decided exactly to a tenth of a percent: where a
// player stands (the players with more drops by now) and what one evening
// brings (the chance that all materials drop) both round it.

#include "luck/exact_numbers.h"

#include <compare>
#include <cstdint>

namespace tallowick::luck {

// `drops` and more in `mobs` kills.
struct Tail {
    std::int64_t mobs = 0;
    std::int64_t drops = 0;
};

// P(more than `tail.drops` drops in `tail.mobs` kills) in tenths of a
// percent, rounded half up and right to the tenth: where double precision
// cannot decide, 50 digits do, and a tie that close is settled by exact
// sums.
int MoreDropsTenths(const DropChance& chance, const Tail& tail);

// Which side of the share top / bottom (0 to 1) P(more than `tail.drops`
// drops in `tail.mobs` kills) lies on, decided as exactly as
// MoreDropsTenths rounds.
std::strong_ordering CompareMoreDrops(const DropChance& chance, const Tail& tail, std::int64_t top,
                                      std::int64_t bottom);

} // namespace tallowick::luck
