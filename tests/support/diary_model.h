// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A plain model of a diary for the model test and the fuzzer: the evenings
// as a list, each with the identity the diary gave it when written, and
// the evenings removed. Each action is done to a real diary through the
// editing rules and to the list by the plainest means; Check compares the
// two and the diary's file read back.

#include "diary/diary.h"
#include "diary/diary_csv.h"
#include "diary/diary_editing.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tallowick::test {

class DiaryModel {
public:
    enum class Action { Write, Mend, Remove, BringBack, Open, Count };

    DiaryModel() = default;
    // A model of a diary as it is, nothing removed; with `largeFiles` off,
    // the files opened hold a few evenings only, which a fuzzer runs faster.
    DiaryModel(const luck::Diary& diary, bool largeFiles)
        : largeFiles_(largeFiles) {
        for (std::size_t row = 0; row < diary.size(); ++row) {
            evenings_.push_back({diary.IdAt(row), diary[row]});
        }
    }

    // Does the action to both, `pick` choosing an evening or a size; a
    // fault found on the way, or empty.
    std::string Do(luck::Diary& diary, Action action, std::uint64_t pick) {
        switch (action) {
        case Action::Write:
            return Write(diary);
        case Action::Mend:
            return Mend(diary, pick);
        case Action::Remove:
            return Remove(diary, pick);
        case Action::BringBack:
            return BringBack(diary);
        case Action::Open:
            return Open(diary, pick);
        case Action::Count:
            break;
        }
        return {};
    }

    // Nothing lost, nothing twice, within the limits, and, with `withFile`,
    // the file it writes read back as the same diary.
    std::string Check(const luck::Diary& diary, bool withFile = true) const {
        if (diary.size() > luck::MostEvenings) {
            return "more evenings than a diary holds";
        }
        if (diary.size() != evenings_.size()) {
            return "the diary holds " + std::to_string(diary.size()) + " evenings, the model " +
                   std::to_string(evenings_.size());
        }
        std::set<luck::EveningId> ids;
        luck::DiarySums sums;
        for (std::size_t row = 0; row < diary.size(); ++row) {
            if (!(diary[row] == evenings_[row].evening) || diary.IdAt(row) != evenings_[row].id) {
                return "row " + std::to_string(row) + " differs from the model";
            }
            if (!ids.insert(diary.IdAt(row)).second) {
                return "an evening stands twice";
            }
            sums.mobs += diary[row].mobs;
            sums.collected += diary[row].collected;
        }
        if (diary.CanBringBack() != !removed_.empty()) {
            return "what can be brought back differs from the model";
        }
        const luck::DiarySums told = diary.Sums();
        if (told.mobs != sums.mobs || told.collected != sums.collected) {
            return "the sums differ from the model's";
        }
        if (withFile && !(luck::ReadDiaryCsv(luck::WriteDiaryCsv(diary)) == diary)) {
            return "the diary's file reads back as another diary";
        }
        return {};
    }

private:
    struct Kept {
        luck::EveningId id = 0;
        luck::DiaryEvening evening;
    };
    struct Removed {
        Kept kept;
        std::optional<luck::EveningId> after;
        std::size_t row = 0;
    };

    // Each evening written is told apart by its mobs.
    luck::DiaryEvening NewEvening() {
        ++serial_;
        return {"",
                serial_ % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(serial_ % 1440 + 1),
                serial_, serial_ % 7};
    }

    static luck::EveningTexts TextsOf(const luck::DiaryEvening& evening) {
        return {evening.date, evening.minutes ? std::to_string(*evening.minutes) : std::string(),
                std::to_string(evening.mobs), std::to_string(evening.collected)};
    }

    static std::string Expected(bool made, const luck::DiaryEdit& edit, const char* action) {
        if (made != edit.made()) {
            return std::string(action) + (made ? " was refused: " + edit.refusal : " was made");
        }
        return {};
    }

    std::string Write(luck::Diary& diary) {
        const luck::DiaryEvening evening = NewEvening();
        const luck::DiaryEdit edit = luck::WriteEvening(diary, TextsOf(evening), std::nullopt);
        const bool room = evenings_.size() < luck::MostEvenings;
        if (room) {
            evenings_.push_back({diary.IdAt(diary.size() - 1), evening});
        }
        return Expected(room, edit, "a write");
    }

    std::string Mend(luck::Diary& diary, std::uint64_t pick) {
        if (evenings_.empty()) {
            return {};
        }
        Kept& mended = evenings_[pick % evenings_.size()];
        mended.evening = NewEvening();
        return Expected(true, luck::MendEvening(diary, mended.id, TextsOf(mended.evening)),
                        "a mend");
    }

    std::string Remove(luck::Diary& diary, std::uint64_t pick) {
        if (evenings_.empty()) {
            return {};
        }
        const std::size_t row = pick % evenings_.size();
        const Kept removed = evenings_[row];
        const std::optional<luck::EveningId> after =
            row == 0 ? std::nullopt : std::optional<luck::EveningId>(evenings_[row - 1].id);
        evenings_.erase(evenings_.begin() + static_cast<std::ptrdiff_t>(row));
        if (removed_.size() == luck::MostEvenings) {
            removed_.erase(removed_.begin());
        }
        removed_.push_back({removed, after, row});
        return Expected(true, luck::RemoveEvening(diary, removed.id), "a removal");
    }

    std::string BringBack(luck::Diary& diary) {
        const luck::DiaryEdit edit = luck::BringBackEvening(diary);
        if (removed_.empty() || evenings_.size() == luck::MostEvenings) {
            return Expected(false, edit, "a bring-back");
        }
        const Removed back = removed_.back();
        removed_.pop_back();
        std::size_t row = std::min(back.row, evenings_.size());
        if (!back.after) {
            row = 0;
        } else {
            const auto before =
                std::find_if(evenings_.begin(), evenings_.end(),
                             [&](const Kept& kept) { return kept.id == *back.after; });
            if (before != evenings_.end()) {
                row = static_cast<std::size_t>(before - evenings_.begin()) + 1;
            }
        }
        evenings_.insert(evenings_.begin() + static_cast<std::ptrdiff_t>(row), back.kept);
        return Expected(true, edit, "a bring-back");
    }

    // A file of a few evenings, or of nearly as many as a diary holds.
    std::string Open(luck::Diary& diary, std::uint64_t pick) {
        const std::size_t count =
            largeFiles_ && pick % 5 == 0 ? luck::MostEvenings - pick % 3 : pick % 6;
        std::vector<luck::DiaryEvening> file;
        for (std::size_t made = 0; made < count; ++made) {
            file.push_back(NewEvening());
        }
        const luck::Diary read = luck::ReadDiaryCsv(luck::WriteDiaryCsv(luck::Diary(file)));
        const luck::DiaryEdit edit = luck::OpenDiary(diary, read);
        evenings_.clear();
        removed_.clear();
        for (std::size_t row = 0; row < diary.size(); ++row) {
            evenings_.push_back({diary.IdAt(row), file.at(row)});
        }
        if (diary.size() != count) {
            return "an opened file left another number of evenings";
        }
        return Expected(true, edit, "an open");
    }

    std::vector<Kept> evenings_;
    std::vector<Removed> removed_;
    std::int64_t serial_ = 0;
    bool largeFiles_ = true;
};

} // namespace tallowick::test
