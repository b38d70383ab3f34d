// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_editing.h"

#include "luck_view/luck_input.h"
#include "luck_view/luck_text.h"

#include <algorithm>
#include <stdexcept>

namespace tallowick::luck {
namespace {

// Changes a diary one evening at a time, with a way to undo removals. WriteEvening and MendEvening
// work on a copy and return either the new diary with the index of its first changed evening, or
// no diary and a message to show; Checked makes the last test for both. RemoveEvening and
// BringBackEvening change the caller's diary in place and share the list of removed evenings, used
// as a stack.
constexpr std::string_view NoRoomForMobs = "Столько мобов дневник не вместит: вечер не записан.";

DiaryEvening EveningOf(const EveningTexts& texts) {
    return ReadEvening(texts.date, texts.minutes, texts.killed, texts.collected);
}

// The diary as changed, once its sums are known to fit; otherwise why not.
DiaryChange Checked(Diary changed, std::size_t firstChanged) {
    try {
        SumDiary(LoggedEvenings(changed));
    } catch (const std::out_of_range&) {
        return {std::nullopt, 0, std::string(NoRoomForMobs)};
    }
    return {std::move(changed), firstChanged, {}};
}

std::string Whole(std::int64_t number) {
    return WholeText(static_cast<uint128_t>(number));
}

} // namespace

DiaryChange WriteEvening(const Diary& diary, const EveningTexts& evening,
                         const std::optional<Progress>& countsSoFar) {
    if (diary.size() >= MostEvenings) {
        return {std::nullopt, 0,
                "В дневнике уже " + std::to_string(MostEvenings) + " вечеров, больше не записать."};
    }
    DiaryEvening read;
    try {
        read = EveningOf(evening);
    } catch (const DiaryInputError& error) {
        return {std::nullopt, 0, error.what()};
    }
    // Earlier counts enter only with the very first evening; later calls ignore them, so they are
    // not added twice.
    const bool countsFirst = diary.empty() && countsSoFar;
    // Counted before they are made: the largest count would be millions of
    // evenings.
    if (countsFirst && countsSoFar->killed / MostMobsAnEvening + 2 > std::int64_t{MostEvenings}) {
        // The division drops a part-filled evening, so the 2 stands for that one and the new one:
        // counts worth 9998.5 evenings give 9998 + 2 = 10000, which still fits.
        return {std::nullopt, 0, std::string(NoRoomForMobs)};
    }
    Diary written =
        countsFirst ? EveningsOfCounts(countsSoFar->killed, countsSoFar->collected) : diary;
    written.push_back(std::move(read));
    // The old size is the index of the first evening added. When counts went in first it is 0, the
    // first of their evenings, not the one just typed.
    return Checked(std::move(written), diary.size());
}

DiaryChange MendEvening(const Diary& diary, std::size_t index, const EveningTexts& evening) {
    if (index >= diary.size()) {
        // A wrong index is the caller's mistake, not the player's, so it throws instead of
        // returning a message.
        throw std::out_of_range("no evening to mend there");
    }
    Diary mended = diary;
    try {
        mended[index] = EveningOf(evening);
    } catch (const DiaryInputError& error) {
        return {std::nullopt, 0, error.what()};
    }
    return Checked(std::move(mended), index);
}

void RemoveEvening(Diary& diary, RemovedEvenings& removed, std::size_t index) {
    // at() throws for a bad index before either list has changed. The evening is copied here
    // because the erase below destroys it.
    removed.emplace_back(index, diary.at(index));
    diary.erase(diary.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> BringBackEvening(Diary& diary, RemovedEvenings& removed) {
    if (removed.empty()) {
        return std::nullopt;
    }
    // The last removed returns first, so each index fits the diary it was taken from. Removing A
    // and then B from A, B, C stores 0 twice; B returns at 0, then A at 0 before it.
    auto [index, evening] = std::move(removed.back());
    removed.pop_back();
    // If the diary has grown shorter since, the evening goes to its end; inserting past the end
    // would be undefined.
    const std::size_t at = std::min(index, diary.size());
    diary.insert(diary.begin() + static_cast<std::ptrdiff_t>(at), std::move(evening));
    return at;
}

std::optional<Progress> CountsSoFar(std::string_view killed, std::string_view collected) {
    if (killed.empty()) {
        return std::nullopt;
    }
    try {
        // Kills alone are enough: empty collected counts as 0, while empty kills mean no counts at
        // all. Text that cannot be parsed also gives none, without a message.
        return ParseProgress(killed, collected.empty() ? "0" : collected);
    } catch (const LuckInputError&) {
        return std::nullopt;
    }
}

const std::vector<std::string>& DiaryTableColumns() {
    static const std::vector<std::string> columns{"Дата", "Минут", "Мобов", "Собрано"};
    return columns;
}

std::vector<std::string> DiaryCells(const DiaryEvening& evening) {
    // The cells follow the order of DiaryTableColumns, and missing minutes leave an empty cell so
    // that the rest stay in their columns.
    return {evening.date, evening.minutes ? Whole(*evening.minutes) : std::string(),
            Whole(evening.mobs), Whole(evening.collected)};
}

} // namespace tallowick::luck
