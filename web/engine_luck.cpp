// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck view's readout and picture for the fields' texts, as the
// window's. Loaded with the diary, the farms and the pool when the page
// first needs one of them.

#include "luck_view/luck_fields.h"
#include "luck_view/luck_text.h"
#include "luck_view/picture.h"
#include "luck_view/readout.h"
#include "luck_view/readout_parts.h"
#include "report/error_text.h"
#include "web/engine_luck_start.h"
#include "web/engine_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallowick::web {
namespace {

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

} // namespace
} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick_luck) {
    using namespace tallowick::web;
    emscripten::function("luckStart", &LuckStart);
    emscripten::function("readOutLuck", &ReadOutLuckForPage);
    emscripten::function("layOutPicture", &LayOutPicture);
}
