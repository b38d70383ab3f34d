// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_editing.h"

#include "diary/diary_text.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_input.h"

#include <algorithm>
#include <stdexcept>

namespace tallowick::luck {
namespace {

// Applies a player's changes to a diary and reports each as a DiaryEdit: a refusal text, or the
// rows a table must redraw. Typed texts go through ReadEvening first, and its DiaryInputError
// becomes a refusal, so the diary is touched only by an evening that was read. The diary's own
// refusals are passed on in the same way. A caller then hands the diary and the edit to
// CountsAfter to learn what the two count fields show.
constexpr std::string_view NoRoomForMobs = "Столько мобов дневник не вместит: вечер не записан.";

DiaryEvening EveningOf(const EveningTexts& texts) {
    return ReadEvening(texts.date, texts.minutes, texts.killed, texts.collected);
}

DiaryEdit Refused(std::string why) {
    return {std::move(why)};
}

// The rows from `row` to the last changed: their places moved.
DiaryEdit RowsFrom(const Diary::Change& change, const Diary& diary, bool heldEvenings) {
    // A removal of the last of three rows gives the empty range [2, 2): endRow is the size after
    // the change, so the caller must drop surplus rows itself.
    if (!change.made()) {
        return Refused(change.refusal);
    }
    return {{}, change.row, diary.size(), false, heldEvenings && diary.empty()};
}

} // namespace

// The whole batch goes to one Append, with the earlier counts in front of the typed evening, so a
// refusal leaves none of it behind.
DiaryEdit WriteEvening(Diary& diary, const EveningTexts& evening,
                       const std::optional<Progress>& countsSoFar) {
    if (diary.size() >= MostEvenings) {
        return Refused(FullDiaryMessage());
    }
    std::vector<DiaryEvening> written;
    try {
        written.push_back(EveningOf(evening));
    } catch (const DiaryInputError& error) {
        return Refused(error.what());
    }
    // Only an empty diary takes the earlier counts; later they are its own sums and would be added
    // twice.
    if (diary.empty() && countsSoFar) {
        // Counted before they are made: the largest count would be millions
        // of evenings.
        if (countsSoFar->killed / MostMobsAnEvening + 2 > std::int64_t{MostEvenings}) {
            return Refused(std::string(NoRoomForMobs));
        }
        std::vector<DiaryEvening> counts =
            EveningsOfCounts(countsSoFar->killed, countsSoFar->collected);
        written.insert(written.begin(), counts.begin(), counts.end());
    }
    const Diary::Change change = diary.Append(written);
    if (!change.made()) {
        // A refused Append leaves the diary empty, so this still tells whether the earlier counts
        // were part of the batch.
        return Refused(diary.empty() && countsSoFar ? std::string(NoRoomForMobs) : change.refusal);
    }
    return {{}, change.row, diary.size(), true, false};
}

DiaryEdit MendEvening(Diary& diary, EveningId id, const EveningTexts& evening) {
    DiaryEvening read;
    try {
        read = EveningOf(evening);
    } catch (const DiaryInputError& error) {
        return Refused(error.what());
    }
    const Diary::Change change = diary.Replace(id, read);
    if (!change.made()) {
        return Refused(change.refusal);
    }
    // endRow is exclusive, so this range is the one mended row.
    return {{}, change.row, change.row + 1, false, false};
}

DiaryEdit RemoveEvening(Diary& diary, EveningId id) {
    // A removal that succeeds proves the diary held an evening, hence true; bringing one back
    // cannot empty it, hence false there.
    return RowsFrom(diary.Remove(id), diary, true);
}

DiaryEdit BringBackEvening(Diary& diary) {
    return RowsFrom(diary.BringBack(), diary, false);
}

DiaryEdit OpenDiary(Diary& diary, const Diary& opened) {
    // Must be read before ReplaceWith, which discards the old evenings.
    const bool heldEvenings = !diary.empty();
    diary.ReplaceWith(opened);
    return {{}, 0, diary.size(), false, heldEvenings && diary.empty()};
}

std::optional<Progress> CountsSoFar(std::string_view killed, std::string_view collected) {
    if (killed.empty()) {
        return std::nullopt;
    }
    try {
        // Mobs typed without materials count as none collected.
        return ParseProgress(killed, collected.empty() ? "0" : collected);
    } catch (const LuckInputError&) {
        return std::nullopt;
    }
}

namespace {

LuckCounts SumsOf(const Diary& diary) {
    const DiarySums sums = diary.Sums();
    return {true, CountText(sums.mobs), CountText(sums.collected)};
}

} // namespace

LuckCounts CountsAfter(const Diary& diary, const DiaryEdit& edit) {
    if (!diary.empty()) {
        return SumsOf(diary);
    }
    if (edit.made() && edit.emptied) {
        return {false, std::string(), std::string()};
    }
    // Unset texts leave the fields alone, unlike the empty strings above, which clear them.
    return {};
}

LuckCounts CountsAtStart(const Diary& diary) {
    return diary.empty() ? LuckCounts{} : SumsOf(diary);
}

std::string SetAsideMessage(std::string_view why, std::string_view where) {
    return "Сохранённый дневник не прочитан (" + std::string(why) + ") и отложен " +
           std::string(where) +
           "; дневник начат пустым, вечера отложенного можно открыть через «Открыть CSV…».";
}

std::optional<std::int64_t> PaceForTheRateField(const DiarySums& sums) {
    const std::optional<std::int64_t> pace = PaceAsRate(sums);
    const LuckFieldInfo& rate = InfoOf(LuckField::Rate);
    if (!pace || *pace < rate.smallest || *pace > rate.largest) {
        return std::nullopt;
    }
    return pace;
}

const std::vector<std::string>& DiaryTableColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> headings;
        for (const DiaryFieldInfo& info : DiaryFields()) {
            headings.push_back(info.column);
        }
        return headings;
    }();
    return columns;
}

std::vector<std::string> DiaryCells(const DiaryEvening& evening) {
    // The order must match DiaryFields, which gives the column headings.
    return {evening.date, evening.minutes ? CountText(*evening.minutes) : std::string(),
            CountText(evening.mobs), CountText(evening.collected)};
}

} // namespace tallowick::luck
