// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_view/luck_fields.h"
#include "luck_view/luck_text.h"

#include <gtest/gtest.h>
#include <set>

namespace tallowick::luck {
namespace {

// Holds the table of luck fields to its rules: each field and each name appears once, and lookup
// by name or by enum value leads to the same entry. The other tests build on that lookup to set
// texts by name, to check what the fields start with and to refuse unknown names. The last suite
// checks the message a player sees for a field that was filled in wrongly.
TEST(LuckFields, EachFieldIsListedOnceUnderItsOwnName) {
    std::set<LuckField> fields;
    std::set<std::string> names;
    for (const LuckFieldInfo& info : LuckFields()) {
        fields.insert(info.field);
        names.insert(info.name);
        // Addresses are compared, so both lookups must return the table's own entry and not an
        // equal copy.
        EXPECT_EQ(&LuckFieldNamed(info.name), &info);
        EXPECT_EQ(&InfoOf(info.field), &info);
    }
    // A set drops duplicates, so equal sizes mean that no field and no name is listed twice.
    EXPECT_EQ(fields.size(), LuckFields().size());
    EXPECT_EQ(names.size(), LuckFields().size());
    EXPECT_EQ(LuckFieldCount, LuckFields().size());
}

TEST(LuckFields, AnUnknownNameIsAnError) {
    // Names match exactly: no other case, no trailing space, no near spelling.
    for (const char* name : {"", "Chance", "chance ", "prise", "view"}) {
        EXPECT_THROW(LuckFieldNamed(name), UnknownLuckField) << name;
        LuckFieldTexts texts;
        // Setting a text goes through the same check, so a misspelt name cannot be lost silently.
        EXPECT_THROW(texts.Set(name, "1"), UnknownLuckField) << name;
    }
}

TEST(LuckFields, TextsAreSetByName) {
    LuckFieldTexts texts;
    // Written by name and read back by enum value; the other field stays empty.
    texts.Set("price", "15");
    EXPECT_EQ(texts[LuckField::Price], "15");
    EXPECT_EQ(texts[LuckField::Evening], "");
}

TEST(LuckFields, StartLikeTheReportsFirstLevelAndIncome) {
    // 7 materials belong to level 110, so these two starting texts must change together.
    EXPECT_EQ(LuckFieldNamed("materials").startingText, "7");
    EXPECT_EQ(LuckFieldNamed("level").startingText, "110");
    EXPECT_EQ(LuckFieldNamed("income").startingText, "5");
    for (const char* empty : {"chance", "rate", "killed", "collected", "price", "evening"}) {
        EXPECT_EQ(LuckFieldNamed(empty).startingText, "") << empty;
    }
}

struct Message {
    LuckField field;
    const char* text;
};

class LuckFieldMessage : public testing::TestWithParam<Message> {};

TEST_P(LuckFieldMessage, NamesTheFieldAndSaysWhatItTakes) {
    // The message depends on the field; the typed text "x" does not appear in it.
    EXPECT_EQ(ProblemText(LuckInputError(GetParam().field, LuckProblem::OutOfRange, "x")),
              GetParam().text);
}

// Level has no row, as it is chosen from a list. The upper limits of rate and of the two counts
// are the largest 32-bit and 64-bit signed numbers.
INSTANTIATE_TEST_SUITE_P(
    Each, LuckFieldMessage,
    testing::Values(
        Message{LuckField::Chance, "Шанс: нужен процент больше 0 и не больше 100, например 0,46, "
                                   "или доля вида 1/250."},
        Message{LuckField::Materials, "Материалов: нужно целое число от 1 до 100000."},
        Message{LuckField::Rate, "Мобов в минуту: нужно целое число от 1 до 2147483647."},
        Message{LuckField::Income, "Доход: нужно целое число кк в минуту, не меньше 1."},
        Message{LuckField::Killed,
                "Уже убито мобов: нужно целое число от 0 до 9223372036854775807."},
        Message{LuckField::Collected,
                "Уже собрано: нужно целое число от 0 до 9223372036854775807."},
        Message{LuckField::Price, "Цена материала: нужно число кк больше 0 и не больше "
                                  "1000000000000, например 15 или 0,5."},
        Message{LuckField::Evening, "Минут за вечер: нужно целое число от 1 до 1440."}));

} // namespace
} // namespace tallowick::luck
