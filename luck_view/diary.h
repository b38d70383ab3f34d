// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A farm diary as a player writes it: evenings with a date, the minutes
// farmed, the mobs killed and the materials collected; reading an evening
// from its fields, and what the diary's lines say.

#include "luck/diary_numbers.h"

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

// In the order written; at most MostEvenings.
using Diary = std::vector<DiaryEvening>;

inline constexpr std::size_t MostEvenings = 10000;
inline constexpr std::int64_t MostMinutesAnEvening = 1440;
inline constexpr std::int64_t MostMobsAnEvening = 1000000000000;

// A date as YYYY-MM-DD, from YYYY-MM-DD or DD.MM.YYYY (as a spreadsheet with
// Russian settings writes one), a real calendar date; none otherwise.
std::optional<std::string> ReadDate(std::string_view text);

// The fields of one evening, in the order the diary shows them.
enum class DiaryField { Date, Minutes, Killed, Collected };

struct DiaryFieldInfo {
    DiaryField field = DiaryField::Date;
    std::string name;
    std::string caption;
    // What its message says it takes, after its caption's words.
    std::string takes;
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

std::vector<LoggedEvening> LoggedEvenings(const Diary& diary);

// Mobs and materials counted before a diary was begun, as its first
// evenings: no date, no minutes, at most MostMobsAnEvening mobs each (the
// materials in the first); none for no mob.
Diary EveningsOfCounts(std::int64_t killed, std::int64_t collected);

// "В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35."
std::string DiarySumsSentence(const DiarySums& sums);

// "Мобов в минуту по дневнику: 40,0."
std::string DiaryPaceSentence(std::int64_t paceTenths, std::string_view decimalSeparator);

// "После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80."
std::string DiaryBandSentence(const DiarySums& sums, const PlayersBand& band);

// "дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в
// минуту 40,0 | 90% игроков собрали бы от 53 до 80", each of the last two
// parts when there is one.
std::string DiaryLine(const DiarySums& sums, const std::optional<PlayersBand>& band,
                      std::string_view decimalSeparator);

} // namespace tallowick::luck
