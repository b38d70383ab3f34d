// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What a player types, read into the numbers luck is computed from: the
// fields, what can be wrong with them, and the readers.

#include "luck/exact_numbers.h"
#include "luck/standing.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::luck {

// What a player types into the luck view: what a luck table is made from,
// how far the player has got, and the two decisions weighed beside it.
enum class LuckField {
    Chance,
    Materials,
    Level, // chosen from the report's levels, in place of materials
    Rate,
    Income,
    Killed,    // mobs killed so far
    Collected, // materials collected so far
    Price,     // the market's price of one material, in kk
    Evening,   // minutes a player farms in one evening
};

// How many fields there are: the last one above, and one.
inline constexpr std::size_t LuckFieldCount = static_cast<std::size_t>(LuckField::Evening) + 1;

// What is wrong with an input.
enum class LuckProblem {
    NotANumber,     // not written as the field takes it
    OutOfRange,     // a number, but outside the field's range
    TooSmall,       // the chance is so small that the mobs leave the 64-bit range
    MoreThanKilled, // more materials collected than mobs killed
};

// Raised for an input that cannot be used; names the field and the text.
class LuckInputError : public std::invalid_argument {
public:
    LuckInputError(LuckField field, LuckProblem problem, std::string_view text);

    LuckField field() const { return field_; }
    LuckProblem problem() const { return problem_; }
    const std::string& text() const { return text_; }

private:
    LuckField field_;
    LuckProblem problem_;
    std::string text_;
};

// A percent with any number of decimals after "," or "." ("0,46", "17.07",
// "100"), 0 < percent <= 100, or odds "1/250" of whole numbers with
// 0 < numerator <= denominator. No signs, exponents or spaces.
DropChance ParseDropChance(std::string_view text);

// The text without the spaces and tabs around it, which a field or a
// spreadsheet's cell may hold besides its value.
std::string_view WithoutSurroundingSpaces(std::string_view text);

// A whole number as a field or a table's cell holds it, the one reading of
// one for the luck fields and the diary's: ASCII digits, a leading "+"
// allowed, spaces and tabs around it taken; within [smallest, largest].
enum class WholeProblem { None, NotANumber, OutOfRange };
struct WholeReading {
    std::int64_t value = 0;
    WholeProblem problem = WholeProblem::None;
};
WholeReading ReadWhole(std::string_view text, std::int64_t smallest, std::int64_t largest);

// Whole numbers read by ReadWhole, each in its field's range (luck_fields.h): materials, kills per
// minute, income in kk per minute, mobs killed and materials collected so far, minutes of an
// evening.
std::int64_t ParseMaterials(std::string_view text);
std::int64_t ParseKillRate(std::string_view text);
std::int64_t ParseIncome(std::string_view text);
std::int64_t ParseKilled(std::string_view text);
std::int64_t ParseCollected(std::string_view text);
std::int64_t ParseEveningMinutes(std::string_view text);

// Reads the mobs killed and materials collected as typed (see ParseKilled);
// throws LuckInputError naming the field, and for more collected than
// killed, the collected text.
Progress ParseProgress(std::string_view killed, std::string_view collected);

// The same error as the numbers' own refusals say it, for the field that
// holds what they refused: the chance, or the materials collected.
LuckInputError AsInputError(const ChanceTooSmall& error);
LuckInputError AsInputError(const MoreCollectedThanKilled& error, std::string_view collected);

// A material's price in kk, written as the chance's percent is ("15",
// "0,5", "2.25"): above 0 and at most the price field's largest.
ExactDecimal ParsePrice(std::string_view text);

// The materials that a level of the report's level table needs (110 gives 7,
// 1000 gives 110); nullopt for a level that is not in the table.
std::optional<std::int64_t> MaterialsOfLevel(int level);

// The level numbers of the report's level table, in its order.
int LevelNumber(std::size_t tableIndex);

} // namespace tallowick::luck
