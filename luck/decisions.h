// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The two decisions a player weighs beside the luck table: farm the
// materials left or buy them at the market's price, and what one evening of
// farming brings. Both are decided exactly.

#include "luck/chance_interval.h"
#include "luck/luck_table.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tallowick::luck {

enum class CheaperWay { Buying, Farming, Same };

struct FarmOrBuy {
    std::int64_t materials = 0; // left to collect
    ExactDecimal price;
    ExactDecimal buyingCost;     // the materials times the price
    uint128_t farmingCostKk = 0; // the table's average
    // Exactly, not as the rounded costs show it: farming is cheaper when
    // the chance is above income / (kills per minute x price).
    CheaperWay cheaper = CheaperWay::Same;
    // That chance in percent, rounded up to three digits so that "cheaper
    // above it" stays true; none when it is 100 % or more.
    std::optional<ThreeDigitPercent> breakEven;
};

// For the table of the materials left, as `inputs` says them (at least one).
FarmOrBuy WeighFarmOrBuy(const LuckInputs& inputs, const LuckTable& table,
                         const ExactDecimal& price);

struct Evening {
    std::int64_t minutes = 0;
    // The probability that all the materials left drop within one evening's
    // kills, in tenths of a percent, rounded half up and right to the tenth.
    int allTenths = 0;
    // That probability is exactly 0 or 1, not only rounded to it.
    bool allExact = false;
    // Whole evenings after which all have dropped with each of LuckPercents.
    std::array<std::int64_t, LuckPercents.size()> evenings{};
};

// For the table of the materials left, as `inputs` says them (at least one).
// Throws std::invalid_argument without minutes or kills, std::out_of_range
// when an evening's kills leave 64 bits.
Evening WeighEvening(const LuckInputs& inputs, const LuckTable& table, std::int64_t minutes);

} // namespace tallowick::luck
