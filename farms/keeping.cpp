// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "keeping.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tallowick::luck {
namespace {

// Turns farm identities into the names their things are kept under, reads such names back, and
// opens the list of farms with their help. KeptName and SetAsideName write what Read takes apart,
// so a change of form in one has to be made in the other, or names already kept are no longer
// recognised. Sets of identities gathered through Read tell OpenFarmList which are taken and which
// farms have no list. Only strings and lists are handled here; no file or storage is touched.
constexpr std::string_view SetAsideMark = "unread-";

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A farm's identity in digits, as KeptName writes it: no sign, no leading
// zero.
std::optional<FarmId> IdOf(std::string_view digits) {
    // Ten digits always fit the 64-bit sum below, so it cannot overflow before the range check.
    // Refusing a leading zero leaves each identity one spelling: "2" is read, "02" is not, and
    // neither is "0".
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        id = id * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (id > std::numeric_limits<FarmId>::max()) {
        return std::nullopt;
    }
    return static_cast<FarmId>(id);
}

struct KeptAs {
    FarmId id;
    bool setAside;
};

std::optional<KeptAs> Read(const KeptPlace& place, std::string_view name) {
    // The length check keeps the beginning and the ending from sharing characters; without it the
    // subtraction below could wrap round to a huge length.
    if (!StartsWith(name, place.single) || !EndsWith(name, place.ending) ||
        name.size() < place.single.size() + place.ending.size()) {
        return std::nullopt;
    }
    std::string_view rest =
        name.substr(place.single.size(), name.size() - place.single.size() - place.ending.size());
    if (rest.empty()) {
        return KeptAs{FirstFarmId, false};
    }
    if (!StartsWith(rest, place.joiner)) {
        return std::nullopt;
    }
    rest.remove_prefix(place.joiner.size());
    // Looked for before any digits, because a copy of the first farm's things has no identity in
    // its name: "diary-unread-….csv".
    if (StartsWith(rest, SetAsideMark)) {
        return KeptAs{FirstFarmId, true};
    }
    const std::size_t end = rest.find(place.joiner);
    const std::optional<FarmId> id = IdOf(rest.substr(0, end));
    // The first farm's identity is never written out by KeptName, so a name that spells it belongs
    // to no farm.
    if (!id || *id == FirstFarmId) {
        return std::nullopt;
    }
    if (end == std::string_view::npos) {
        return KeptAs{*id, false};
    }
    // After a second joiner only the mark is accepted: "diary-2-unread-….csv" is a copy of farm
    // 2's diary, while "diary-2-old.csv" is no farm's.
    const bool setAside = StartsWith(rest.substr(end + place.joiner.size()), SetAsideMark);
    return setAside ? std::optional(KeptAs{*id, true}) : std::nullopt;
}

std::string Two(int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return digits;
}

} // namespace

std::string KeptName(const KeptPlace& place, FarmId id) {
    std::string name(place.single);
    if (id != FirstFarmId) {
        name += std::string(place.joiner) + std::to_string(id);
    }
    return name + std::string(place.ending);
}

std::optional<FarmId> FarmOfKeptName(const KeptPlace& place, std::string_view name) {
    const std::optional<KeptAs> read = Read(place, name);
    return read ? std::optional(read->id) : std::nullopt;
}

std::set<FarmId> IdentitiesKept(const std::vector<KeptNames>& kept) {
    std::set<FarmId> ids;
    for (const KeptNames& place : kept) {
        for (const std::string& name : place.names) {
            if (const std::optional<KeptAs> read = Read(place.place, name)) {
                ids.insert(read->id);
            }
        }
    }
    return ids;
}

std::vector<FarmId> OtherFarmsKept(const std::vector<KeptNames>& kept) {
    std::set<FarmId> ids;
    for (const KeptNames& place : kept) {
        for (const std::string& name : place.names) {
            // The set gives each farm once, in rising order, even when both its diary and its
            // fields are kept.
            if (const std::optional<KeptAs> read = Read(place.place, name);
                read && !read->setAside && read->id != FirstFarmId) {
                ids.insert(read->id);
            }
        }
    }
    return {ids.begin(), ids.end()};
}

std::string SetAsideName(std::string_view stem, std::string_view joiner, std::string_view ending,
                         const KeptMoment& moment, int attempt) {
    std::string name = std::string(stem) + std::string(joiner) + std::string(SetAsideMark) +
                       std::to_string(moment.year) + '-' + Two(moment.month) + '-' +
                       Two(moment.day) + '-' + Two(moment.hour) + Two(moment.minute) +
                       Two(moment.second);
    if (attempt > 1) {
        name += '-' + std::to_string(attempt);
    }
    return name + std::string(ending);
}

bool IsSetAsideOf(std::string_view name, std::string_view stem, std::string_view joiner,
                  std::string_view ending) {
    const std::string start = std::string(stem) + std::string(joiner) + std::string(SetAsideMark);
    // Something must stand between the mark and the ending, so a bare "diary-unread-.csv" does not
    // count. Nor does "diary-2-unread-….csv" for the stem "diary", since the mark has to follow
    // the joiner at once.
    return name.size() > start.size() + ending.size() && StartsWith(name, start) &&
           EndsWith(name, ending);
}

FarmList OpenFarmList(const std::optional<FarmList::Kept>& kept, const std::set<FarmId>& taken,
                      const std::vector<FarmId>& unlisted, std::vector<std::string>& notes) {
    const bool listed = kept && !kept->farms.empty();
    FarmList::Kept list =
        listed ? *kept : FarmList::Kept{{{FirstFarmId, std::string(FirstFarmName)}}};
    for (const FarmId id : taken) {
        // Only ever raised: with 2 and 5 taken, a next identity of 3 becomes 6, and one of 9 stays
        // 9.
        list.nextId = std::max(list.nextId, static_cast<FarmId>(id + 1));
    }
    FarmList farms = FarmList::FromKept(list, notes);
    // A list that names farms is taken at its word: a farm missing from it is not added, though
    // its identity stays taken if something is still kept under it.
    if (!listed) {
        farms.TakeUnlisted(unlisted, notes);
    }
    return farms;
}

} // namespace tallowick::luck
