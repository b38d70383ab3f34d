// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A player's farms: each a name, the luck fields and a diary, which the
// window and the page keep beside this list. The list is the one owner of
// the farms' rules: at most MostFarms, names of 1 to LongestFarmName
// characters, no two alike without regard to letter case and surrounding
// spaces, and never fewer than one farm. Every change is made whole or
// refused with a Russian message, the list left as it was.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// A farm's identity, kept with it: its fields and its diary's file are
// found by it, whatever it is named.
using FarmId = std::uint32_t;

inline constexpr std::size_t MostFarms = 50;
inline constexpr std::size_t LongestFarmName = 40;

// What a player has before making a second farm.
inline constexpr FarmId FirstFarmId = 1;
inline constexpr std::string_view FirstFarmName = "Ферма 1";

struct Farm {
    FarmId id = FirstFarmId;
    std::string name;

    friend bool operator==(const Farm&, const Farm&) = default;
};

// The name as it is kept, its surrounding spaces gone; or the refusal.
struct FarmName {
    std::string name;
    std::string refusal;
};

// Checks a typed name alone, not against the other farms'.
FarmName CheckFarmName(std::string_view typed);
// The same rules for another kind of name: `whose` begins the refusal,
// "Имя фермы" for a farm's.
FarmName CheckName(std::string_view typed, std::string_view whose);

// Whether two names are one farm's: without regard to surrounding spaces
// and to letter case in the alphabets players write (Latin, Greek,
// Cyrillic, Armenian).
bool SameFarmName(std::string_view one, std::string_view other);

// What a change did: its refusal, or the farm it made, renamed or chose.
struct FarmChange {
    std::string refusal;
    FarmId id = 0;

    bool Made() const { return refusal.empty(); }
};

class FarmList {
public:
    // One farm, "Ферма 1", chosen.
    FarmList();

    // What an earlier run kept: its farms in order, the chosen one and the
    // next identity to give. A kept name that breaks the rules is given a
    // free one; a farm whose identity is another's and the farms past
    // MostFarms are not shown, their files left as they are. `notes` says
    // each in Russian, for the window and the page to say.
    struct Kept {
        std::vector<Farm> farms;
        FarmId chosen = FirstFarmId;
        FarmId nextId = FirstFarmId + 1;

        friend bool operator==(const Kept&, const Kept&) = default;
    };
    static FarmList FromKept(const Kept& kept, std::vector<std::string>& notes);
    Kept ToKeep() const;

    // Farms found by what is kept of them when no list of them could be
    // read (a settings file spoiled, say): each identity not listed becomes
    // a farm named "Ферма N", said in `notes`, as far as MostFarms.
    void TakeUnlisted(const std::vector<FarmId>& ids, std::vector<std::string>& notes);

    const std::vector<Farm>& Farms() const { return farms_; }
    std::size_t size() const { return farms_.size(); }
    const Farm& Chosen() const;
    FarmId ChosenId() const { return chosen_; }
    const Farm* Find(FarmId id) const;
    // The farm of that name, by SameFarmName; none when there is none.
    const Farm* Named(std::string_view name) const;

    // A new farm with the name typed, chosen. `idIsFree` may refuse an
    // identity whose files are still there (a farm removed by a run that
    // was stopped halfway).
    FarmChange Add(std::string_view typed, const std::function<bool(FarmId)>& idIsFree = {});
    FarmChange Rename(FarmId id, std::string_view typed);
    // The farm after it is chosen, or the one before when it was the last.
    FarmChange Remove(FarmId id);
    FarmChange Choose(FarmId id);

    // "Ферма N", the smallest N no farm is named.
    std::string FreeName() const;

private:
    // The refusal for `name` as another farm's than `except`'s.
    std::string RefusalOf(const FarmName& name, FarmId except) const;
    std::vector<Farm>::const_iterator Position(FarmId id) const;

    std::vector<Farm> farms_;
    FarmId chosen_ = FirstFarmId;
    FarmId nextId_ = FirstFarmId + 1;
};

// The question before a farm is removed: its name and its evenings.
std::string RemoveFarmQuestion(const Farm& farm, std::size_t evenings);

// A link that names a farm the player lacks adds it, and says so; one that
// names a farm the player has asks before its fields replace the farm's.
std::string FarmAddedByLinkSentence(std::string_view name);
std::string LinkReplacesFieldsQuestion(std::string_view name);

} // namespace tallowick::luck
