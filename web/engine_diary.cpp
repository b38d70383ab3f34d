// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's farm diary. The engine keeps the diary between calls: the page
// sends what a player changes, never the whole diary, and gets back the rows
// that changed, the lines, the luck view's two counts and, when the diary
// changed, its file for the page to keep. What the window
// does with a diary, the page does through these calls; each answers,
// never throws.

#include "web/engine_diary.h"

#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "diary/diary_picture.h"
#include "diary/diary_text.h"
#include "farms/farm_list.h"
#include "farms/farm_texts.h"
#include "farms/merging.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_input.h"
#include "report/error_text.h"

#include <algorithm>
#include <charconv>
#include <emscripten/bind.h>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tallowick::web {
namespace {

struct PageDiary {
    luck::Diary evenings;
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

// Each farm's diary, started when the page first shows the farm. Every
// call names the farm it changes: none is changed for being shown.
std::map<luck::FarmId, PageDiary> diaries;

// A change asked of a farm whose diary the page has not started (or has
// forgotten) is not made on an empty one, which keeping would then write
// over the kept diary.
constexpr const char* NotStartedText = "Дневник этой фермы ещё не открыт; откройте его снова.";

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

// An evening's identity as the page holds it, in its row; one the page
// could not have had names no evening.
luck::EveningId IdOf(const std::string& text) {
    luck::EveningId id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc{} && end == text.data() + text.size() ? id : 0;
}

// The file's bytes as written, its byte-order mark too: as text, JavaScript
// would drop the mark that tells spreadsheets the file is UTF-8.
val CsvBytes(const std::string& csv) {
    const val written(emscripten::typed_memory_view(
        csv.size(), reinterpret_cast<const unsigned char*>(csv.data())));
    return written.call<val>("slice");
}

val Row(const PageDiary& diary, std::size_t index) {
    val row = val::object();
    row.set("id", std::to_string(diary.evenings.IdAt(index)));
    row.set("cells", ArrayOf(luck::DiaryCells(diary.evenings[index])));
    return row;
}

// Which of the page's rows show anew: the evenings [rowsFrom, rowsTo). A
// change that moved rows sends every row from its first to the last; a
// mend, its own row; rows the page lacks before them mean all anew.
std::pair<std::size_t, std::size_t> RowsToSend(const PageDiary& diary, std::size_t shownFrom,
                                               const luck::DiaryEdit& edit) {
    const std::size_t count = diary.evenings.size();
    const bool keepsRows = shownFrom >= diary.shownFrom && shownFrom <= diary.shownTo;
    if (!keepsRows) {
        return {shownFrom, count};
    }
    if (edit.endRow < count) {
        const std::size_t from = std::max(edit.firstRow, shownFrom);
        return {from, std::max(edit.endRow, from)};
    }
    return {std::max(std::min(edit.firstRow, diary.shownTo), shownFrom), count};
}

// What the page shows of the diary after a change: the evening its table
// starts at, the rows that changed, the lines under the table, what the
// luck view's two counts show and whether a removal can be undone.
val Shown(PageDiary& diary, const luck::DiaryEdit& edit, const std::string& decimalSeparator,
          const luck::LuckCounts& counts) {
    const luck::DiarySums sums = diary.evenings.Sums();
    const std::optional<std::int64_t> pace = luck::PaceTenths(sums);
    const std::optional<std::int64_t> paceRate = luck::PaceForTheRateField(sums);
    const std::size_t count = diary.evenings.size();
    val shown = val::object();
    shown.set("message", edit.refusal);
    shown.set("count", count);
    const std::size_t shownFrom = diary.allRows || count <= RowsAtOnce ? 0 : count - RowsAtOnce;
    const auto [rowsFrom, rowsTo] = RowsToSend(diary, shownFrom, edit);
    shown.set("shownFrom", shownFrom);
    shown.set("rowsFrom", rowsFrom);
    shown.set("rowsTo", rowsTo);
    diary.shownFrom = shownFrom;
    diary.shownTo = count;
    val rows = val::array();
    for (std::size_t index = rowsFrom; index < rowsTo; ++index) {
        rows.call<void>("push", Row(diary, index));
    }
    shown.set("rows", rows);
    shown.set("written", edit.written);
    shown.set("sums", diary.evenings.empty() ? std::string() : luck::DiarySumsSentence(sums));
    shown.set("pace", pace ? luck::DiaryPaceSentence(*pace, decimalSeparator) : std::string());
    shown.set("paceRate", paceRate ? val(std::to_string(*paceRate)) : val::null());
    val luckCounts = val::object();
    luckCounts.set("fromDiary", counts.fromDiary);
    luckCounts.set("killed", counts.killed ? val(*counts.killed) : val::null());
    luckCounts.set("collected", counts.collected ? val(*counts.collected) : val::null());
    shown.set("counts", luckCounts);
    shown.set("canUndo", diary.evenings.CanBringBack());
    shown.set("changed", false);
    return shown;
}

// The diary shown from its first row anew, its counts as at its start:
// another farm's, or this one replaced under the page.
val ShownAnew(PageDiary& diary, const std::string& message, const std::string& decimalSeparator) {
    diary.shownFrom = diary.shownTo = std::numeric_limits<std::size_t>::max();
    const std::size_t count = diary.evenings.size();
    return Shown(diary, {message, 0, count}, decimalSeparator, luck::CountsAtStart(diary.evenings));
}

// Nothing changed: why, and the diary as it is.
val Unchanged(PageDiary& diary, const std::string& why, const std::string& decimalSeparator) {
    const std::size_t count = diary.evenings.size();
    return Shown(diary, {why, count, count}, decimalSeparator, {});
}

// A change made comes with the diary's file: the page keeps it in the same
// moment it shows the change, so a page left at once still has it.
val Changed(PageDiary& diary, const luck::DiaryEdit& edit, const std::string& decimalSeparator) {
    if (!edit.made()) {
        return Unchanged(diary, edit.refusal, decimalSeparator);
    }
    val shown = Shown(diary, edit, decimalSeparator, luck::CountsAfter(diary.evenings, edit));
    shown.set("changed", true);
    shown.set("file", CsvBytes(luck::WriteDiaryCsv(diary.evenings)));
    return shown;
}

// What a call that threw answers. Apart from the calls, so that the page's
// engine holds it once.
[[gnu::noinline]] val Failed(PageDiary& diary, const std::string& why,
                             const std::string& decimalSeparator) {
    return Unchanged(diary, WithFullStop(why), decimalSeparator);
}

// Every call answers; what the library throws is said, the diary as it was.
template <typename Call>
val Answered(PageDiary& diary, const std::string& decimalSeparator, Call&& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        return Failed(diary, error.what(), decimalSeparator);
    }
}

// A change of the farm's diary, which the page has started; for any other
// farm, nothing is changed and that is said.
template <typename Call>
val ChangeOf(luck::FarmId farm, const std::string& decimalSeparator, Call&& call) {
    const auto found = diaries.find(farm);
    if (found == diaries.end()) {
        PageDiary none;
        return Failed(none, NotStartedText, decimalSeparator);
    }
    PageDiary& diary = found->second;
    return Answered(diary, decimalSeparator, [&] { return call(diary); });
}

// The farm's diary, as the page last left it; or, the first time the page
// shows the farm, as kept in the browser. One that cannot be read is not
// dropped: the page sets it aside under a key of its own, says so, and the
// diary begins empty. Every row is sent anew.
val StartDiary(luck::FarmId farm, const val& kept, const std::string& decimalSeparator) {
    const bool started = diaries.count(farm) != 0;
    PageDiary& diary = diaries[farm];
    return Answered(diary, decimalSeparator, [&] {
        std::string setAside;
        if (!started && kept.isString()) {
            try {
                diary.evenings = luck::ReadDiaryCsv(kept.as<std::string>());
            } catch (const std::exception& error) {
                setAside = luck::SetAsideMessage(error.what(), "в браузере");
            }
        }
        // Rows the page shows are another farm's.
        val shown = ShownAnew(diary, setAside, decimalSeparator);
        shown.set("setAside", !setAside.empty());
        // Whether the diary is the kept one just read, not the page's own.
        shown.set("readKept", !started);
        return shown;
    });
}

// The diary as a kept file reads; an empty one for none, or one that
// cannot be read.
luck::Diary DiaryOfKept(const val& kept) {
    try {
        return kept.isString() ? luck::ReadDiaryCsv(kept.as<std::string>()) : luck::Diary();
    } catch (const std::exception&) {
        return {};
    }
}

// Another tab kept the farm's diary since this page last read or kept
// `base`: the diary is `newer`, with what this page changed since made on
// top of it, and comes with its file when that differs from `newer`.
// Every row is sent anew.
val MergeKeptDiary(luck::FarmId farm, const val& base, const val& newer,
                   const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        const luck::Diary kept = DiaryOfKept(newer);
        const std::optional<luck::Diary> merged =
            luck::MergeDiaries(DiaryOfKept(base), diary.evenings, kept);
        const bool ownOnTop = merged && *merged != kept;
        diary.evenings.ReplaceWith(merged ? *merged : kept);
        const std::string said = !merged    ? luck::DiaryTooLongToMergeText(luck::AnotherTab)
                                 : ownOnTop ? luck::DiaryMergedText(luck::AnotherTab)
                                            : std::string();
        val shown = ShownAnew(diary, said, decimalSeparator);
        if (ownOnTop) {
            shown.set("changed", true);
            shown.set("file", CsvBytes(luck::WriteDiaryCsv(diary.evenings)));
        }
        return shown;
    });
}

// The diary as it is kept, in place of a change the browser had no room
// for; every row is sent anew.
val RestoreKeptDiary(luck::FarmId farm, const val& kept, const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        diary.evenings.ReplaceWith(DiaryOfKept(kept));
        return ShownAnew(diary, {}, decimalSeparator);
    });
}

// Forgets what the page holds of a farm's diary: another tab changed it,
// and it is read as kept when next shown.
void ForgetKeptDiary(luck::FarmId farm) {
    diaries.erase(farm);
}

// The counts are the luck fields' as typed: before the diary is begun they
// become its first evening.
val WriteEvening(luck::FarmId farm, const val& texts, const std::string& killed,
                 const std::string& collected, const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        const std::optional<luck::Progress> before =
            diary.evenings.empty() ? luck::CountsSoFar(killed, collected) : std::nullopt;
        return Changed(diary, luck::WriteEvening(diary.evenings, EveningTextsOf(texts), before),
                       decimalSeparator);
    });
}

val MendEvening(luck::FarmId farm, const std::string& id, const val& texts,
                const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        return Changed(diary, luck::MendEvening(diary.evenings, IdOf(id), EveningTextsOf(texts)),
                       decimalSeparator);
    });
}

// The evening named, or with none named the last.
val RemoveEvening(luck::FarmId farm, const val& id, const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        if (diary.evenings.empty()) {
            return Unchanged(diary, {}, decimalSeparator);
        }
        const luck::EveningId removed = id.isNull() || id.isUndefined()
                                            ? diary.evenings.IdAt(diary.evenings.size() - 1)
                                        : id.isString() ? IdOf(id.as<std::string>())
                                                        : 0;
        return Changed(diary, luck::RemoveEvening(diary.evenings, removed), decimalSeparator);
    });
}

val UndoRemoval(luck::FarmId farm, const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        return Changed(diary, luck::BringBackEvening(diary.evenings), decimalSeparator);
    });
}

// Every evening in the table, the oldest too.
val ShowAllEvenings(luck::FarmId farm, const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        diary.allRows = true;
        const std::size_t count = diary.evenings.size();
        return Shown(diary, {{}, 0, count}, decimalSeparator, luck::CountsAtStart(diary.evenings));
    });
}

// The farm's diary as its file, for saving and for the browser's storage;
// null for a farm whose diary the page has not started, or has removed.
val DiaryCsv(const val& farm) {
    const auto found = farm.isNumber() ? diaries.find(farm.as<luck::FarmId>()) : diaries.end();
    if (found == diaries.end()) {
        return val::null();
    }
    return CsvBytes(luck::WriteDiaryCsv(found->second.evenings));
}

// A file the player chose replaces the diary; one it cannot use leaves the
// diary as it was and is said, named.
val OpenDiaryCsv(luck::FarmId farm, const std::string& fileName, const std::string& text,
                 const std::string& decimalSeparator) {
    return ChangeOf(farm, decimalSeparator, [&](PageDiary& diary) {
        luck::Diary read;
        try {
            read = luck::ReadDiaryCsv(text);
        } catch (const luck::DiaryFileError& error) {
            return Unchanged(diary, fileName + ": " + error.what(), decimalSeparator);
        }
        return Changed(diary, luck::OpenDiary(diary.evenings, read), decimalSeparator);
    });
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
val LayOutDiaryPicture(luck::FarmId farm, const std::string& chanceText, const val& frame,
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
    const auto found = diaries.find(farm);
    if (found == diaries.end()) {
        return result;
    }
    PageDiary& diary = found->second;
    std::optional<luck::DiaryPictureNumbers> numbers;
    try {
        numbers = luck::MakeDiaryPicture(*chance, diary.evenings, diary.band);
    } catch (const std::exception& error) {
        result.set("message", WithFullStop(error.what()));
        return result;
    }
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

} // namespace

std::size_t EveningsOf(luck::FarmId farm) {
    const auto found = diaries.find(farm);
    return found == diaries.end() ? 0 : found->second.evenings.size();
}

void ForgetDiary(luck::FarmId farm) {
    diaries.erase(farm);
}

} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick_diary) {
    using namespace tallowick::web;
    emscripten::function("startDiary", &StartDiary);
    emscripten::function("mergeKeptDiary", &MergeKeptDiary);
    emscripten::function("forgetKeptDiary", &ForgetKeptDiary);
    emscripten::function("restoreKeptDiary", &RestoreKeptDiary);
    emscripten::function("writeEvening", &WriteEvening);
    emscripten::function("mendEvening", &MendEvening);
    emscripten::function("removeEvening", &RemoveEvening);
    emscripten::function("undoRemoval", &UndoRemoval);
    emscripten::function("openDiaryCsv", &OpenDiaryCsv);
    emscripten::function("showAllEvenings", &ShowAllEvenings);
    emscripten::function("diaryCsv", &DiaryCsv);
    emscripten::function("layOutDiaryPicture", &LayOutDiaryPicture);
}
