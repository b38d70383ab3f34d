// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick {

// Receives the report one line at a time; lines carry no line breaks.
class ILineSink {
public:
    virtual ~ILineSink() = default;
    virtual void AddLine(std::string_view line) = 0;
};

struct TLevelEntry {
    std::string_view headingPrefix; // already names the level
    int materials;
    int level; // the number the prefix names, for those that look a level up
};

// The texts around a heading's and a row's numbers, as the report writes
// them; the luck window and the page read rows back with the same texts.
inline constexpr std::string_view HeadingStart = "== Уровень ";
inline constexpr std::string_view HeadingLevelEnd = ", ";
inline constexpr std::string_view HeadingEnd = " материалов:";
inline constexpr std::string_view RowStart = "шанс ";
inline constexpr std::string_view RowMobsStart = "% | мобы ";
inline constexpr std::string_view RowMinutesStart = " | время ";
inline constexpr std::string_view RowCostStart = " | стоимость времени ";
inline constexpr std::string_view RowEnd = "кк";

// Income the report assumes: 50 kk in 10 minutes.
inline constexpr int KkPerMinute = 5;

inline constexpr std::array<TLevelEntry, 11> LevelTable{{
    {"== Уровень 110, ", 7, 110},
    {"== Уровень 200, ", 10, 200},
    {"== Уровень 300, ", 15, 300},
    {"== Уровень 400, ", 20, 400},
    {"== Уровень 500, ", 25, 500},
    {"== Уровень 600, ", 30, 600},
    {"== Уровень 700, ", 35, 700},
    {"== Уровень 800, ", 40, 800},
    {"== Уровень 900, ", 45, 900},
    {"== Уровень 995, ", 50, 995},
    {"== Уровень 1000, ", 110, 1000},
}};

// Each heading prefix names its entry's level.
constexpr bool PrefixNamesLevel(const TLevelEntry& entry) {
    std::string_view prefix = entry.headingPrefix;
    if (!prefix.starts_with(HeadingStart) || !prefix.ends_with(HeadingLevelEnd)) {
        return false;
    }
    prefix.remove_prefix(HeadingStart.size());
    prefix.remove_suffix(HeadingLevelEnd.size());
    int level = 0;
    for (const char digit : prefix) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        level = level * 10 + (digit - '0');
    }
    return !prefix.empty() && level == entry.level;
}
static_assert(std::all_of(LevelTable.begin(), LevelTable.end(), PrefixNamesLevel));

// Costs in kk; the gaps (no 140, 160 or 4000) are deliberate.
inline constexpr std::array<int, 50> CostMilestones{
    5,    10,   20,   30,   40,   50,   60,   70,   80,    90,    100,  110,  120,
    130,  150,  200,  210,  220,  250,  260,  300,  310,   330,   370,  400,  500,
    520,  600,  650,  700,  710,  780,  800,  900,  1000,  1100,  1200, 1330, 1540,
    1600, 2000, 2500, 3000, 3500, 5000, 6000, 8000, 10000, 12000, 19000};

inline constexpr std::string_view IntroLine =
    "В основе взято выбивание 50кк(410мобов) за 10 мин (120 мобов на крупной локации)";
inline constexpr std::string_view SpacerLine = " ";

inline constexpr std::size_t ReportLineCount = 2 + LevelTable.size() * (1 + CostMilestones.size());

// Raised for a rate of 0, whose first chance would divide by zero.
class DivisionByZeroError : public std::runtime_error {
public:
    DivisionByZeroError();
};

// The chance column's text for one row. The exact formatter is the one the
// report uses; the seam lets a benchmark compare it with the processor's own.
using ChanceFormatter = std::string (*)(std::int32_t rate, int cost, int materials,
                                        std::string_view decimalSeparator);

// Hands out the whole report, using the decimal separator of the user's
// regional settings as they are now. Throws DivisionByZeroError for rate 0
// after the lines that precede the first row.
void GenerateReport(std::int32_t rate, ILineSink& sink);
void GenerateReport(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator);
void GenerateReport(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator,
                    ChanceFormatter formatChance);

} // namespace tallowick
