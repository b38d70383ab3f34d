// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the luck view shows for the fields as typed, in the window and on
// the page: one computation for both, which never throws.

#include "luck/luck_table.h"
#include "luck_view/luck_fields.h"
#include "luck_view/picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace tallowick::luck {

// What the luck view shows, in the window and on the page.
struct LuckReadout {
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

LuckReadout ReadOutLuck(const LuckFieldTexts& fields, std::string_view decimalSeparator);

} // namespace tallowick::luck
