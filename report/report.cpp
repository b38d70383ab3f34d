// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report.h"

#include "chance.h"
#include "decimal_separator.h"
#include "decimal_text.h"

namespace tallowick {
namespace {

// The prefix already holds the level and the comma, so only the materials are appended. assign()
// replaces the previous line's text.
void WriteHeading(std::string& line, const TLevelEntry& level) {
    line.assign(level.headingPrefix);
    AppendDecimal(line, level.materials);
    line += HeadingEnd;
}

// ReadReportRow relies on this order of labels and numbers, so the two must change together.
void WriteRow(std::string& line, std::string_view chance, std::int64_t mobs, int minutes,
              int cost) {
    line.assign(RowStart);
    line += chance;
    line += RowMobsStart;
    AppendDecimal(line, mobs);
    line += RowMinutesStart;
    AppendDecimal(line, minutes);
    line += RowCostStart;
    AppendDecimal(line, cost);
    line += RowEnd;
}

} // namespace

DivisionByZeroError::DivisionByZeroError()
    : std::runtime_error("Floating point division by zero") {}

void GenerateReport(std::int32_t rate, ILineSink& sink) {
    // The separator is looked up once, so one report uses the same one throughout.
    GenerateReport(rate, sink, CurrentDecimalSeparator());
}

void GenerateReport(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator) {
    GenerateReport(rate, sink, decimalSeparator, &ExactChanceText);
}

void GenerateReport(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator,
                    ChanceFormatter formatChance) {
    sink.AddLine(IntroLine);
    sink.AddLine(SpacerLine);
    std::string line;
    for (const TLevelEntry& level : LevelTable) {
        WriteHeading(line, level);
        sink.AddLine(line);
        for (const int cost : CostMilestones) {
            // Exact, as each milestone is a multiple of 5: a cost of 1330 gives 266 minutes.
            const int minutes = cost / KkPerMinute;
            // 64 bits: beyond |rate| 565127 the mobs leave the 32-bit range.
            const std::int64_t mobs = std::int64_t{minutes} * rate;
            // For rate 0 the exact formatter throws here, when the sink already has the intro, the
            // spacer and the first heading, but no part of a row.
            const std::string chance = formatChance(rate, cost, level.materials, decimalSeparator);
            WriteRow(line, chance, mobs, minutes, cost);
            // The sink gets a view of `line`, which the next row overwrites, so it must copy
            // whatever it keeps.
            sink.AddLine(line);
        }
    }
}

} // namespace tallowick
