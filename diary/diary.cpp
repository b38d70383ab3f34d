// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary.h"

#include <algorithm>
#include <iterator>

namespace tallowick::luck {
namespace {

// Keeps evenings and their identities in two parallel vectors, where the same index means the same
// evening, so every insertion and erasure is done to both. A change first checks the limits and
// finds its row by identity, and only then touches the vectors; a refusal therefore leaves them as
// they were. Removed evenings wait on a stack that BringBack takes from the end.
std::string Most() {
    return std::to_string(MostEvenings);
}

constexpr std::string_view NoSuchEvening = "Этого вечера в дневнике уже нет.";
constexpr std::string_view BeyondAnEvening = "Такого вечера дневник не примет.";

std::ptrdiff_t At(std::size_t index) {
    return static_cast<std::ptrdiff_t>(index);
}

} // namespace

std::string FullDiaryMessage() {
    return "В дневнике уже " + Most() + " вечеров, больше не записать.";
}

Diary::Diary(std::vector<DiaryEvening> evenings) {
    if (evenings.size() > MostEvenings) {
        throw DiaryLimitError("В дневнике не больше " + Most() + " вечеров.");
    }
    if (!std::all_of(evenings.begin(), evenings.end(), KeepsTheLimits)) {
        throw DiaryLimitError(std::string(BeyondAnEvening));
    }
    // Stored only after both checks, which leaves the limits true of every diary that gets
    // constructed.
    evenings_ = std::move(evenings);
    GiveIdentities();
}

// The counter is not set back, so after ReplaceWith an identity held from before finds no evening
// instead of a wrong one.
void Diary::GiveIdentities() {
    ids_.clear();
    ids_.reserve(evenings_.size());
    std::generate_n(std::back_inserter(ids_), evenings_.size(), [this] { return NewId(); });
}

Diary::Diary(std::initializer_list<DiaryEvening> evenings)
    : Diary(std::vector<DiaryEvening>(evenings)) {}

std::optional<std::size_t> Diary::IndexOf(EveningId id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - ids_.begin());
}

// The number of evenings stands for "not found", as no row has that index; callers compare with it
// before indexing.
std::size_t Diary::RowOf(EveningId id) const {
    return IndexOf(id).value_or(evenings_.size());
}

// Within the limits the sums cannot leave the 64-bit range: 10 000 evenings
// of 10^12 mobs are 10^16.
DiarySums Diary::Sums() const {
    return SumDiary(LoggedEvenings(evenings_));
}

Diary::Change Diary::Append(const std::vector<DiaryEvening>& evenings) {
    // Subtracting cannot wrap, since the diary never holds more than MostEvenings, while adding
    // the two sizes could in principle overflow.
    if (evenings.size() > MostEvenings - evenings_.size()) {
        return {FullDiaryMessage()};
    }
    if (!std::all_of(evenings.begin(), evenings.end(), KeepsTheLimits)) {
        return {std::string(BeyondAnEvening)};
    }
    const std::size_t row = evenings_.size();
    for (const DiaryEvening& evening : evenings) {
        evenings_.push_back(evening);
        ids_.push_back(NewId());
    }
    return {{}, row};
}

Diary::Change Diary::Replace(EveningId id, const DiaryEvening& evening) {
    const std::size_t row = RowOf(id);
    if (row == evenings_.size()) {
        return {std::string(NoSuchEvening)};
    }
    if (!KeepsTheLimits(evening)) {
        return {std::string(BeyondAnEvening)};
    }
    evenings_[row] = evening;
    return {{}, row};
}

Diary::Change Diary::Remove(EveningId id) {
    const std::size_t row = RowOf(id);
    if (row == evenings_.size()) {
        return {std::string(NoSuchEvening)};
    }
    // The evening before is remembered by identity, as its row may change while this one is away.
    const std::optional<EveningId> after =
        row == 0 ? std::nullopt : std::optional<EveningId>(ids_[row - 1]);
    // The oldest removals go first: a diary written and cut down for ever
    // would otherwise grow without end out of sight.
    if (removed_.size() == MostEvenings) {
        removed_.erase(removed_.begin());
    }
    // The evening is moved out before its slot is erased; the erasures below must both use the
    // same row.
    removed_.push_back({id, std::move(evenings_[row]), row, after});
    evenings_.erase(evenings_.begin() + At(row));
    ids_.erase(ids_.begin() + At(row));
    return {{}, row};
}

Diary::Change Diary::BringBack() {
    if (removed_.empty()) {
        return {"Удалённых вечеров нет."};
    }
    if (evenings_.size() >= MostEvenings) {
        return {"В дневнике уже " + Most() + " вечеров: удалённый вечер не вернуть."};
    }
    Removed last = std::move(removed_.back());
    removed_.pop_back();
    // The remembered row is the fallback, capped to the present size; the neighbour's identity
    // goes first. With identities 1, 2, 3, removing 2 stores row 1 and neighbour 1. After 4 is
    // appended the diary is 1, 3, 4; neighbour 1 is found at index 0, so 2 goes back to row 1.
    std::size_t row = std::min(last.row, evenings_.size());
    if (!last.after) {
        row = 0;
    } else if (const std::optional<std::size_t> before = IndexOf(*last.after)) {
        row = *before + 1;
    }
    evenings_.insert(evenings_.begin() + At(row), std::move(last.evening));
    // It returns under its old identity, so whoever still holds that identity finds it again.
    ids_.insert(ids_.begin() + At(row), last.id);
    return {{}, row};
}

void Diary::ReplaceWith(const Diary& other) {
    evenings_ = other.evenings_;
    GiveIdentities();
    removed_.clear();
}

} // namespace tallowick::luck
