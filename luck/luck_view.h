// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck window and the web page show for the fields as typed: one
// computation for both, which never throws.

#include "luck/decisions.h"
#include "luck/luck_fields.h"
#include "luck/luck_table.h"
#include "luck/picture.h"
#include "luck/standing.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallowick::luck {

// The decisions a player asked to weigh; each may be left out.
struct DecisionInputs {
    std::optional<ExactDecimal> price;
    std::optional<std::int64_t> eveningMinutes;
};

// The luck of inputs already read: with progress, where the player stands
// and the table for what is left; without, the table for all of it; and
// the decisions asked for, for what is left. The window, the page and the
// companion all take theirs from here.
struct Luck {
    std::optional<Standing> standing;
    std::optional<LuckTable> table;
    // What the table is for: the materials left, with progress.
    LuckInputs tableInputs;
    // None when not asked for, or with nothing left to collect.
    std::optional<FarmOrBuy> farmOrBuy;
    std::optional<Evening> evening;
};

// Throws LuckInputError as MakeStanding does.
Luck ComputeLuck(const LuckInputs& inputs, const std::optional<Progress>& progress,
                 const DecisionInputs& decisions = {});

struct LuckView {
    // Why something is not shown: a field that cannot be used, named by
    // its short name, or whatever else went wrong. Empty when all is well.
    std::string message;
    // For a player halfway through; empty otherwise.
    std::string standing;
    // What the player's own kills and drops say of the chance, whenever the
    // two counts can be read (at least one kill), whatever the other fields
    // hold; empty otherwise.
    std::string interval;
    // Farm or buy, and the chance at which farming is cheaper: with a
    // price and a table; empty otherwise.
    std::string farmOrBuy;
    std::string breakEven;
    // What one evening brings, and how many evenings each luck takes: with
    // the evening's minutes and a table; empty otherwise.
    std::string evening;
    std::string evenings;
    // The table and its picture, for what is left to collect; none when
    // everything is collected or a field cannot be used.
    std::optional<LuckTable> table;
    std::optional<LuckPictureNumbers> picture;
};

LuckView ComputeLuckView(const LuckFieldTexts& fields, std::string_view decimalSeparator);

} // namespace tallowick::luck
