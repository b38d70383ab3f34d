// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The rules of keeping a player's farms, the same for the desktop's files
// and the page's storage: where each farm's things are kept, which
// identities a new farm may take, and how a copy set aside is named.

#include "farms/farm_list.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// Where one kind of a farm's things is kept: the first farm's under the
// name a single farm's always had, another's under that name, the joiner
// and its identity, each before the ending: "diary.csv", "diary-2.csv".
struct KeptPlace {
    std::string_view single;
    std::string_view joiner;
    std::string_view ending;
};

// The desktop: each farm's diary file in the data folder and its group of
// fields in the settings; the list of farms a group of its own.
inline constexpr KeptPlace DiaryFiles{"diary", "-", ".csv"};
inline constexpr KeptPlace FieldGroups{"luck", "-", ""};
inline constexpr std::string_view FarmListGroup = "farms";
// The page: keys of the browser's storage.
inline constexpr KeptPlace PageFieldKeys{"tallowick.luck-fields", ".", ""};
inline constexpr KeptPlace PageDiaryKeys{"tallowick.diary", ".", ""};
inline constexpr KeptPlace PagePoolKeys{"tallowick.pool", ".", ""};
inline constexpr std::string_view PageFarmListKey = "tallowick.farms";

std::string KeptName(const KeptPlace& place, FarmId id);

// The farm a kept name is of, a copy set aside of it included; none for a
// name that is no farm's.
std::optional<FarmId> FarmOfKeptName(const KeptPlace& place, std::string_view name);

// The names kept in one place: a folder's diary files, a settings file's
// groups, the keys of a browser's storage.
struct KeptNames {
    KeptPlace place;
    std::vector<std::string> names;
};

// The identities something is kept under in any of the places, set-aside
// copies included: no new farm takes one of them, so a new farm never finds
// a removed farm's files, nor one another copy just made.
std::set<FarmId> IdentitiesKept(const std::vector<KeptNames>& kept);

// The farms other than the first whose own things (not a copy set aside)
// are kept in any of the places, in order.
std::vector<FarmId> OtherFarmsKept(const std::vector<KeptNames>& kept);

// The farms to show from what is kept, the same rule for the desktop's
// files and the page's storage, at the start and when another copy kept
// the list. `kept` is the list as kept; none when none can be read (never
// kept, or spoiled) or it names no farm: then the first farm is where a
// single farm's things always were, and each farm whose own things are
// kept without a list (`unlisted`) is shown beside it. No identity that
// something is kept under (`taken`) is given to a new farm. What is mended
// is said in `notes`.
FarmList OpenFarmList(const std::optional<FarmList::Kept>& kept, const std::set<FarmId>& taken,
                      const std::vector<FarmId>& unlisted, std::vector<std::string>& notes);

// The moment a copy is set aside, in the player's own time.
struct KeptMoment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A copy of what was kept as `stem` and `ending` that could not be read:
// "diary-2-unread-2027-01-02-204915.csv"; `attempt` numbers another copy
// set aside in the same second ("…-204915-2.csv"). A copy alike to one set
// aside already is not made again: the one there is the copy.
std::string SetAsideName(std::string_view stem, std::string_view joiner, std::string_view ending,
                         const KeptMoment& moment, int attempt = 1);
// Whether `name` is a copy of `stem` set aside.
bool IsSetAsideOf(std::string_view name, std::string_view stem, std::string_view joiner,
                  std::string_view ending);

} // namespace tallowick::luck
