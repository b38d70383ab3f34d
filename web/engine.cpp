// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's engine: the report and luck view libraries, handed the fields' text
// as typed. Numbers never pass through JavaScript: embind would coerce them
// silently (41.5 to 41, 2^31 to -2^31), so what comes back is text.

#include "luck_view/luck_fields.h"
#include "luck_view/luck_text.h"
#include "luck_view/picture.h"
#include "luck_view/readout.h"
#include "luck_view/readout_parts.h"
#include "luck_view/report_row.h"
#include "report/error_text.h"
#include "report/rate.h"
#include "report/report.h"
#include "web/engine_diary.h"
#include "web/engine_farms.h"
#include "web/engine_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// The page's fields by name; a name that is no luck field's, or a field
// that is not text, is the page's mistake and throws.
// As the page's drawing names a mark's kind.
std::string MarkKindName(luck::MarkKind kind) {
    return kind == luck::MarkKind::MeanLine ? "meanLine" : "luckDot";
}

// The picture laid out in a box of the given size, in its units.
val Picture(const luck::LuckPictureNumbers& numbers, const val& frame,
            const std::string& decimalSeparator) {
    const chart::Box whole = WholeOf(frame);
    const luck::LaidOutLuckPicture laidOut =
        luck::LayOutLuckPicture(numbers, whole, MeasureOf(frame["font"]), decimalSeparator);
    val picture = val::object();
    picture.set("plot", Box(laidOut.plot));
    picture.set("curve", PointsText(laidOut.curve));
    val marks = val::array();
    for (const luck::LaidOutMark& laidOutMark : laidOut.marks) {
        val mark = val::object();
        mark.set("kind", MarkKindName(laidOutMark.kind));
        mark.set("label", laidOutMark.label);
        mark.set("at", Point(laidOutMark.at));
        mark.set("labelBox", Box(laidOutMark.labelBox));
        mark.set("leaderTo", laidOutMark.leaderTo ? Point(*laidOutMark.leaderTo) : val::null());
        marks.call<void>("push", mark);
    }
    picture.set("marks", marks);
    picture.set("percentTicks", ArrayOf(laidOut.percentTicks));
    picture.set("minuteTicks", ArrayOf(laidOut.minuteTicks));
    picture.set("axisTexts", AxisTexts(laidOut.axisTexts));
    picture.set("tickLength", chart::TickLength);
    picture.set("markRadius", chart::MarkRadius);
    return picture;
}

val Rows(const luck::LuckTable& table, const std::string& decimalSeparator) {
    val rows = val::array();
    const std::vector<std::string> names = luck::LuckRowNames();
    for (const luck::LuckRow& row : luck::RowsInOrder(table)) {
        const auto index = rows["length"].as<std::size_t>();
        std::vector<std::string> cells{names.at(index)};
        for (std::string& cell : luck::LuckRowCells(row, decimalSeparator)) {
            cells.push_back(std::move(cell));
        }
        rows.call<void>("push", ArrayOf(cells));
    }
    return rows;
}

// The picture of the last luck computed, for laying it out again.
std::optional<luck::LuckPictureNumbers> lastPicture;

// The last picture laid out in the frame, or null; a frame it cannot lay
// out in (a font the page could not measure) is said on the message line.
val PictureOrMessage(val& result, const val& frame, const std::string& decimalSeparator) {
    if (!lastPicture) {
        return val::null();
    }
    try {
        return Picture(*lastPicture, frame, decimalSeparator);
    } catch (const std::exception& error) {
        if (result["message"].as<std::string>().empty()) {
            result.set("message", WithFullStop(error.what()));
        }
        return val::null();
    }
}

// What the luck view shows for the fields' texts by name: each result
// line by its key, the table's rows and the picture.
val ReadOutLuckForPage(const val& fields, const std::string& decimalSeparator, const val& frame) {
    luck::LuckReadout view;
    try {
        view = luck::ReadOutLuck(FieldTexts(fields), decimalSeparator);
    } catch (const std::exception& error) {
        view.message = WithFullStop(error.what());
    }
    val result = val::object();
    for (const luck::ResultLine& line : luck::ResultLines()) {
        result.set(line.key, view.*line.text);
    }
    result.set("rows", view.table ? Rows(*view.table, decimalSeparator) : val::array());
    lastPicture = view.picture;
    result.set("picture", PictureOrMessage(result, frame, decimalSeparator));
    return result;
}

// The last luck's picture laid out anew in a frame of another size, with no
// need to compute the luck again: { message, picture }, the picture null
// when the luck had none or the frame could not take it, which the message
// then says.
val LayOutPicture(const val& frame, const std::string& decimalSeparator) {
    val result = val::object();
    result.set("message", std::string());
    result.set("picture", PictureOrMessage(result, frame, decimalSeparator));
    return result;
}

// The result lines in their order: [{ key, id, isMessage }].
val ResultLines() {
    val lines = val::array();
    for (const luck::ResultLine& line : luck::ResultLines()) {
        val described = val::object();
        described.set("key", line.key);
        described.set("id", line.pageId);
        described.set("isMessage", line.isMessage);
        lines.call<void>("push", described);
    }
    return lines;
}

// As HTML's inputmode names them.
std::string InputModeName(luck::FieldKeyboard keyboard) {
    switch (keyboard) {
    case luck::FieldKeyboard::Numeric:
        return "numeric";
    case luck::FieldKeyboard::Decimal:
        return "decimal";
    case luck::FieldKeyboard::Text:
        break;
    }
    return "text";
}

// The luck fields in their order: [{ name, caption, startingText,
// inputMode, levelChoice, fills, resets, followsMainRate }].
val LuckFields() {
    val fields = val::array();
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        val field = val::object();
        field.set("name", info.name);
        field.set("caption", info.caption);
        field.set("startingText", info.startingText);
        field.set("inputMode", InputModeName(info.keyboard));
        field.set("levelChoice", info.isLevelChoice);
        field.set("fills", info.fills);
        field.set("resets", info.resets);
        field.set("followsMainRate", info.followsMainRate);
        fields.call<void>("push", field);
    }
    return fields;
}

// What the page needs before anything is typed: the levels with their
// materials, the luck fields, the result lines, the table's rows and columns, the texts the
// picture's layout measures, how far above a report row its heading can
// be, and how soon after a change the fields are kept.
val PageStart() {
    val start = val::object();
    start.set("levels", Levels());
    start.set("luckFields", LuckFields());
    start.set("ownCountChoice", std::string(luck::OwnCountChoice));
    start.set("resultLines", ResultLines());
    start.set("rowNames", ArrayOf(luck::LuckRowNames()));
    start.set("tableColumns", ArrayOf(luck::LuckTableColumns()));
    start.set("measuredTexts", ArrayOf(luck::MeasuredTexts()));
    val pictureSize = val::object();
    pictureSize.set("width", luck::LuckPictureWidth);
    pictureSize.set("height", luck::LuckPictureHeight);
    start.set("pictureSize", pictureSize);
    start.set("keepAfterMilliseconds", luck::KeepFieldsAfterMilliseconds);
    start.set("rowsUnderHeading", luck::RowsUnderHeading);
    start.set("diary", DiaryStart());
    start.set("keeping", KeepingStart());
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
    emscripten::function("readOutLuck", &ReadOutLuckForPage);
    emscripten::function("layOutPicture", &LayOutPicture);
}
