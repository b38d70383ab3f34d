// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A player's farms: the list's rules (names, limits, removal, the last
// farm), what an earlier run kept, and the table of all farms, whose
// numbers were worked out by hand from the binomial.

#include "diary/text_encoding.h"
#include "farms/farm_list.h"
#include "farms/farm_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tallowick::luck {
namespace {

const std::string Length = "Имя фермы: от 1 до 40 знаков.";
const std::string Unshowable = "Имя фермы: только буквы, цифры, пробелы и знаки препинания.";

struct NameCase {
    std::string typed;
    std::string kept;    // empty when refused
    std::string refusal; // empty when kept
};

TEST(FarmName, IsCheckedAlone) {
    const std::vector<NameCase> cases{
        {"Ферма 2", "Ферма 2", ""},
        {"  Кладбище, 3-й этаж!  ", "Кладбище, 3-й этаж!", ""},
        {"\u00a0Ωμέγα\t", "Ωμέγα", ""},
        {std::string(40, 'x'), std::string(40, 'x'), ""},
        // Forty letters of two bytes each are forty characters.
        {[] {
             std::string forty;
             for (int letter = 0; letter < 40; ++letter) {
                 forty += "ж";
             }
             return forty;
         }(),
         "", ""},
        {std::string(41, 'x'), "", Length},
        {"", "", Length},
        {"   ", "", Length},
        {"две\nстроки", "", Unshowable},
        {"таб\tвнутри", "", Unshowable},
        {"не \xff utf-8", "", Unshowable},
        {"\xef\xbb\xbfметка", "", Unshowable},
    };
    for (const NameCase& each : cases) {
        const FarmName name = CheckFarmName(each.typed);
        EXPECT_EQ(name.refusal, each.refusal) << each.typed;
        if (each.refusal.empty()) {
            EXPECT_EQ(name.name, each.kept.empty() ? each.typed : each.kept) << each.typed;
        }
    }
}

TEST(FarmName, IsOneFarmsWithoutRegardToCaseAndSpaces) {
    const std::vector<std::pair<std::string, std::string>> same{
        {"Ферма 1", " ферма 1 "}, {"ЁЖИК", "ёжик"},         {"Straße", "STRAßE"}, {"ÆØÅ", "æøå"},
        {"Ωμέγα", "ΩΜΈΓΑ"},       {"Ґанок Її", "ґанок ЇЇ"}, {"Łódź", "ŁÓDŹ"},     {"Հայ", "հԱՅ"},
    };
    for (const auto& [one, other] : same) {
        EXPECT_TRUE(SameFarmName(one, other)) << one << " / " << other;
    }
    EXPECT_FALSE(SameFarmName("Ферма 1", "Ферма 2"));
    EXPECT_FALSE(SameFarmName("ель", "ёль"));
    EXPECT_FALSE(SameFarmName("Ферма 1", "Ферма  1"));
}

TEST(FarmList, StartsWithTheFirstFarmChosen) {
    const FarmList farms;
    ASSERT_EQ(farms.size(), 1U);
    EXPECT_EQ(farms.Chosen().name, "Ферма 1");
    EXPECT_EQ(farms.ChosenId(), FirstFarmId);
    EXPECT_EQ(farms.FreeName(), "Ферма 2");
}

// Each step on one list, in order: what it answers, and the names after.
struct Step {
    std::string action; // "add", "rename", "remove", "choose"
    std::string name;   // the name typed, or the farm acted on
    std::string refusal;
    std::vector<std::string> after;
    std::string chosen;
};

TEST(FarmList, FollowsItsRules) {
    const std::vector<Step> steps{
        {"add", "Кладбище", "", {"Ферма 1", "Кладбище"}, "Кладбище"},
        {"add", " ферма 1", "Ферма «Ферма 1» уже есть.", {"Ферма 1", "Кладбище"}, "Кладбище"},
        {"add", "", Length, {"Ферма 1", "Кладбище"}, "Кладбище"},
        {"rename", "Кладбище", "КЛАДБИЩЕ", {"Ферма 1", "КЛАДБИЩЕ"}, "КЛАДБИЩЕ"},
        {"rename", "Ферма 1", "Ферма «КЛАДБИЩЕ» уже есть.", {"Ферма 1", "КЛАДБИЩЕ"}, "КЛАДБИЩЕ"},
        {"add", "Шахта", "", {"Ферма 1", "КЛАДБИЩЕ", "Шахта"}, "Шахта"},
        {"choose", "КЛАДБИЩЕ", "", {"Ферма 1", "КЛАДБИЩЕ", "Шахта"}, "КЛАДБИЩЕ"},
        // The farm after the removed one is chosen, or the one before.
        {"remove", "КЛАДБИЩЕ", "", {"Ферма 1", "Шахта"}, "Шахта"},
        {"remove", "Шахта", "", {"Ферма 1"}, "Ферма 1"},
        {"remove", "Ферма 1", "Последнюю ферму не удалить.", {"Ферма 1"}, "Ферма 1"},
        // A name once a removed farm's is free again.
        {"add", "Шахта", "", {"Ферма 1", "Шахта"}, "Шахта"},
        {"remove", "Ферма 1", "", {"Шахта"}, "Шахта"},
    };
    FarmList farms;
    for (const Step& step : steps) {
        const Farm* farm = farms.Named(step.name);
        FarmChange change;
        if (step.action == "add") {
            change = farms.Add(step.name);
        } else if (step.action == "rename") {
            ASSERT_NE(farm, nullptr);
            // The refusal field holds the new name when it is kept.
            const bool refused = step.refusal.find(' ') != std::string::npos;
            change = farms.Rename(farm->id, refused ? "кладбище " : step.refusal);
            EXPECT_EQ(change.refusal, refused ? step.refusal : "");
        } else if (step.action == "remove") {
            ASSERT_NE(farm, nullptr);
            change = farms.Remove(farm->id);
        } else {
            ASSERT_NE(farm, nullptr);
            change = farms.Choose(farm->id);
        }
        if (step.action != "rename") {
            EXPECT_EQ(change.refusal, step.refusal) << step.action << " " << step.name;
        }
        std::vector<std::string> names;
        for (const Farm& each : farms.Farms()) {
            names.push_back(each.name);
        }
        EXPECT_EQ(names, step.after) << step.action << " " << step.name;
        EXPECT_EQ(farms.Chosen().name, step.chosen) << step.action << " " << step.name;
    }
}

TEST(FarmList, HoldsAtMostFiftyFarmsAndNeverGivesAnIdentityTwice) {
    FarmList farms;
    std::vector<FarmId> given{FirstFarmId};
    for (std::size_t farm = 2; farm <= MostFarms; ++farm) {
        const FarmChange added = farms.Add(farms.FreeName());
        ASSERT_TRUE(added.Made()) << added.refusal;
        given.push_back(added.id);
    }
    EXPECT_EQ(farms.FreeName(), "Ферма 51");
    EXPECT_EQ(farms.Add("Ферма 51").refusal, "Ферм уже 50: новую не завести.");
    EXPECT_EQ(farms.size(), MostFarms);
    // A removed farm's identity is not given again: its files may still be
    // there when a run stopped halfway through removing it.
    ASSERT_TRUE(farms.Remove(given.back()).Made());
    const FarmChange again = farms.Add("Ещё одна", [](FarmId id) { return id != 51; });
    ASSERT_TRUE(again.Made());
    EXPECT_EQ(given.back(), 50U);
    EXPECT_EQ(again.id, 52U);
    EXPECT_EQ(farms.Chosen().name, "Ещё одна");
}

TEST(FarmList, TakesWhatWasKeptAndSaysWhatItMends) {
    FarmList::Kept kept;
    kept.farms = {{4, "Шахта"},   {2, " шахта "}, {7, ""},
                  {4, "Двойник"}, {9, "Лес"},     {3, std::string(41, 'x')}};
    kept.chosen = 9;
    kept.nextId = 5;
    std::vector<std::string> notes;
    const FarmList farms = FarmList::FromKept(kept, notes);
    std::vector<std::pair<FarmId, std::string>> shown;
    for (const Farm& farm : farms.Farms()) {
        shown.emplace_back(farm.id, farm.name);
    }
    EXPECT_EQ(shown,
              (std::vector<std::pair<FarmId, std::string>>{
                  {4, "Шахта"}, {2, "Ферма 1"}, {7, "Ферма 2"}, {9, "Лес"}, {3, "Ферма 3"}}));
    EXPECT_EQ(farms.Chosen().name, "Лес");
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "Сохранённая ферма названа «Ферма 1»: Ферма «Шахта» уже есть.",
                         "Сохранённая ферма названа «Ферма 2»: Имя фермы: от 1 до 40 знаков.",
                         "Ферма «Двойник» сохранена под номером 4 другой фермы и не показана.",
                         "Сохранённая ферма названа «Ферма 3»: Имя фермы: от 1 до 40 знаков.",
                     }));
    // Past every identity kept, even those left out.
    FarmList more = farms;
    EXPECT_EQ(more.Add("Новая").id, 10U);
    EXPECT_EQ(FarmList::FromKept(more.ToKeep(), notes).ToKeep().nextId, 11U);

    notes.clear();
    const FarmList none = FarmList::FromKept({}, notes);
    EXPECT_EQ(none.Chosen().name, "Ферма 1");
    EXPECT_EQ(none.ChosenId(), FirstFarmId);
    EXPECT_TRUE(notes.empty());

    // Past the limit the rest are not shown, and said.
    FarmList::Kept many;
    for (FarmId id = 1; id <= MostFarms + 2; ++id) {
        many.farms.push_back({id, "Ф" + std::to_string(id)});
    }
    const FarmList fifty = FarmList::FromKept(many, notes);
    EXPECT_EQ(fifty.size(), MostFarms);
    EXPECT_EQ(notes, (std::vector<std::string>{"Ферма «Ф51» не показана: ферм больше 50.",
                                               "Ферма «Ф52» не показана: ферм больше 50."}));
}

TEST(FarmList, ShowsFarmsFoundWithoutAList) {
    FarmList farms;
    ASSERT_TRUE(farms.Add("Ферма 2").Made()); // a name the first found would take
    std::vector<std::string> notes;
    farms.TakeUnlisted({5, 2, 0, 9}, notes);
    std::vector<std::pair<FarmId, std::string>> shown;
    for (const Farm& farm : farms.Farms()) {
        shown.emplace_back(farm.id, farm.name);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<FarmId, std::string>>{
                         {1, "Ферма 1"}, {2, "Ферма 2"}, {5, "Ферма 3"}, {9, "Ферма 4"}}));
    EXPECT_EQ(notes,
              (std::vector<std::string>{"Найдена ферма без списка ферм; она названа «Ферма 3».",
                                        "Найдена ферма без списка ферм; она названа «Ферма 4»."}));
    EXPECT_EQ(farms.ToKeep().nextId, 10U);
}

TEST(FarmList, AsksBeforeRemovingNamingTheEvenings) {
    EXPECT_EQ(RemoveFarmQuestion({3, "Шахта"}, 12),
              "Удалить ферму «Шахта» с её полями и дневником? В дневнике вечеров: 12.");
    EXPECT_EQ(FarmAddedByLinkSentence("Шахта"), "Ферма «Шахта» добавлена по ссылке.");
    EXPECT_EQ(LinkReplacesFieldsQuestion("Шахта"), "Заменить поля фермы «Шахта» полями из ссылки?");
}

LuckFieldTexts Fields(std::string chance, std::string materials, std::string rate,
                      std::string killed, std::string collected) {
    LuckFieldTexts fields;
    fields.Set(LuckField::Chance, std::move(chance));
    fields.Set(LuckField::Materials, std::move(materials));
    fields.Set(LuckField::Rate, std::move(rate));
    fields.Set(LuckField::Income, "5");
    fields.Set(LuckField::Killed, std::move(killed));
    fields.Set(LuckField::Collected, std::move(collected));
    return fields;
}

TEST(FarmTable, HasOneListOfColumns) {
    EXPECT_EQ(
        FarmTableColumns(),
        (std::vector<std::string>{"Ферма", "Шанс", "Нужно", "Собрано", "Осталось", "Убито мобов",
                                  "Больше собрали бы", "Минут осталось, удача 50%"}));
}

TEST(FarmTable, ShowsWhatEachFarmsFieldsSay) {
    struct RowCase {
        LuckFieldTexts fields;
        std::vector<std::string> cells;
    };
    const std::vector<RowCase> cases{
        // Two kills, one drop at 50 %: only two drops are more, 1/4 of
        // players. The 9 left take 17 kills at even odds: P(X >= 9) for 17
        // fair kills is exactly 1/2.
        {Fields("50", "10", "1", "2", "1"), {"Ф", "50%", "10", "1", "9", "2", "25,0%", "17,0"}},
        // Nothing counted: no share; one material at even odds takes one
        // kill, a third of a minute at three a minute.
        {Fields("1/2", "1", "3", "", ""), {"Ф", "1/2", "1", "0", "1", "0", "—", "0,3"}},
        // Everything collected: no player has more at a sure drop.
        {Fields("100", "4", "10", "6", "6"), {"Ф", "100%", "4", "6", "0", "6", "0,0%", "0,0"}},
        // A chance not typed yet: the counts still stand.
        {Fields("", "10", "10", "5", "2"), {"Ф", "—", "10", "2", "8", "5", "—", "—"}},
        // Counts that cannot be read.
        {Fields("0,5", "10", "10", "3", "7"), {"Ф", "0,5%", "10", "—", "10", "—", "—", "—"}},
    };
    for (const RowCase& each : cases) {
        EXPECT_EQ(FarmTableRow("Ф", each.fields, ","), each.cells) << each.cells[1];
    }
    EXPECT_EQ(FarmTableRow("Ф", Fields("0.5", "10", "10", "", ""), ".").at(1), "0.5%");
}

TEST(SmallLetters, FoldsTheAlphabetsPlayersWrite) {
    EXPECT_EQ(SmallLetters("ÀÉÎÕÜ×Þ ĀĂĹŽ ΑΩΪΆΈΌΏ ЀЁЏАЯ ѠҊӁӐԮ Ա"),
              "àéîõü×þ āăĺž αωϊάέόώ ѐёџая ѡҋӂӑԯ ա");
    EXPECT_EQ(SmallLetters("日本 ok"), "日本 ok");
}

} // namespace
} // namespace tallowick::luck
