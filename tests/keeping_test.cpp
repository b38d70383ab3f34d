// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The rules of keeping farms, shared by the window and the page: where a
// farm's things are kept, which identities are taken, how a copy set aside
// is named; and two copies on one record, a diary merged against a plain
// model of random changes on both sides.

#include "farms/farm_texts.h"
#include "farms/keeping.h"
#include "farms/merging.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tallowick::luck {
namespace {

// Identity 1 keeps the bare name of its place, and a later identity is written into it: before the
// extension for a diary file, at the end for a group or a page key. Files and groups join the
// number with a hyphen, page keys with a dot. 4294967295 is the largest 32-bit unsigned value, so
// the full range has to survive the trip.
TEST(KeptPlace, TheFirstFarmIsWhereASingleFarmAlwaysWas) {
    struct Case {
        KeptPlace place;
        FarmId id;
        std::string name;
    };
    const std::vector<Case> cases{
        {DiaryFiles, 1, "diary.csv"},
        {DiaryFiles, 2, "diary-2.csv"},
        {DiaryFiles, 4294967295U, "diary-4294967295.csv"},
        {FieldGroups, 1, "luck"},
        {FieldGroups, 12, "luck-12"},
        {PageFieldKeys, 1, "tallowick.luck-fields"},
        {PageFieldKeys, 3, "tallowick.luck-fields.3"},
        {PageDiaryKeys, 1, "tallowick.diary"},
        {PageDiaryKeys, 7, "tallowick.diary.7"},
        {PagePoolKeys, 1, "tallowick.pool"},
        {PagePoolKeys, 3, "tallowick.pool.3"},
    };
    for (const Case& each : cases) {
        // Names are made and read back in the same pass. If the two directions disagreed, things
        // written under one identity would be found under another or not at all.
        EXPECT_EQ(KeptName(each.place, each.id), each.name);
        EXPECT_EQ(FarmOfKeptName(each.place, each.name), each.id) << each.name;
    }
}

// Reading a name has to be strict, because whatever is taken for a farm's would be counted among
// the identities. Farm 1 is plain diary.csv, so diary-1.csv and the zero-padded diary-05.csv are
// refused; otherwise one farm could go by two names. 4294967296 is one past the 32-bit range and
// has to be refused rather than wrap round to 0.
TEST(KeptPlace, ACopySetAsideIsItsFarmsAndOtherNamesAreNoFarms) {
    struct Case {
        KeptPlace place;
        std::string name;
        std::optional<FarmId> farm;
    };
    // In diary-5-unread-2027-01-02-204915-2.csv the farm is the 5 before the mark. The closing 2
    // numbers a copy set aside within the same second and must not be read as an identity.
    const std::vector<Case> cases{
        {DiaryFiles, "diary-unread-2027-01-02-204915.csv", 1},
        {DiaryFiles, "diary-5-unread-2027-01-02-204915.csv", 5},
        {DiaryFiles, "diary-5-unread-2027-01-02-204915-2.csv", 5},
        {PageDiaryKeys, "tallowick.diary.5.unread-2027-01-02-204915", 5},
        {PagePoolKeys, "tallowick.pool.2.unread-2027-01-02-204915", 2},
        // As earlier pages named them.
        {PageDiaryKeys, "tallowick.diary.5.unread-2026-11-01T10:00:00.000Z", 5},
        {PageDiaryKeys, "tallowick.diary.unread-2026-11-01T10:00:00.000Z", 1},
        {DiaryFiles, "diary-1.csv", std::nullopt},
        {DiaryFiles, "diary-05.csv", std::nullopt},
        {DiaryFiles, "diary-x.csv", std::nullopt},
        {DiaryFiles, "diary-.csv", std::nullopt},
        {DiaryFiles, "diary-2.txt", std::nullopt},
        {DiaryFiles, "diary-4294967296.csv", std::nullopt},
        {DiaryFiles, "diary2.csv", std::nullopt},
        {DiaryFiles, "diary-2-copy.csv", std::nullopt},
        {DiaryFiles, "mydiary-2.csv", std::nullopt},
        {FieldGroups, "farms", std::nullopt},
        {PageFieldKeys, "tallowick.diary.2", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(FarmOfKeptName(each.place, each.name), each.farm) << each.name;
    }
}

TEST(KeptPlace, IdentitiesTakenCountCopiesSetAsideAndFarmsKeptDoNot) {
    // Farm 4 is here only as a copy set aside, farm 3 both as a diary and as a copy, and notes.txt
    // belongs to no farm.
    const std::vector<std::string> names{
        "diary.csv",   "diary-3.csv", "diary-4-unread-2027-01-02-204915.csv",
        "diary-9.csv", "notes.txt",   "diary-3-unread-2027-01-01-100000.csv"};
    // 4 counts as taken although its diary is gone, so a new farm cannot come to share a name with
    // the old copy. 3 is found twice and counted once.
    EXPECT_EQ(IdentitiesKept({{DiaryFiles, names}}), (std::set<FarmId>{1, 3, 4, 9}));
    // 1 is left out as the first farm, and 4 because a copy set aside is not a farm still kept.
    EXPECT_EQ(OtherFarmsKept({{DiaryFiles, names}}), (std::vector<FarmId>{3, 9}));
    // Two places: a farm kept in either is the farm's, each once, in order.
    const std::vector<KeptNames> both{{DiaryFiles, names},
                                      {FieldGroups, {"luck", "luck-2", "luck-9", "farms"}}};
    EXPECT_EQ(IdentitiesKept(both), (std::set<FarmId>{1, 2, 3, 4, 9}));
    // 2 comes from the field groups alone and 9 from both places. Identity 4 is still missing,
    // since neither place holds more of it than the copy.
    EXPECT_EQ(OtherFarmsKept(both), (std::vector<FarmId>{2, 3, 9}));
}

// One rule for the desktop and the page: a list that names no farm is no
// list, and then the farms kept without one are shown.
TEST(OpenFarmList, NoListOrOneNamingNoFarmShowsTheFarmsKeptWithoutOne) {
    // These are the farms shown when there is no usable list. They get names by position, not by
    // identity: farm 3 is shown second and so becomes "Ферма 2".
    const std::vector<FarmId> unlisted{3, 5};
    struct Case {
        const char* what;
        std::optional<FarmList::Kept> kept;
        std::vector<Farm> shown;
        FarmId chosen;
    };
    // The list naming no farm still has 4 as its chosen one. No farm 4 is shown, so the choice
    // falls back to 1, just as with no list. The last case does name farms, so farm 3 stays hidden
    // though something is kept under it.
    const std::vector<Case> cases{
        {"none kept", std::nullopt, {{1, "Ферма 1"}, {3, "Ферма 2"}, {5, "Ферма 3"}}, 1},
        {"naming no farm",
         FarmList::Kept{{}, 4, 9},
         {{1, "Ферма 1"}, {3, "Ферма 2"}, {5, "Ферма 3"}},
         1},
        {"a list", FarmList::Kept{{{1, "Дом"}, {5, "Лес"}}, 5, 6}, {{1, "Дом"}, {5, "Лес"}}, 5},
    };
    for (const Case& each : cases) {
        std::vector<std::string> notes;
        // 8 is among the identities taken but not among the unlisted farms. It must not be shown,
        // yet it must hold back the identity given to a new farm.
        const FarmList farms = OpenFarmList(each.kept, {1, 3, 5, 8}, unlisted, notes);
        EXPECT_EQ(farms.Farms(), each.shown) << each.what;
        EXPECT_EQ(farms.ChosenId(), each.chosen) << each.what;
        // No new farm takes an identity something is kept under.
        FarmList changed = farms;
        // 9 is one past 8, the largest identity taken. The real list shows farms up to 5 only, so
        // counting on from the farms shown would give 6, and a later addition would run into 8.
        EXPECT_EQ(changed.Add("Новая").id, 9U) << each.what;
    }
}

TEST(SetAside, IsNamedByTheMomentAndNumberedWithinASecond) {
    // The single digits of this moment check the padding: 9, 5 and 7 must come out as 090507, or
    // names would differ in length and not sort by time.
    const KeptMoment moment{2027, 1, 2, 9, 5, 7};
    EXPECT_EQ(SetAsideName("diary-2", "-", ".csv", moment), "diary-2-unread-2027-01-02-090507.csv");
    // The number goes after the moment and before the extension, so the file keeps its type and is
    // still recognised as set aside.
    EXPECT_EQ(SetAsideName("diary-2", "-", ".csv", moment, 3),
              "diary-2-unread-2027-01-02-090507-3.csv");
    EXPECT_EQ(SetAsideName("tallowick.farms", ".", "", moment),
              "tallowick.farms.unread-2027-01-02-090507");
    EXPECT_TRUE(IsSetAsideOf("diary-2-unread-2027-01-02-090507.csv", "diary-2", "-", ".csv"));
    // Recognition does not insist on the moment's present form, so a name carrying an ISO time is
    // accepted too.
    EXPECT_TRUE(IsSetAsideOf("tallowick.farms.unread-2026-11-01T10:00:00.000Z", "tallowick.farms",
                             ".", ""));
    EXPECT_FALSE(IsSetAsideOf("diary-2.csv", "diary-2", "-", ".csv"));
    // The mark with nothing after it is not a copy's name; some text has to stand where the moment
    // goes.
    EXPECT_FALSE(IsSetAsideOf("diary-2-unread-.csv", "diary-2", "-", ".csv"));
    // diary-22 begins with diary-2, so a bare prefix test would hand farm 22's copy to farm 2. The
    // separator has to follow the stem directly.
    EXPECT_FALSE(IsSetAsideOf("diary-22-unread-2027.csv", "diary-2", "-", ".csv"));
}

// The sentences are compared whole, since the path, the reason and the farm's name are set inside
// them. The backslash in the Windows path must come through unchanged.
TEST(FarmTexts, SayWhatWasNotKeptAndWhere) {
    EXPECT_EQ(FieldsNotKeptText("/x/a.conf"), "Поля не сохранены: не удалось записать /x/a.conf.");
    EXPECT_EQ(FarmsNotKeptText("/x/a.conf"), "Фермы не сохранены: не удалось записать /x/a.conf.");
    EXPECT_EQ(DiaryNotKeptText("C:\\d.csv"), "Дневник не сохранён: не удалось записать C:\\d.csv.");
    EXPECT_EQ(DiaryNotSetAsideText("нет доступа", "/d.csv"),
              "Сохранённый дневник не прочитан (нет доступа); он остаётся в файле /d.csv и не "
              "перезаписывается, дневник начат пустым.");
    EXPECT_EQ(FarmRemovedElsewhereText("Шахта", AnotherTab),
              "Ферма «Шахта» удалена в другой вкладке; её изменения здесь не сохранены.");
}

// Date and length are the same for all evenings built here, so in the merge tests the mobs count
// alone tells one evening from another.
DiaryEvening Evening(std::int64_t mobs, std::int64_t collected = 0) {
    return {"2027-01-02", 30, mobs, collected};
}

// Reduces a diary to its mobs in order, the inverse of Of, so that results can be compared as
// plain lists of numbers.
std::vector<std::int64_t> Mobs(const Diary& diary) {
    std::vector<std::int64_t> mobs;
    for (const DiaryEvening& evening : diary) {
        mobs.push_back(evening.mobs);
    }
    return mobs;
}

Diary Of(const std::vector<std::int64_t>& mobs) {
    std::vector<DiaryEvening> evenings;
    for (const std::int64_t each : mobs) {
        evenings.push_back(Evening(each));
    }
    return Diary(std::move(evenings));
}

TEST(MergeDiaries, MakesThisCopysChangesOnTopOfTheNewer) {
    struct Case {
        const char* what;
        // base is what both sides started from, ours is this copy's state, newer is what the other
        // side has kept since, and merged is the wanted result in order.
        std::vector<std::int64_t> base, ours, newer, merged;
    };
    // Changes are found by comparing ours with base and are then made on newer. For the one mended
    // in place, 2 became 12 here while 20 was added there: 12 takes the place of 2 and 20 stays
    // last. With two alike, {5, 5} against {5} means one removal, so one 5 must remain in the
    // result.
    const std::vector<Case> cases{
        {"nothing changed here", {1, 2}, {1, 2}, {1, 2, 3}, {1, 2, 3}},
        {"both wrote an evening", {1}, {1, 10}, {1, 20}, {1, 20, 10}},
        {"written here, removed there", {1, 2}, {1, 2, 10}, {2}, {2, 10}},
        {"removed on both sides", {1, 2, 3}, {1, 3}, {1, 3, 20}, {1, 3, 20}},
        {"mended in place", {1, 2, 3}, {1, 12, 3}, {1, 2, 3, 20}, {1, 12, 3, 20}},
        {"mended here, removed there: the mend is an evening",
         {1, 2, 3},
         {1, 12, 3},
         {1, 3},
         {1, 12, 3}},
        {"written first", {1, 2}, {10, 1, 2}, {1, 2, 20}, {10, 1, 2, 20}},
        {"two alike, one removed here", {5, 5}, {5}, {5, 5, 6}, {5, 6}},
        {"from empty on both sides", {}, {10, 11}, {20}, {20, 10, 11}},
        {"emptied here", {1, 2}, {}, {1, 2, 20}, {20}},
    };
    for (const Case& each : cases) {
        const std::optional<Diary> merged =
            MergeDiaries(Of(each.base), Of(each.ours), Of(each.newer));
        // A refused merge is an empty optional, so the test stops here rather than read through it
        // on the next line.
        ASSERT_TRUE(merged) << each.what;
        EXPECT_EQ(Mobs(*merged), each.merged) << each.what;
    }
}

TEST(MergeDiaries, RefusesMoreThanADiaryHolds) {
    std::vector<std::int64_t> full(MostEvenings);
    for (std::size_t index = 0; index < full.size(); ++index) {
        // Values start at 1, so the full diary holds the base evening 1 but not the 0 written on
        // this side. The merge therefore has to add one evening.
        full[index] = static_cast<std::int64_t>(index) + 1;
    }
    std::vector<std::int64_t> newer = full;
    // A full newer diary plus the evening 0 is one too many. The merge answers with nothing
    // instead of dropping an evening.
    EXPECT_FALSE(MergeDiaries(Of({1}), Of({1, 0}), Of(newer)));
    // With one evening fewer there is room for exactly one more, which checks that the limit
    // itself is still allowed.
    newer.pop_back();
    const std::optional<Diary> merged = MergeDiaries(Of({1}), Of({1, 0}), Of(newer));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->size(), MostEvenings);
}

// Random changes on both sides of a diary whose evenings are all unlike:
// the merged diary holds what the newer holds, less what this copy took
// out, and what this copy wrote, each once; and both sides' orders stand.
TEST(MergeDiaries, LosesAndDoublesNoEveningAgainstAPlainModel) {
    // The seed is fixed, so a failing round comes up again on the next run with the same standard
    // library.
    std::mt19937 random(20270102);
    // Shared by both sides and by all rounds and not reset, so no number is given out twice. The
    // model relies on this: equal numbers mean the same evening.
    std::int64_t nextMobs = 1;
    // Takes the list by value, so base stays as it was while ours and newer are both grown from
    // it.
    const auto changed = [&](std::vector<std::int64_t> evenings, int changes) {
        for (int change = 0; change < changes; ++change) {
            // Must not be called on an empty list: size() - 1 would wrap round to the largest
            // size. The callers below check for that first.
            const auto at = [&] {
                return std::uniform_int_distribution<std::size_t>(0, evenings.size() - 1)(random);
            };
            switch (random() % 4) {
            case 0: // written
                evenings.push_back(nextMobs++);
                break;
            case 1: // mended
                if (!evenings.empty()) {
                    evenings[at()] = nextMobs++;
                }
                break;
            case 2: // removed
                if (!evenings.empty()) {
                    evenings.erase(evenings.begin() + static_cast<std::ptrdiff_t>(at()));
                }
                break;
            default: // brought back to where it was, as an evening of its own
                evenings.insert(evenings.begin() +
                                    static_cast<std::ptrdiff_t>(evenings.empty() ? 0 : at()),
                                nextMobs++);
            }
        }
        return evenings;
    };
    const auto contains = [](const std::vector<std::int64_t>& list, std::int64_t each) {
        return std::find(list.begin(), list.end(), each) != list.end();
    };
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::int64_t> base = changed({}, static_cast<int>(random() % 12));
        const std::vector<std::int64_t> ours = changed(base, static_cast<int>(random() % 5));
        const std::vector<std::int64_t> newer = changed(base, static_cast<int>(random() % 5));
        std::vector<std::int64_t> expected;
        for (const std::int64_t each : newer) {
            // An evening of newer is dropped only if it was in base and is gone from ours. With
            // base {1, 2}, ours {1, 3} and newer {1, 2, 4}, 2 goes, 1 and 4 stay, and the next
            // loop adds 3. A mend thus counts as a removal and a new evening.
            if (!contains(base, each) || contains(ours, each)) {
                expected.push_back(each);
            }
        }
        for (const std::int64_t each : ours) {
            if (!contains(base, each)) {
                expected.push_back(each);
            }
        }
        const std::optional<Diary> merged = MergeDiaries(Of(base), Of(ours), Of(newer));
        ASSERT_TRUE(merged);
        std::vector<std::int64_t> got = Mobs(*merged);
        // Cuts the merged list down to what it shares with one side, and that side down to what it
        // shares with the merged list; the two must be the same sequence. It looks at got by
        // reference, so it has to run before got is sorted below.
        const auto inOrder = [&](const std::vector<std::int64_t>& side) {
            std::vector<std::int64_t> seen;
            std::copy_if(got.begin(), got.end(), std::back_inserter(seen),
                         [&](std::int64_t each) { return contains(side, each); });
            std::vector<std::int64_t> wanted;
            std::copy_if(side.begin(), side.end(), std::back_inserter(wanted),
                         [&](std::int64_t each) { return contains(got, each); });
            return seen == wanted;
        };
        EXPECT_TRUE(inOrder(ours)) << "round " << round;
        EXPECT_TRUE(inOrder(newer)) << "round " << round;
        // The model does not say how the two sides' evenings interleave, so contents are compared
        // sorted. Sorting keeps repeats, so a doubled evening would still show.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

TEST(ChangedFields, WhatThisCopyTypedWinsTheRestIsTheNewers) {
    const KeptFields base{{"chance", "1/250"}, {"killed", "10"}, {"rate", "5"}};
    const KeptFields ours{{"chance", "1/300"}, {"killed", "10"}, {"rate", "5"}, {"price", "7"}};
    // A field counts as changed if its text differs from base or base has no such field. killed is
    // the same in both and is left out, so it cannot overwrite a newer value.
    const KeptFields changed = ChangedFields(base, ours);
    EXPECT_EQ(changed, (KeptFields{{"chance", "1/300"}, {"price", "7"}}));
    // Written over what another copy kept meanwhile, the rest as it kept it.
    KeptFields newer{{"chance", "1/250"}, {"killed", "99"}, {"level", "995"}};
    for (const auto& [name, text] : changed) {
        newer[name] = text;
    }
    // killed stays 99 although this copy still held 10, and rate, missing from the newer fields,
    // is not brought back because it was not changed here.
    EXPECT_EQ(newer, (KeptFields{
                         {"chance", "1/300"}, {"killed", "99"}, {"level", "995"}, {"price", "7"}}));
}

} // namespace
} // namespace tallowick::luck
