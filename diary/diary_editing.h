// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Changing a diary as a player does, the same in the window and on the page:
// writing an evening from its fields, mending, removing and bringing one
// back, opening a file; the luck fields' two counts that follow; and the
// table's cells. A change that cannot be made leaves the diary as it was
// and says why.

#include "diary/diary.h"
#include "luck/standing.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallowick::luck {

// The four fields of an evening as typed.
struct EveningTexts {
    std::string date;
    std::string minutes;
    std::string killed;
    std::string collected;
};

// What a change did to the diary: its refusal (the diary as it was), or
// the rows it changed, [firstRow, endRow): a mend changes its own row, a
// write, a removal and a bring-back every row from theirs to the last.
struct DiaryEdit {
    std::string refusal;
    std::size_t firstRow = 0;
    std::size_t endRow = 0;
    // An evening was written: the table shows the newest.
    bool written = false;
    // The change left a diary that held evenings empty.
    bool emptied = false;
    bool made() const { return refusal.empty(); }
};

// Appends the evening. The mobs and materials counted before the diary was
// begun, when given and the diary is empty, become its first evenings, so
// nothing typed is lost.
DiaryEdit WriteEvening(Diary& diary, const EveningTexts& evening,
                       const std::optional<Progress>& countsSoFar);

// Puts the evening in place of the one with that identity.
DiaryEdit MendEvening(Diary& diary, EveningId id, const EveningTexts& evening);

// Removes the evening, to bring back.
DiaryEdit RemoveEvening(Diary& diary, EveningId id);

// Brings the last removed evening back.
DiaryEdit BringBackEvening(Diary& diary);

// A diary read from a file in place of this one.
DiaryEdit OpenDiary(Diary& diary, const Diary& opened);

// The luck fields' two counts as typed before a diary is begun; none when
// the mobs are empty or cannot be read.
std::optional<Progress> CountsSoFar(std::string_view killed, std::string_view collected);

// What the luck fields' two counts show. While the diary holds an evening
// they are its sums and cannot be typed into. When a change empties it they
// are emptied, not left at the last sums: the evenings that made them can be
// brought back, and counts left there would become a first evening twice.
// An empty diary that stays empty leaves them as the player typed them.
struct LuckCounts {
    bool fromDiary = false;
    // The texts the two fields take; none leaves them as they are.
    std::optional<std::string> killed;
    std::optional<std::string> collected;
};

LuckCounts CountsAfter(const Diary& diary, const DiaryEdit& edit);
// As a diary kept from the last run starts.
LuckCounts CountsAtStart(const Diary& diary);

// "Темп в расчёт": the diary's pace as a kill rate, when "Мобов в минуту:"
// takes it; none otherwise (no evening timed, or a pace beyond the field).
std::optional<std::int64_t> PaceForTheRateField(const DiarySums& sums);

// The table's column headings, and one evening's cells under them.
const std::vector<std::string>& DiaryTableColumns();
std::vector<std::string> DiaryCells(const DiaryEvening& evening);

// Said beside the luck fields' two counts while a diary holds an evening.
inline constexpr std::string_view CountsFromDiaryNote =
    "Убито и собрано — суммы дневника; их меняет дневник.";

// Said when the diary kept from the last run could not be read: why, and
// where it was set aside, "в файл /путь" or "в браузере".
std::string SetAsideMessage(std::string_view why, std::string_view where);

// Asked before a file replaces a diary that holds evenings.
inline constexpr std::string_view ReplaceDiaryQuestion =
    "Заменить вечера дневника вечерами из файла?";

} // namespace tallowick::luck
