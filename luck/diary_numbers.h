// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The numbers of a farm diary: the evenings' sums, the player's own pace,
// and the band where 90 % of players would be after as many mobs.

#include "luck/exact_numbers.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tallowick::luck {

// One evening's farm, as far as the numbers care: its minutes when timed,
// its mobs and the materials they dropped (at most one a mob).
struct LoggedEvening {
    std::optional<std::int64_t> minutes;
    std::int64_t mobs = 0;
    std::int64_t collected = 0;
};

struct DiarySums {
    std::int64_t evenings = 0;
    // Over the evenings that were timed only.
    std::int64_t timedMinutes = 0;
    std::int64_t timedMobs = 0;
    // Over every evening.
    std::int64_t mobs = 0;
    std::int64_t collected = 0;
};

// Throws std::out_of_range when a sum leaves the signed 64-bit range.
DiarySums SumDiary(const std::vector<LoggedEvening>& evenings);

// The timed evenings' mobs per minute in tenths, rounded half up; none
// without a timed minute.
std::optional<std::int64_t> PaceTenths(const DiarySums& sums);

// The same rounded half up to a whole number and at least 1: a kill rate.
std::optional<std::int64_t> PaceAsRate(const DiarySums& sums);

// Where 90 % of players are after `mobs` kills: from the smallest k with
// P(X <= k) >= 5 % to the smallest with P(X <= k) >= 95 %, X their drops.
struct PlayersBand {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

PlayersBand NinetyPercentBand(const DropChance& chance, std::int64_t mobs);

// The smallest k with P(X <= k) >= top / bottom (above 0, at most 1), X the
// drops in `mobs` kills, decided exactly.
std::int64_t DropsQuantile(const DropChance& chance, std::int64_t mobs, std::int64_t top,
                           std::int64_t bottom);

} // namespace tallowick::luck
