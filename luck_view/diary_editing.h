// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Changing a diary as a player does, the same in the window and on the page:
// writing an evening from its fields, mending one, and the table's cells.
// A change that cannot be made leaves the diary as it was and says why.

#include "luck/standing.h"
#include "luck_view/diary.h"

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

// The diary after a change, and the first evening whose row differs; or,
// when nothing was changed, the message that says why.
struct DiaryChange {
    std::optional<Diary> diary;
    std::size_t firstChanged = 0;
    std::string message;
};

// Appends the evening. The mobs and materials counted before the diary was
// begun, when given, become its first evening, so nothing typed is lost.
DiaryChange WriteEvening(const Diary& diary, const EveningTexts& evening,
                         const std::optional<Progress>& countsSoFar);

// Puts the evening at `index` in place of the one there.
DiaryChange MendEvening(const Diary& diary, std::size_t index, const EveningTexts& evening);

// Evenings removed, each with where it stood, the last removed last: each
// can be brought back.
using RemovedEvenings = std::vector<std::pair<std::size_t, DiaryEvening>>;

// Removes the evening at `index` and keeps it to bring back. Throws
// std::out_of_range when there is none.
void RemoveEvening(Diary& diary, RemovedEvenings& removed, std::size_t index);

// Brings the last removed evening back where it stood, or last when the
// diary has grown shorter since; where it now stands, or none.
std::optional<std::size_t> BringBackEvening(Diary& diary, RemovedEvenings& removed);

// The luck fields' two counts as typed before a diary is begun; none when
// the mobs are empty or cannot be read.
std::optional<Progress> CountsSoFar(std::string_view killed, std::string_view collected);

// The table's column headings, and one evening's cells under them.
const std::vector<std::string>& DiaryTableColumns();
std::vector<std::string> DiaryCells(const DiaryEvening& evening);

// Said beside the luck fields' two counts while a diary holds an evening.
inline constexpr std::string_view CountsFromDiaryNote =
    "Убито и собрано — суммы дневника; их меняет дневник.";

// Asked before a file replaces a diary that holds evenings.
inline constexpr std::string_view ReplaceDiaryQuestion =
    "Заменить вечера дневника вечерами из файла?";

} // namespace tallowick::luck
