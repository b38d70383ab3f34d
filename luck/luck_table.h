// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/exact_numbers.h"

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>

namespace tallowick::luck {

using boost::multiprecision::uint128_t;

struct LuckInputs {
    DropChance chance;
    std::int64_t materials = 1; // at least 1
    std::int64_t killRate = 1;  // mobs per minute, at least 1
    std::int64_t income = 5;    // kk per minute, from 1
};

// One row: whole mobs, and the minutes and kk they take, both rounded half
// up from the exact quotient (minutes to tenths).
struct LuckRow {
    std::int64_t mobs = 0;
    uint128_t minuteTenths = 0;
    uint128_t costKk = 0;
};

// The luck levels of the table's rows after the mean, in percent.
inline constexpr std::array<int, 3> LuckPercents{50, 90, 99};

struct LuckTable {
    LuckRow mean; // materials / chance mobs, rounded half up
    // For each of LuckPercents: the fewest mobs after which all the
    // materials have dropped with at least that probability.
    std::array<LuckRow, LuckPercents.size()> lucky;
};

// The table's rows in the order shown: the mean, then each luck.
std::array<LuckRow, LuckPercents.size() + 1> RowsInOrder(const LuckTable& table);

// Throws ChanceTooSmall when a row's mobs would leave the signed 64-bit range.
LuckTable MakeLuckTable(const LuckInputs& inputs);

// The chance as the nearest double, for pictures.
double ChanceAsDouble(const DropChance& chance);

// The probability that `mobs` kills have dropped at least `materials`
// materials; in double precision, for pictures.
double ProbabilityOfAllMaterials(double chance, std::int64_t materials, std::int64_t mobs);

// The fewest mobs after which all materials have dropped with probability at
// least percent/100, exact to the mob; nullopt beyond the 64-bit range.
std::optional<std::int64_t> MobsForLuck(const DropChance& chance, std::int64_t materials,
                                        int percent);

} // namespace tallowick::luck
