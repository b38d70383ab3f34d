// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A farm diary: its evenings in the order written, each with an identity
// of its own, and the evenings removed, to bring back. It is the one owner
// of the diary's limits: at most MostEvenings evenings, each within an
// evening's limits (so the sums stay far inside the luck fields' ranges).
// Every change goes through it and is made whole or refused with a message
// that says why, the diary left as it was.

#include "diary/evening.h"
#include "luck/diary_numbers.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallowick::luck {

// An evening's identity while the program runs: a mend, a removal and a
// bring-back name the evening, whatever row another change moved it to.
using EveningId = std::uint64_t;

// Evenings that no diary can hold, said in Russian.
class DiaryLimitError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Diary {
public:
    Diary() = default;
    // Throws DiaryLimitError beyond the limits.
    explicit Diary(std::vector<DiaryEvening> evenings);
    Diary(std::initializer_list<DiaryEvening> evenings);

    std::size_t size() const { return evenings_.size(); }
    bool empty() const { return evenings_.empty(); }
    const DiaryEvening& operator[](std::size_t index) const { return evenings_[index]; }
    std::vector<DiaryEvening>::const_iterator begin() const { return evenings_.begin(); }
    std::vector<DiaryEvening>::const_iterator end() const { return evenings_.end(); }
    const std::vector<DiaryEvening>& Evenings() const { return evenings_; }

    // Throws std::out_of_range past the last evening.
    EveningId IdAt(std::size_t index) const { return ids_.at(index); }
    std::optional<std::size_t> IndexOf(EveningId id) const;

    DiarySums Sums() const;

    // What a change did: its refusal, or where its first changed row is.
    struct Change {
        std::string refusal;
        std::size_t row = 0;
        bool made() const { return refusal.empty(); }
    };

    // Appends the evenings in order, all or none.
    Change Append(const std::vector<DiaryEvening>& evenings);
    // Puts the evening in place of the one with that identity.
    Change Replace(EveningId id, const DiaryEvening& evening);
    // Removes the evening and keeps it to bring back.
    Change Remove(EveningId id);
    bool CanBringBack() const { return !removed_.empty(); }
    // Brings the last removed evening back after the one it followed, or
    // where it stood when that one is gone too; refused when full.
    Change BringBack();
    // The evenings of another diary in place of these, with identities of
    // their own; nothing removed can be brought back.
    void ReplaceWith(const Diary& other);

    // The evenings alone: two diaries of the same evenings are equal.
    friend bool operator==(const Diary& left, const Diary& right) {
        return left.evenings_ == right.evenings_;
    }

private:
    struct Removed {
        EveningId id = 0;
        DiaryEvening evening;
        std::size_t row = 0;
        // The evening it followed; none when it stood first.
        std::optional<EveningId> after;
    };

    EveningId NewId() { return nextId_++; }
    // Each evening an identity no evening had before.
    void GiveIdentities();
    std::size_t RowOf(EveningId id) const;

    std::vector<DiaryEvening> evenings_;
    std::vector<EveningId> ids_;
    std::vector<Removed> removed_;
    EveningId nextId_ = 1;
};

// Said when the diary holds as many evenings as it can.
std::string FullDiaryMessage();

} // namespace tallowick::luck
