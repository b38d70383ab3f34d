// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck_view/luck_input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// What one row of the report says, with the level heading above it.
struct ReportRow {
    int level = 0;
    std::int64_t materials = 0;
    std::int64_t mobs = 0;    // negative in a negative-rate report
    std::int64_t minutes = 0; // never 0: the smallest cost is 5 kk
};

// Reads a report row ("шанс 17,07% | мобы 41 | время 1 | ...") under its
// heading ("== Уровень 110, 7 материалов:"); nullopt for any other text.
std::optional<ReportRow> ReadReportRow(std::string_view heading, std::string_view row);

// Whether a line is a level heading of the report.
bool IsLevelHeading(std::string_view line);

// A report's heading is at most this many lines above any of its rows.
inline constexpr int RowsUnderHeading = 64;

// The row on the last line of a text (lines end with "\n"), read under the
// nearest heading above it; nullopt when that line is no report row.
std::optional<ReportRow> ReadLastReportRow(std::string_view text);

// What a row puts in a luck field, as text.
struct FilledField {
    LuckField field;
    std::string text;
};

// The luck fields a row fills: its chance exactly, as odds of its
// materials per its mobs, its materials, its level and its mobs per minute;
// and, as a row asks a new question, nothing killed or collected for it yet.
std::vector<FilledField> FieldsFilledBy(const ReportRow& row);

} // namespace tallowick::luck
