// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's first engine: the report, and what the page needs before
// anything is typed. It is all a first visit loads; the luck view's engine
// (engine_luck.cpp and the rest) loads when first used. Fields come as text
// as typed. Numbers never pass through JavaScript: embind would coerce them
// silently (41.5 to 41, 2^31 to -2^31), so what comes back is text.

#include "luck_view/luck_fields.h"
#include "luck_view/report_row.h"
#include "report/error_text.h"
#include "report/rate.h"
#include "report/report.h"
#include "web/engine_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace tallowick::web {
namespace {

// The report as one text, its lines joined by "\n": one string crosses
// into JavaScript, not 563.
class TextSink : public ILineSink {
public:
    void AddLine(std::string_view line) override {
        if (lines_ > 0) {
            text_ += '\n';
        }
        text_ += line;
        ++lines_;
    }
    const std::string& Text() const { return text_; }
    int Lines() const { return lines_; }

private:
    std::string text_;
    int lines_ = 0;
};

// The report for the rate field's text, read as the desktop's field reads
// it: text that is no 32-bit whole number is 0. { text, lines, error }:
// the lines joined by "\n" and how many there are; error is the error
// box's text, or null.
val Report(const std::string& rateText, const std::string& decimalSeparator) {
    TextSink sink;
    val result = val::object();
    result.set("error", val::null());
    try {
        GenerateReport(ParseRate(rateText).value_or(0), sink, decimalSeparator);
    } catch (const std::exception& error) {
        result.set("error", WithFullStop(error.what()));
    }
    result.set("text", sink.Text());
    result.set("lines", sink.Lines());
    return result;
}

// The rate field's text after the Up or Down key: its value plus `steps`,
// kept within the 32-bit range.
std::string StepRate(const std::string& rateText, int steps) {
    return std::to_string(SteppedRate(ParseRate(rateText).value_or(0), steps));
}

// The luck fields that the report row on the text's last line fills, by
// their names, or null when that line is no row.
val FieldsFromReport(const std::string& textToRow) {
    const std::optional<luck::ReportRow> row = luck::ReadLastReportRow(textToRow);
    if (!row) {
        return val::null();
    }
    val fields = val::object();
    for (const luck::FilledField& field : luck::FieldsFilledBy(*row)) {
        fields.set(luck::InfoOf(field.field).name, field.text);
    }
    return fields;
}

// The levels of the report's table with their materials: [[level, materials]].
val Levels() {
    val levels = val::array();
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        val level = val::array();
        level.call<void>("push", std::to_string(luck::LevelNumber(index)));
        level.call<void>("push", std::to_string(LevelTable[index].materials));
        levels.call<void>("push", level);
    }
    return levels;
}

// What the main view needs before anything is typed: the levels with their
// materials, and how far above a report row its heading can be.
val PageStart() {
    val start = val::object();
    start.set("levels", Levels());
    start.set("rowsUnderHeading", luck::RowsUnderHeading);
    return start;
}

} // namespace
} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick) {
    using namespace tallowick::web;
    emscripten::function("report", &Report);
    emscripten::function("stepRate", &StepRate);
    emscripten::function("fieldsFromReport", &FieldsFromReport);
    emscripten::function("pageStart", &PageStart);
}
