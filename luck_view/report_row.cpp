// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report_row.h"

#include "report/decimal_text.h"
#include "report/report.h"

#include <charconv>
#include <concepts>

namespace tallowick::luck {
namespace {

// Reads an integer that runs up to `end` in `text`, after `start`; the
// remaining text follows.
template <typename Integer>
std::optional<Integer> IntegerBetween(std::string_view& text, std::string_view start,
                                      std::string_view end) {
    if (!text.starts_with(start)) {
        return std::nullopt;
    }
    // Drops `start` and, further down, the digits, but leaves `end` at the front of `text`, so the
    // next call can pass that same label as its `start`. After reading 110 from "== Уровень 110, 7
    // материалов:", what remains is ", 7 материалов:".
    text.remove_prefix(start.size());
    const std::size_t stop = text.find(end);
    if (stop == std::string_view::npos || stop == 0) {
        return std::nullopt;
    }
    Integer value{};
    // from_chars accepts a leading "-", so negative counts are read. It also stops at the first
    // stray character, hence the check that it reached `stop`; a number too large for Integer sets
    // `error`.
    const auto [last, error] = std::from_chars(text.data(), text.data() + stop, value);
    if (error != std::errc{} || last != text.data() + stop) {
        return std::nullopt;
    }
    text.remove_prefix(stop);
    return value;
}

struct Heading {
    int level;
    std::int64_t materials;
};

std::optional<Heading> ReadHeading(std::string_view text) {
    const auto level = IntegerBetween<int>(text, HeadingStart, HeadingLevelEnd);
    const auto materials =
        level ? IntegerBetween<std::int64_t>(text, HeadingLevelEnd, HeadingEnd) : std::nullopt;
    // Only the closing label may be left by now, so a line with anything after it is no heading.
    if (!materials || text != HeadingEnd) {
        return std::nullopt;
    }
    return Heading{*level, *materials};
}

} // namespace

bool IsLevelHeading(std::string_view line) {
    return ReadHeading(line).has_value();
}

std::optional<ReportRow> ReadReportRow(std::string_view heading, std::string_view row) {
    const std::optional<Heading> level = ReadHeading(heading);
    // The chance text before this label is skipped unparsed, so its decimal separator does not
    // matter.
    const std::size_t mobsAt = row.find(RowMobsStart);
    if (!level || !row.starts_with(RowStart) || mobsAt == std::string_view::npos) {
        return std::nullopt;
    }
    row.remove_prefix(mobsAt);
    const auto mobs = IntegerBetween<std::int64_t>(row, RowMobsStart, RowMinutesStart);
    const auto minutes =
        mobs ? IntegerBetween<std::int64_t>(row, RowMinutesStart, RowCostStart) : std::nullopt;
    // FieldsFilledBy divides by the minutes, so zero must not get through. The cost is not parsed,
    // only the row's ending is checked.
    if (!minutes || *minutes <= 0 || !row.ends_with(RowEnd)) {
        return std::nullopt;
    }
    return ReportRow{level->level, level->materials, *mobs, *minutes};
}

std::optional<ReportRow> ReadLastReportRow(std::string_view text) {
    // Cuts the last line and its line break off `text`, so repeated calls walk upwards. A text
    // ending in "\n" yields an empty line first, which ReadReportRow then rejects.
    const auto lastLine = [&text] {
        const std::size_t start = text.rfind('\n');
        const std::string_view line =
            start == std::string_view::npos ? text : text.substr(start + 1);
        text.remove_suffix(start == std::string_view::npos ? text.size() : line.size() + 1);
        return line;
    };
    const std::string_view row = lastLine();
    for (int step = 0; !text.empty() && step < RowsUnderHeading; ++step) {
        const std::string_view line = lastLine();
        if (IsLevelHeading(line)) {
            // The nearest heading settles the result: if the row does not parse under it, the
            // search goes no higher.
            return ReadReportRow(line, row);
        }
    }
    return std::nullopt;
}

std::vector<FilledField> FieldsFilledBy(const ReportRow& row) {
    const auto text = [](std::integral auto number) {
        std::string digits;
        AppendDecimal(digits, number);
        return digits;
    };
    // For 7 materials, 41 mobs and 1 minute the chance becomes "7/41" and the rate "41".
    // GenerateReport writes mobs as minutes × rate, so for its rows this integer division gives
    // the rate back without a remainder.
    return {{LuckField::Chance, text(row.materials) + "/" + text(row.mobs)},
            {LuckField::Materials, text(row.materials)},
            {LuckField::Level, text(row.level)},
            {LuckField::Rate, text(row.mobs / row.minutes)},
            {LuckField::Killed, ""},
            {LuckField::Collected, ""}};
}

} // namespace tallowick::luck
