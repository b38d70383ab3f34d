// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// One evening of a farm diary as a player writes it: a date, the minutes
// farmed, the mobs killed and the materials collected; the limits of one
// evening, and reading one from its fields.

#include "luck/diary_numbers.h"
#include "luck_view/luck_fields.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

struct DiaryEvening {
    std::string date; // YYYY-MM-DD, or empty
    std::optional<std::int64_t> minutes;
    std::int64_t mobs = 0;
    std::int64_t collected = 0;

    friend bool operator==(const DiaryEvening&, const DiaryEvening&) = default;
};

inline constexpr std::size_t MostEvenings = 10000;
inline constexpr std::int64_t MostMobsAnEvening = 1000000000000;

// A date as YYYY-MM-DD, from YYYY-MM-DD or DD.MM.YYYY (as a spreadsheet with
// Russian settings writes one), a real calendar date; none otherwise.
std::optional<std::string> ReadDate(std::string_view text);

// Whether the text is written as a date, YYYY-MM-DD or DD.MM.YYYY in
// digits, whether or not that day exists.
bool HasDateShape(std::string_view text);

// The fields of one evening, in the order the diary shows them.
enum class DiaryField { Date, Minutes, Killed, Collected };

struct DiaryFieldInfo {
    DiaryField field = DiaryField::Date;
    std::string name;
    std::string caption;
    // What its message says it takes, after its caption's words.
    std::string takes;
    // Its column's heading in the diary's table, and in its CSV file.
    std::string column;
    std::string csvHeading;
};

const std::vector<DiaryFieldInfo>& DiaryFields();

// An evening's field that cannot be used: its message names the field as
// the luck fields' messages do.
class DiaryInputError : public std::invalid_argument {
public:
    DiaryInputError(DiaryField field, bool moreThanKilled, const std::string& message);
    DiaryField field() const { return field_; }
    // More collected than killed, each a usable number.
    bool moreThanKilled() const { return moreThanKilled_; }

private:
    DiaryField field_;
    bool moreThanKilled_;
};

// An evening from its fields as typed: the date and the minutes may be
// empty. Throws DiaryInputError.
DiaryEvening ReadEvening(std::string_view date, std::string_view minutes, std::string_view killed,
                         std::string_view collected);

// Whether an evening keeps the limits ReadEvening checks: the diary holds
// none other, wherever it came from.
bool KeepsTheLimits(const DiaryEvening& evening);

std::vector<LoggedEvening> LoggedEvenings(const std::vector<DiaryEvening>& evenings);

// Mobs and materials counted before a diary was begun, as its first
// evenings: no date, no minutes, at most MostMobsAnEvening mobs each (the
// materials in the first); none for no mob.
std::vector<DiaryEvening> EveningsOfCounts(std::int64_t killed, std::int64_t collected);

} // namespace tallowick::luck
