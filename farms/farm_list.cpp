// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "farm_list.h"

#include "diary/diary_text.h"
#include "diary/text_encoding.h"

#include <algorithm>

namespace tallowick::luck {
namespace {

// Line breaks are not among these, so a name ending in one is refused by CheckName, not trimmed. A
// tab is trimmed at either end but refused inside a name.
bool IsSurroundingSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0xA0 || code == 0x3000;
}

// What no name shows: control characters, line breaks, a byte-order mark
// and bytes that are no UTF-8.
bool IsUnshowable(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           code == 0xFEFF || code == 0xFFFD;
}

std::u32string WithoutSurroundingSpaces(std::u32string codes) {
    const auto first = std::find_if_not(codes.begin(), codes.end(), IsSurroundingSpace);
    // The search from the back, turned round by base(), gives the place just after the last
    // character to keep. For a text of spaces alone `first` is the end and `last` the beginning,
    // which the next line turns into an empty name.
    const auto last = std::find_if_not(codes.rbegin(), codes.rend(), IsSurroundingSpace).base();
    return first < last ? std::u32string(first, last) : std::u32string();
}

// A key for comparing only: farms keep their names in the letter case typed. " ФЕРМА 1 " and
// "ферма 1" give the same key.
std::string FoldedName(std::string_view name) {
    return SmallLetters(Utf8(WithoutSurroundingSpaces(CodePoints(name))));
}

std::string InQuotes(std::string_view name) {
    return "«" + std::string(name) + "»";
}

} // namespace

// Spaces go first, so they don't count towards the length. Exactly one of the two strings in the
// result is filled.
FarmName CheckName(std::string_view typed, std::string_view whose) {
    const std::u32string codes = WithoutSurroundingSpaces(CodePoints(typed));
    if (std::any_of(codes.begin(), codes.end(), IsUnshowable)) {
        return {{}, std::string(whose) + ": только буквы, цифры, пробелы и знаки препинания."};
    }
    // The length is counted in code points, not bytes: 40 Cyrillic letters pass, though they take
    // 80 bytes of UTF-8.
    if (codes.empty() || codes.size() > LongestFarmName) {
        return {{},
                std::string(whose) + ": от 1 до " + std::to_string(LongestFarmName) + " знаков."};
    }
    return {Utf8(codes), {}};
}

FarmName CheckFarmName(std::string_view typed) {
    return CheckName(typed, "Имя фермы");
}

bool SameFarmName(std::string_view one, std::string_view other) {
    return FoldedName(one) == FoldedName(other);
}

FarmList::FarmList()
    : farms_{{FirstFarmId, std::string(FirstFarmName)}} {}

FarmList FarmList::FromKept(const Kept& kept, std::vector<std::string>& notes) {
    FarmList list;
    list.farms_.clear();
    FarmId largest = 0;
    for (const Farm& farm : kept.farms) {
        largest = std::max(largest, farm.id);
    }
    // The largest identity is taken over every kept farm, the skipped ones too, so a new farm
    // doesn't get the number of one whose files remain. With farms 1 and 7 and a kept next
    // identity of 3, the next is 8.
    list.nextId_ = std::max(kept.nextId, largest + 1);
    for (const Farm& farm : kept.farms) {
        // Identity 0 is never listed: it means no farm in FarmChange and no exception in
        // RefusalOf.
        if (farm.id == 0 || list.Find(farm.id) != nullptr) {
            // Its fields and diary are another farm's: left to that one.
            notes.push_back("Ферма " + InQuotes(farm.name) + " сохранена под номером " +
                            std::to_string(farm.id) + " другой фермы и не показана.");
            continue;
        }
        if (list.farms_.size() == MostFarms) {
            notes.push_back("Ферма " + InQuotes(farm.name) + " не показана: ферм больше " +
                            std::to_string(MostFarms) + ".");
            continue;
        }
        const FarmName name = CheckFarmName(farm.name);
        // A name is compared with the farms already taken, so of two alike the earlier keeps its
        // own. A free name given early can displace a later one: "A", "A", "Ферма 1" become "A",
        // "Ферма 1", "Ферма 2".
        if (const std::string refusal = list.RefusalOf(name, 0); !refusal.empty()) {
            // Shown under a name of its own, its fields and diary as kept.
            std::string free = list.FreeName();
            // The note must be made before `free` is moved into the list.
            notes.push_back("Сохранённая ферма названа «" + free + "»: " + refusal);
            list.farms_.push_back({farm.id, std::move(free)});
        } else {
            list.farms_.push_back({farm.id, name.name});
        }
    }
    // Reached when nothing was kept or every kept farm had identity 0; the list must never be
    // empty.
    if (list.farms_.empty()) {
        list.farms_.push_back({FirstFarmId, std::string(FirstFarmName)});
    }
    // Chosen() dereferences without a check, so the choice has to be a listed farm.
    list.chosen_ = list.Find(kept.chosen) != nullptr ? kept.chosen : list.farms_.front().id;
    return list;
}

void FarmList::TakeUnlisted(const std::vector<FarmId>& ids, std::vector<std::string>& notes) {
    for (const FarmId id : ids) {
        // A number repeated in `ids` is caught here too, since its first occurrence is listed by
        // then.
        if (id == 0 || Find(id) != nullptr || farms_.size() == MostFarms) {
            continue;
        }
        std::string name = FreeName();
        notes.push_back("Найдена ферма без списка ферм; она названа " + InQuotes(name) + ".");
        farms_.push_back({id, std::move(name)});
        nextId_ = std::max(nextId_, id + 1);
    }
}

// The next identity is kept as well, so that a removed farm's number stays unused in later runs.
FarmList::Kept FarmList::ToKeep() const {
    return {farms_, chosen_, nextId_};
}

// Relies on `chosen_` naming a listed farm, which every change to the list or to the choice
// preserves. The reference lasts only until the list of farms changes.
const Farm& FarmList::Chosen() const {
    return *Position(chosen_);
}

std::vector<Farm>::const_iterator FarmList::Position(FarmId id) const {
    return std::find_if(farms_.begin(), farms_.end(),
                        [id](const Farm& farm) { return farm.id == id; });
}

// The pointer goes into `farms_`, so adding or removing a farm may leave it dangling.
const Farm* FarmList::Find(FarmId id) const {
    const auto farm = Position(id);
    return farm == farms_.end() ? nullptr : &*farm;
}

const Farm* FarmList::Named(std::string_view name) const {
    const std::string folded = FoldedName(name);
    const auto farm = std::find_if(farms_.begin(), farms_.end(), [&folded](const Farm& each) {
        return FoldedName(each.name) == folded;
    });
    return farm == farms_.end() ? nullptr : &*farm;
}

std::string FarmList::RefusalOf(const FarmName& name, FarmId except) const {
    if (!name.refusal.empty()) {
        return name.refusal;
    }
    const Farm* same = Named(name.name);
    // `except` lets a farm be renamed to its own name in other letter case; Add passes 0, which
    // excuses none.
    if (same != nullptr && same->id != except) {
        return "Ферма " + InQuotes(same->name) + " уже есть.";
    }
    return {};
}

// Every refusal comes before the first change, which keeps a refused call from altering the list.
FarmChange FarmList::Add(std::string_view typed, const std::function<bool(FarmId)>& idIsFree) {
    if (farms_.size() >= MostFarms) {
        return {"Ферм уже " + std::to_string(MostFarms) + ": новую не завести.", 0};
    }
    const FarmName name = CheckFarmName(typed);
    if (std::string refusal = RefusalOf(name, 0); !refusal.empty()) {
        return {std::move(refusal), 0};
    }
    FarmId id = nextId_;
    // With `nextId_` at 4 and both 4 and 5 not free, the farm gets 6 and `nextId_` becomes 7. The
    // loop relies on `idIsFree` accepting some number in the end.
    while (Find(id) != nullptr || (idIsFree && !idIsFree(id))) {
        ++id;
    }
    nextId_ = id + 1;
    farms_.push_back({id, name.name});
    chosen_ = id;
    return {{}, id};
}

FarmChange FarmList::Rename(FarmId id, std::string_view typed) {
    const auto farm = Position(id);
    if (farm == farms_.end()) {
        return {"Такой фермы нет.", 0};
    }
    const FarmName name = CheckFarmName(typed);
    if (std::string refusal = RefusalOf(name, id); !refusal.empty()) {
        return {std::move(refusal), 0};
    }
    // Position gives a const iterator, so the farm is reached again by its index to be written.
    farms_[static_cast<std::size_t>(farm - farms_.begin())].name = name.name;
    return {{}, id};
}

FarmChange FarmList::Remove(FarmId id) {
    const auto farm = Position(id);
    if (farm == farms_.end()) {
        return {"Такой фермы нет.", 0};
    }
    if (farms_.size() == 1) {
        return {"Последнюю ферму не удалить.", 0};
    }
    // The index is taken before erase makes the iterator invalid.
    const auto index = static_cast<std::size_t>(farm - farms_.begin());
    farms_.erase(farm);
    if (chosen_ == id) {
        // After the erase the same index holds the following farm. Of three farms, removing the
        // one at 1 chooses the new 1; removing the one at 2 gives min(2, 1) = 1, the one before.
        chosen_ = farms_.at(std::min(index, farms_.size() - 1)).id;
    }
    return {{}, chosen_};
}

FarmChange FarmList::Choose(FarmId id) {
    if (Find(id) == nullptr) {
        return {"Такой фермы нет.", 0};
    }
    chosen_ = id;
    return {{}, id};
}

// Ends after at most one try more than there are farms, since each farm can block only one number.
// Named ignores letter case, so "ферма 1" blocks "Ферма 1".
std::string FarmList::FreeName() const {
    for (std::size_t number = 1;; ++number) {
        std::string name = "Ферма " + std::to_string(number);
        if (Named(name) == nullptr) {
            return name;
        }
    }
}

std::string RemoveFarmQuestion(const Farm& farm, std::size_t evenings) {
    return "Удалить ферму " + InQuotes(farm.name) +
           " с её полями и дневником? В дневнике вечеров: " +
           CountText(static_cast<std::int64_t>(evenings)) + ".";
}

std::string FarmAddedByLinkSentence(std::string_view name) {
    return "Ферма " + InQuotes(name) + " добавлена по ссылке.";
}

std::string LinkReplacesFieldsQuestion(std::string_view name) {
    return "Заменить поля фермы " + InQuotes(name) + " полями из ссылки?";
}

} // namespace tallowick::luck
