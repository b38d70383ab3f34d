// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::luck {

using boost::multiprecision::cpp_int;

// The drop chance per mob as an exact fraction in lowest terms, 0 < p <= 1.
struct DropChance {
    cpp_int numerator;
    cpp_int denominator;
};

// The inputs a luck table is made from.
enum class LuckField {
    Chance,
    Materials,
    Rate,
    Income,
    Killed,    // mobs killed so far
    Collected, // materials collected so far
};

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

inline constexpr std::int64_t MaxMaterials = 100000;
inline constexpr std::int64_t MaxKillRate = INT32_MAX;
inline constexpr std::int64_t MaxIncome = INT64_MAX;
inline constexpr std::int64_t MaxKilled = INT64_MAX;

// A percent with any number of decimals after "," or "." ("0,46", "17.07",
// "100"), 0 < percent <= 100, or odds "1/250" of whole numbers with
// 0 < numerator <= denominator. No signs, exponents or spaces.
DropChance ParseDropChance(std::string_view text);

// Whole numbers in plain ASCII digits (a leading "+" is allowed):
// materials 1 to 100000, kills per minute 1 to 2147483647, income in kk per
// minute from 1.
std::int64_t ParseMaterials(std::string_view text);
std::int64_t ParseKillRate(std::string_view text);
std::int64_t ParseIncome(std::string_view text);

// Mobs killed and materials collected so far: whole numbers from 0 to
// 2^63 - 1, written the same way.
std::int64_t ParseKilled(std::string_view text);
std::int64_t ParseCollected(std::string_view text);

// The materials that a level of the report's level table needs (110 gives 7,
// 1000 gives 110); nullopt for a level that is not in the table.
std::optional<std::int64_t> MaterialsOfLevel(int level);

// The level numbers of the report's level table, in its order.
int LevelNumber(std::size_t tableIndex);

} // namespace tallowick::luck
