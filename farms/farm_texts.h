// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the window and the page say of a player's farms and of keeping
// them: the farm dialogs' words, and what was not kept, set aside or
// changed by another copy.

#include <string>
#include <string_view>

namespace tallowick::luck {

inline constexpr std::string_view NewFarmTitle = "Новая ферма";
inline constexpr std::string_view RenameFarmTitle = "Переименовать ферму";
inline constexpr std::string_view RemoveFarmTitle = "Удалить ферму";
inline constexpr std::string_view FarmNameLabel = "Имя фермы:";
inline constexpr std::string_view NewFarmNameLabel = "Новое имя фермы:";
// The question box's title over a diary's question.
inline constexpr std::string_view DiaryTitle = "Дневник";

// Not written: `where` is the file, as the player's system writes it.
std::string FieldsNotKeptText(std::string_view where);
std::string FarmsNotKeptText(std::string_view where);
std::string DiaryNotKeptText(std::string_view where);
// The page's storage would not take the diary.
inline constexpr std::string_view DiaryNotKeptInBrowserText =
    "Браузер не сохранил дневник: сохраните его в CSV.";
// The page's storage is full: the change that would not fit is undone.
inline constexpr std::string_view DiaryDoesNotFitText =
    "Дневник не сохранён: в браузере не хватает места. Изменение отменено; сохраните дневники "
    "в CSV или удалите ферму, которая больше не нужна.";
inline constexpr std::string_view FarmsDoNotFitText =
    "Фермы не сохранены: в браузере не хватает места. Изменение отменено; сохраните дневники "
    "в CSV или удалите ферму, которая больше не нужна.";

inline constexpr std::string_view FieldsDoNotFitText =
    "Поля не сохранены: в браузере не хватает места. Сохраните дневники в CSV или удалите ферму, "
    "которая больше не нужна.";
// A browser that gives the page no database (some private modes): it keeps
// in localStorage, which holds a few diaries only.
inline constexpr std::string_view KeptWithoutDatabaseText =
    "Браузер не дал странице базу данных (IndexedDB): фермы и дневники хранятся в localStorage, "
    "где места намного меньше.";

// Where a copy set aside of what is not written over is kept: under `key`
// of the settings or of the browser's storage; the page's, in the browser.
std::string UnderKey(std::string_view key);
std::string InBrowserUnder(std::string_view key);
// What a tab of an older page still open kept differs from what this page
// keeps since: it is set aside under `aside`.
std::string KeptByOlderPageText(std::string_view aside);

// A kept diary that could not be read and could not be set aside either.
std::string DiaryNotSetAsideText(std::string_view why, std::string_view where);
// The page's kept list of farms that could not be read.
std::string FarmListSetAsideText(std::string_view key);
inline constexpr std::string_view FarmListNotSetAsideText =
    "Сохранённый список ферм не прочитан, и браузер не дал его отложить.";

// The keeping lock (`where`, the lock's file) is held longer than a keep
// takes: what waits is kept as soon as it is free; a change of the farms
// is not made now.
std::string KeepingWaitsText(std::string_view where);
inline constexpr std::string_view KeptAfterWaitingText = "Изменения сохранены.";
std::string KeepingBusyText(std::string_view where);

// Where another copy on the same record is, as the player knows it.
inline constexpr std::string_view AnotherProgram = "в другой копии Tallowick";
inline constexpr std::string_view AnotherTab = "в другой вкладке";

// Another copy removed the farm this copy shows: its changes are not kept.
std::string FarmRemovedElsewhereText(std::string_view name, std::string_view elsewhere);
// Another copy kept the list each time this copy would: the change is not made.
std::string FarmsChangedText(std::string_view elsewhere);
// Another copy changed the diary; this copy's change is made on top of it.
std::string DiaryMergedText(std::string_view elsewhere);
// Another copy changed what this copy was changing; nothing is changed.
std::string ChangeRefusedText(std::string_view elsewhere);
// A diary that with this copy's evenings would be more than a diary holds.
std::string DiaryTooLongToMergeText(std::string_view elsewhere);

} // namespace tallowick::luck
