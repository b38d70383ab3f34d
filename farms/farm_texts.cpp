// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "farm_texts.h"

#include "diary/diary_text.h"
#include "diary/evening.h"

namespace tallowick::luck {
namespace {

// Builds the Russian sentences a player reads when farms, fields or a diary are not kept, are set
// aside, or meet a change made by another copy. Each function joins fixed words with its arguments
// into a new string. The arguments go in unchanged, so each has to be a phrase that fits the
// grammar around it. The texts that name a key of the browser's storage take that phrase from
// InBrowserUnder, which builds on UnderKey.
std::string NotWritten(std::string_view what, std::string_view where) {
    return std::string(what) + ": не удалось записать " + std::string(where) + ".";
}

} // namespace

std::string FieldsNotKeptText(std::string_view where) {
    return NotWritten("Поля не сохранены", where);
}

std::string FarmsNotKeptText(std::string_view where) {
    return NotWritten("Фермы не сохранены", where);
}

std::string DiaryNotKeptText(std::string_view where) {
    return NotWritten("Дневник не сохранён", where);
}

std::string KeepingWaitsText(std::string_view where) {
    return "Изменения пока не сохранены: " + std::string(where) +
           " занят другой копией Tallowick; они будут сохранены, как только он освободится.";
}

std::string KeepingBusyText(std::string_view where) {
    return "Не сделано: " + std::string(where) +
           " занят другой копией Tallowick; попробуйте ещё раз.";
}

// `why` stands in brackets in the middle of the sentence, so it reads best as a short phrase with
// no full stop.
std::string DiaryNotSetAsideText(std::string_view why, std::string_view where) {
    return "Сохранённый дневник не прочитан (" + std::string(why) + "); он остаётся в файле " +
           std::string(where) + " и не перезаписывается, дневник начат пустым.";
}

// A phrase to stand inside a sentence, with no capital or full stop: "tallowick.farms" gives "под
// ключом tallowick.farms".
std::string UnderKey(std::string_view key) {
    return "под ключом " + std::string(key);
}

std::string InBrowserUnder(std::string_view key) {
    return "в браузере " + UnderKey(key);
}

std::string FarmListSetAsideText(std::string_view key) {
    return "Сохранённый список ферм не прочитан; он отложен " + InBrowserUnder(key) + ".";
}

std::string KeptByOlderPageText(std::string_view aside) {
    return "Вкладка со старой версией страницы сохранила другие данные; они отложены " +
           InBrowserUnder(aside) + ".";
}

// `elsewhere` follows the verb as an adverbial phrase: AnotherTab gives "удалена в другой
// вкладке".
std::string FarmRemovedElsewhereText(std::string_view name, std::string_view elsewhere) {
    return "Ферма «" + std::string(name) + "» удалена " + std::string(elsewhere) +
           "; её изменения здесь не сохранены.";
}

std::string FarmsChangedText(std::string_view elsewhere) {
    return "Фермы изменены " + std::string(elsewhere) +
           "; изменение не сделано, попробуйте ещё раз.";
}

std::string DiaryMergedText(std::string_view elsewhere) {
    return "Дневник изменён " + std::string(elsewhere) + "; изменения отсюда добавлены к нему.";
}

std::string ChangeRefusedText(std::string_view elsewhere) {
    return "Дневник изменён " + std::string(elsewhere) +
           "; изменение не сделано, дневник показан как есть.";
}

std::string DiaryTooLongToMergeText(std::string_view elsewhere) {
    return "Дневник изменён " + std::string(elsewhere) +
           ", и вместе с вечерами отсюда в нём было бы больше " +
           CountText(static_cast<std::int64_t>(MostEvenings)) +
           " вечеров; сохранён дневник оттуда.";
}

} // namespace tallowick::luck
