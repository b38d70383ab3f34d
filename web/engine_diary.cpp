// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's farm diary. The engine keeps the diary between calls: the page
// sends what a player changes, never the whole diary, and gets back the rows
// that changed, the lines and the two sums; the diary as CSV, for the
// browser's storage and for saving, comes by a call of its own, off the
// path from a press to its frame. What the window does with a diary, the page does
// through these calls.

#include "web/engine_diary.h"

#include "luck_view/diary_csv.h"
#include "luck_view/diary_editing.h"
#include "luck_view/diary_picture.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_input.h"
#include "report/error_text.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tallowick::web {
namespace {

struct PageDiary {
    luck::Diary evenings;
    luck::RemovedEvenings removed;
    // The players' band of the last picture: it depends on the chance and
    // the mobs axis alone, and evenings written seldom change the axis.
    std::optional<luck::DiaryBand> band;
    // The page's table shows the newest evenings only, until it asks for all;
    // the evenings it shows now are [shownFrom, shownTo).
    bool allRows = false;
    std::size_t shownFrom = 0;
    std::size_t shownTo = 0;
};

// A table of thousands of rows costs the page a frame for each row added.
constexpr std::size_t RowsAtOnce = 200;

PageDiary diary;

luck::EveningTexts EveningTextsOf(const val& texts) {
    std::vector<std::string> typed;
    for (const luck::DiaryFieldInfo& info : luck::DiaryFields()) {
        const val text = texts[info.name];
        if (!text.isString()) {
            throw std::invalid_argument("the diary field '" + info.name + "' is not text");
        }
        typed.push_back(text.as<std::string>());
    }
    return {typed.at(0), typed.at(1), typed.at(2), typed.at(3)};
}

// The file's bytes as written, its byte-order mark too: as text, JavaScript
// would drop the mark that tells spreadsheets the file is UTF-8.
val CsvBytes(const std::string& csv) {
    const val written(emscripten::typed_memory_view(
        csv.size(), reinterpret_cast<const unsigned char*>(csv.data())));
    return written.call<val>("slice");
}

// What the page shows of the diary after a change: the evening its table
// starts at, the rows from the first that changed, the lines under the
// table, the sums the luck fields take (null with no evening) and whether a
// removal can be undone.
val Shown(std::size_t firstChanged, const std::string& decimalSeparator,
          const std::string& message = {}) {
    const luck::DiarySums sums = luck::SumDiary(luck::LoggedEvenings(diary.evenings));
    const std::optional<std::int64_t> pace = luck::PaceTenths(sums);
    const std::optional<std::int64_t> paceRate = luck::PaceAsRate(sums);
    const std::size_t count = diary.evenings.size();
    const bool empty = count == 0;
    val shown = val::object();
    shown.set("message", message);
    shown.set("count", count);
    const std::size_t shownFrom = diary.allRows || count <= RowsAtOnce ? 0 : count - RowsAtOnce;
    // Rows the page has are kept; rows it lacks before them mean all anew.
    const bool keepsRows = shownFrom >= diary.shownFrom && shownFrom <= diary.shownTo;
    const std::size_t rowsFrom =
        keepsRows ? std::max(std::min(firstChanged, diary.shownTo), shownFrom) : shownFrom;
    shown.set("shownFrom", shownFrom);
    shown.set("rowsFrom", rowsFrom);
    diary.shownFrom = shownFrom;
    diary.shownTo = count;
    val rows = val::array();
    for (std::size_t index = rowsFrom; index < count; ++index) {
        rows.call<void>("push", ArrayOf(luck::DiaryCells(diary.evenings[index])));
    }
    shown.set("rows", rows);
    shown.set("sums", empty ? std::string() : luck::DiarySumsSentence(sums));
    shown.set("pace", pace ? luck::DiaryPaceSentence(*pace, decimalSeparator) : std::string());
    shown.set("paceRate", paceRate ? val(std::to_string(*paceRate)) : val::null());
    shown.set("killed", empty ? val::null() : val(std::to_string(sums.mobs)));
    shown.set("collected", empty ? val::null() : val(std::to_string(sums.collected)));
    shown.set("canUndo", !diary.removed.empty());
    return shown;
}

// The diary as kept in the browser; one that cannot be read is left out,
// as a field's text would be.
val StartDiary(const val& kept, const std::string& decimalSeparator) {
    diary = {};
    if (kept.isString()) {
        try {
            diary.evenings = luck::ReadDiaryCsv(kept.as<std::string>());
        } catch (const luck::DiaryFileError&) {
            diary.evenings.clear();
        }
    }
    return Shown(0, decimalSeparator);
}

val Changed(luck::DiaryChange change, const std::string& decimalSeparator) {
    if (!change.diary) {
        return Shown(diary.evenings.size(), decimalSeparator, change.message);
    }
    diary.evenings = std::move(*change.diary);
    return Shown(change.firstChanged, decimalSeparator);
}

// The counts are the luck fields' as typed: before the diary is begun they
// become its first evening.
val WriteEvening(const val& texts, const std::string& killed, const std::string& collected,
                 const std::string& decimalSeparator) {
    const std::optional<luck::Progress> before =
        diary.evenings.empty() ? luck::CountsSoFar(killed, collected) : std::nullopt;
    return Changed(luck::WriteEvening(diary.evenings, EveningTextsOf(texts), before),
                   decimalSeparator);
}

val MendEvening(std::size_t index, const val& texts, const std::string& decimalSeparator) {
    return Changed(luck::MendEvening(diary.evenings, index, EveningTextsOf(texts)),
                   decimalSeparator);
}

val RemoveEvening(std::size_t index, const std::string& decimalSeparator) {
    luck::RemoveEvening(diary.evenings, diary.removed, index);
    return Shown(index, decimalSeparator);
}

val UndoRemoval(const std::string& decimalSeparator) {
    const std::optional<std::size_t> at = luck::BringBackEvening(diary.evenings, diary.removed);
    return Shown(at.value_or(diary.evenings.size()), decimalSeparator);
}

// Every evening in the table, the oldest too.
val ShowAllEvenings(const std::string& decimalSeparator) {
    diary.allRows = true;
    return Shown(0, decimalSeparator);
}

// The diary as its file, for the browser's storage and for saving.
val DiaryCsv() {
    return CsvBytes(luck::WriteDiaryCsv(diary.evenings));
}

// A file the player chose replaces the diary; one it cannot use leaves the
// diary as it was and is said, named.
val OpenDiaryCsv(const std::string& fileName, const std::string& text,
                 const std::string& decimalSeparator) {
    try {
        diary.evenings = luck::ReadDiaryCsv(text);
    } catch (const luck::DiaryFileError& error) {
        return Shown(diary.evenings.size(), decimalSeparator, fileName + ": " + error.what());
    }
    diary.removed.clear();
    return Shown(0, decimalSeparator);
}

val Picture(const luck::DiaryPictureNumbers& numbers, const val& frame,
            const std::string& decimalSeparator) {
    const luck::LaidOutDiaryPicture laidOut = luck::LayOutDiaryPicture(
        numbers, WholeOf(frame), MeasureOf(frame["font"]), decimalSeparator);
    // The band: its lower edge, then the upper edge back.
    std::vector<chart::Point> band = laidOut.bandLow;
    band.insert(band.end(), laidOut.bandHigh.rbegin(), laidOut.bandHigh.rend());
    val picture = val::object();
    picture.set("plot", Box(laidOut.plot));
    picture.set("band", PointsText(band));
    picture.set("mean", PointsText(laidOut.mean));
    picture.set("way", PointsText(laidOut.way));
    picture.set("dots", laidOut.wayDots ? Points(laidOut.way) : val::array());
    picture.set("lastLabel", laidOut.lastLabel);
    picture.set("labelBox", Box(laidOut.lastLabelPlace.box));
    picture.set("leader", laidOut.lastLabelPlace.leader
                              ? Points({laidOut.lastLabelPlace.from, laidOut.lastLabelPlace.to})
                              : val::null());
    picture.set("collectedTicks", ArrayOf(laidOut.collectedTicks));
    picture.set("mobsTicks", ArrayOf(laidOut.mobsTicks));
    picture.set("axisTexts", AxisTexts(laidOut.axisTexts));
    picture.set("tickLength", chart::TickLength);
    picture.set("markRadius", chart::MarkRadius);
    return picture;
}

// The way so far for the luck fields' chance as typed, laid out in the
// frame: { picture, textAlternative, message }; no picture without a usable
// chance or an evening, and a frame it cannot lay out in is said.
val LayOutDiaryPicture(const std::string& chanceText, const val& frame,
                       const std::string& decimalSeparator) {
    val result = val::object();
    result.set("picture", val::null());
    result.set("textAlternative", std::string());
    result.set("message", std::string());
    std::optional<luck::DropChance> chance;
    try {
        chance = luck::ParseDropChance(chanceText);
    } catch (const luck::LuckInputError&) {
        return result;
    }
    const std::optional<luck::DiaryPictureNumbers> numbers =
        luck::MakeDiaryPicture(*chance, diary.evenings, diary.band);
    if (!numbers) {
        return result;
    }
    result.set("textAlternative", numbers->textAlternative);
    try {
        result.set("picture", Picture(*numbers, frame, decimalSeparator));
    } catch (const std::exception& error) {
        result.set("message", WithFullStop(error.what()));
    }
    return result;
}

// As HTML's inputmode names a field's keyboard: the date has its own field.
val DiaryFieldsForPage() {
    val fields = val::array();
    for (const luck::DiaryFieldInfo& info : luck::DiaryFields()) {
        val field = val::object();
        field.set("name", info.name);
        field.set("caption", info.caption);
        field.set("isDate", info.field == luck::DiaryField::Date);
        fields.call<void>("push", field);
    }
    return fields;
}

} // namespace

val DiaryStart() {
    val start = val::object();
    start.set("fields", DiaryFieldsForPage());
    start.set("columns", ArrayOf(luck::DiaryTableColumns()));
    start.set("measuredTexts", ArrayOf(luck::DiaryPictureTitles()));
    start.set("killedField", luck::InfoOf(luck::LuckField::Killed).name);
    start.set("collectedField", luck::InfoOf(luck::LuckField::Collected).name);
    start.set("countsNote", std::string(luck::CountsFromDiaryNote));
    start.set("replaceQuestion", std::string(luck::ReplaceDiaryQuestion));
    start.set("chanceField", luck::InfoOf(luck::LuckField::Chance).name);
    start.set("mostCsvBytes", luck::MostDiaryCsvBytes);
    start.set("csvFileName", std::string(luck::DiaryCsvFileName));
    return start;
}

} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick_diary) {
    using namespace tallowick::web;
    emscripten::function("startDiary", &StartDiary);
    emscripten::function("writeEvening", &WriteEvening);
    emscripten::function("mendEvening", &MendEvening);
    emscripten::function("removeEvening", &RemoveEvening);
    emscripten::function("undoRemoval", &UndoRemoval);
    emscripten::function("openDiaryCsv", &OpenDiaryCsv);
    emscripten::function("showAllEvenings", &ShowAllEvenings);
    emscripten::function("diaryCsv", &DiaryCsv);
    emscripten::function("layOutDiaryPicture", &LayOutDiaryPicture);
}
