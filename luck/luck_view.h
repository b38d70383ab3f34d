// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck window and the web page show for the six fields as typed:
// one computation for both, which never throws.

#include "luck/luck_table.h"
#include "luck/picture.h"
#include "luck/standing.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallowick::luck {

// The fields' texts as typed. Mobs killed and materials collected both
// empty mean a player who has not started.
struct LuckFieldTexts {
    std::string chance;
    std::string materials;
    std::string rate;
    std::string income;
    std::string killed;
    std::string collected;
};

// The luck of inputs already read: with progress, where the player stands
// and the table for what is left; without, the table for all of it. The
// window, the page and the companion all take theirs from here.
struct Luck {
    std::optional<Standing> standing;
    std::optional<LuckTable> table;
    // What the table is for: the materials left, with progress.
    LuckInputs tableInputs;
};

// Throws LuckInputError as MakeStanding does.
Luck ComputeLuck(const LuckInputs& inputs, const std::optional<Progress>& progress);

struct LuckView {
    // Why nothing else is shown: a field that cannot be used, named by its
    // caption, or whatever else went wrong. Empty when all is well.
    std::string message;
    // For a player halfway through; empty otherwise.
    std::string standing;
    // What the player's own kills and drops say of the chance, whenever the
    // two counts can be read (at least one kill), whatever the other fields
    // hold; empty otherwise.
    std::string interval;
    // The table and its picture, for what is left to collect; none when
    // everything is collected or a field cannot be used.
    std::optional<LuckTable> table;
    std::optional<LuckPictureNumbers> picture;
};

LuckView ComputeLuckView(const LuckFieldTexts& fields, std::string_view decimalSeparator);

} // namespace tallowick::luck
