// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Everything the numbers say of one farm: where the player stands, the
// table for what is left, and the decisions asked for. The luck view and
// the companion both start from here.

#include "luck/decisions.h"
#include "luck/luck_table.h"
#include "luck/standing.h"

#include <cstdint>
#include <optional>

namespace tallowick::luck {

// The decisions a player asked to weigh; each may be left out.
struct DecisionInputs {
    std::optional<ExactDecimal> price;
    std::optional<std::int64_t> eveningMinutes;
};

// With progress, where the player stands and the table for what is left;
// without, the table for all of it; and the decisions asked for, for what
// is left.
struct FarmOutlook {
    std::optional<Standing> standing;
    std::optional<LuckTable> table;
    // What the table is for: the materials left, with progress.
    LuckInputs tableInputs;
    // None when not asked for, or with nothing left to collect.
    std::optional<FarmOrBuy> farmOrBuy;
    std::optional<Evening> evening;
};

// Throws as MakeStanding and MakeLuckTable do.
FarmOutlook ComputeOutlook(const LuckInputs& inputs, const std::optional<Progress>& progress,
                           const DecisionInputs& decisions = {});

} // namespace tallowick::luck
