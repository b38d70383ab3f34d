// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A clan's pool: its rules, and what it says in the window, on the page
// and in the companion, for the three players and a few tables
// worked by hand.

#include "pool/pool.h"
#include "pool/pool_text.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace tallowick::luck {
namespace {

// Checks the clan pool from its editing rules to its Russian wording. A list of players goes
// straight into ReadOutPool for the window's sentences and rows, or into PoolCompanionLines for
// the companion's lines, both taking the decimal separator as an argument. The rule tests instead
// build a Pool, whose Add, Mend and MendTyped answer with an empty string on success and otherwise
// with the refusal to show. The text tests write a Pool out and read it back. The three players
// below are shared, so their expected figures recur across the tests.
const std::vector<PoolPlayer> Three{{"anna", 9000, 30}, {"boris", 10000, 48}, {"vera", 8000, 40}};

TEST(PoolReadout, ThreePlayersAsTheWindowShowsThem) {
    const PoolReadout readout = ReadOutPool(Three, ",");
    EXPECT_EQ(readout.allSentence,
              "Все игроки: 3, мобов 27000, собрано 118; шанс от 0,361% до 0,524% (95%).");
    ASSERT_EQ(readout.rows.size(), 3U);
    // A row holds name, killed, collected, interval, share who would have more, and verdict, in
    // the column order that later tests index by number. The share sets anna's 30 from 9000
    // against the other two pooled, 88 from 18000, not against the total that includes her.
    EXPECT_EQ(readout.rows[0],
              (std::vector<std::string>{"anna", "9000", "30", "0,225–0,476%", "98,4%", "обычная"}));
    EXPECT_EQ(readout.oneChanceSentence,
              "Если шанс у всех один, такой разброс бывает в 18,5% случаев.");
    EXPECT_EQ(readout.differentSentence, "");
    // The headings come from a separate function, so a column added to one and not the other fails
    // here.
    EXPECT_EQ(PoolTableColumns().size(), readout.rows[0].size());
}

TEST(PoolReadout, ThreePlayersAsTheCompanionPrintsThem) {
    const std::vector<std::string> lines = PoolCompanionLines(Three, ",");
    // One line for each of the three players, then the total, then the test of one chance.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "игрок anna: мобов 9000 | собрано 30 | шанс от 0,225% до 0,476% (95%) | "
                        "больше собрали бы 98,4% | удача обычная");
    EXPECT_EQ(lines[3],
              "все игроки: 3 | мобов 27000 | собрано 118 | шанс от 0,361% до 0,524% (95%)");
    EXPECT_EQ(lines[4], "один шанс: такой разброс бывает в 18,5% случаев");
    EXPECT_EQ(PoolCompanionLines(Three, ".")[4], "один шанс: такой разброс бывает в 18.5% случаев");
}

TEST(PoolReadout, SaysWhenOneChanceFitsNoneOrCannotBeTested) {
    // 37.01 with one degree of freedom: about 1.2e-9.
    const PoolReadout apart = ReadOutPool({{"a", 1000, 10}, {"b", 1000, 60}}, ",");
    // The p-value in tenths of a per cent rounds to 0 here, so the sentence gives a bound of 0,1%
    // instead of printing 0,0%.
    EXPECT_EQ(apart.oneChanceSentence,
              "Если шанс у всех один, такой разброс бывает реже чем в 0,1% случаев.");
    EXPECT_EQ(apart.differentSentence, "Похоже, шанс у игроков разный или в дневнике ошибка.");
    EXPECT_EQ(apart.rows[0][5], "ниже обычной");
    EXPECT_EQ(apart.rows[1][5], "выше обычной");
    // 3.92 with one degree: 4,8 %, below 5 %.
    const PoolReadout near = ReadOutPool({{"a", 100, 10}, {"b", 100, 20}}, ",");
    EXPECT_EQ(near.oneChanceSentence,
              "Если шанс у всех один, такой разброс бывает в 4,8% случаев.");
    // The warning appears as soon as the p-value is under 5%: 4,8% is enough, while the 18,5% of
    // the three players leaves it empty.
    EXPECT_EQ(near.differentSentence, "Похоже, шанс у игроков разный или в дневнике ошибка.");
    // Five drops over two equal rows give 2,5 expected in each, too few for the chi-square test,
    // so a sentence saying so replaces the p-value.
    const PoolReadout few = ReadOutPool({{"a", 100, 2}, {"b", 100, 3}}, ",");
    EXPECT_EQ(few.oneChanceSentence, "Для проверки одного шанса мало дропов.");
    EXPECT_EQ(PoolCompanionLines({{"a", 100, 2}, {"b", 100, 3}}, ",").back(),
              "один шанс: для проверки мало дропов");
    // One player: no line of one chance.
    EXPECT_EQ(ReadOutPool({{"anna", 9000, 30}}, ",").oneChanceSentence, "");
    // The player's line and the total; with nobody to compare, the one-chance line is left out,
    // not printed empty.
    EXPECT_EQ(PoolCompanionLines({{"anna", 9000, 30}}, ",").size(), 2U);
    // No kill: no interval to give.
    const PoolReadout none = ReadOutPool({{"a", 0, 0}}, ",");
    // The total counts players with kills, not rows: one row is present and the sentence still
    // says 0.
    EXPECT_EQ(none.allSentence, "Все игроки: 0, мобов 0, собрано 0.");
    EXPECT_EQ(none.rows[0][3], "—");
}

// "Добавить игрока" adds a row with no kills: it changes no line, and
// shows neither a share nor a verdict.
TEST(PoolReadout, ARowWithoutAKillChangesNoLine) {
    std::vector<PoolPlayer> withRow = Three;
    // Appended last, so the first three rows keep their indexes and can be compared one to one.
    withRow.push_back({"Игрок 4", 0, 0});
    const PoolReadout readout = ReadOutPool(withRow, ",");
    const PoolReadout without = ReadOutPool(Three, ",");
    EXPECT_EQ(readout.allSentence, without.allSentence);
    EXPECT_EQ(readout.oneChanceSentence, without.oneChanceSentence);
    EXPECT_EQ(readout.differentSentence, without.differentSentence);
    for (std::size_t row = 0; row < Three.size(); ++row) {
        EXPECT_EQ(readout.rows[row], without.rows[row]);
    }
    EXPECT_EQ(readout.rows[3], (std::vector<std::string>{"Игрок 4", "0", "0", "—", "—", "—"}));
    const std::vector<std::string> lines = PoolCompanionLines(withRow, ",");
    const std::vector<std::string> linesWithout = PoolCompanionLines(Three, ",");
    // The window keeps its columns and fills the interval with a dash; the companion line drops
    // the interval part altogether.
    EXPECT_EQ(lines[3], "игрок Игрок 4: мобов 0 | собрано 0 | больше собрали бы — | удача —");
    EXPECT_EQ(lines[4], linesWithout[3]);
    EXPECT_EQ(lines[5], linesWithout[4]);
}

// Each verdict in words: against the others; none for want of drops, or
// with nobody to compare with.
TEST(PoolReadout, SaysEachVerdictInWords) {
    const PoolReadout few = ReadOutPool({{"a", 20, 1}, {"b", 30, 0}}, ",");
    EXPECT_EQ(few.rows[0][5], "мало дропов, чтобы судить");
    // At the first player's 1 in 20, the chance of at least one drop in 30 kills is 1 - 0,95^30 =
    // 0,785.
    EXPECT_EQ(few.rows[1][4], "78,5%");
    // The second row has no kills, so the first has no others to take a chance from, even though
    // the pool holds two rows.
    const PoolReadout alone = ReadOutPool({{"a", 1000, 50}, {"b", 0, 0}}, ",");
    EXPECT_EQ(alone.rows[0][4], "—");
    EXPECT_EQ(alone.rows[0][5], "не с кем сравнить");
    EXPECT_EQ(alone.oneChanceSentence, "");
    EXPECT_EQ(PoolTableColumns()[4], "Больше собрали бы при шансе остальных игроков");
}

TEST(PoolRules, RefuseWhatAPoolCannotHoldAndLeaveItAsItWas) {
    Pool pool;
    // Spaces around a name are trimmed before it is stored, so they cannot make a second "anna".
    EXPECT_EQ(pool.Add({"  anna ", 9000, 30}), "");
    EXPECT_EQ(pool.Players()[0].name, "anna");
    // Plain characters in the table: GCC's -O3 warns falsely of strings in
    // an initializer list's temporaries.
    const std::string longest(41, 'x');
    struct Case {
        const char* name;
        std::int64_t killed;
        std::int64_t collected;
        const char* refusal;
    };
    // Each entry breaks one rule against a pool holding just anna. Names are compared without
    // regard to case, and the last entry overflows the sum, not the field: the largest 64-bit
    // count fits by itself but not with anna's 9000 added.
    const Case cases[] = {
        {"ANNA", 1, 0, "Игрок «anna» уже есть."},
        {"", 1, 0, "Имя игрока: от 1 до 40 знаков."},
        {longest.c_str(), 1, 0, "Имя игрока: от 1 до 40 знаков."},
        {"a\tb", 1, 0, "Имя игрока: только буквы, цифры, пробелы и знаки препинания."},
        {"boris", 10, 11, "Собрано: не больше, чем убито мобов."},
        {"boris", -1, 0, "Убито и собрано: целые числа от 0."},
        {"boris", 9223372036854775807, 0, "Мобов у всех вместе больше, чем можно сосчитать."},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(pool.Add({each.name, each.killed, each.collected}), each.refusal) << each.name;
    }
    EXPECT_EQ(pool.size(), 1U);
    EXPECT_EQ(pool.Mend(0, {"Анна", 9001, 31}), "");
    EXPECT_EQ(pool.Players()[0], (PoolPlayer{"Анна", 9001, 31}));
    EXPECT_EQ(pool.Mend(5, {"x", 1, 0}), "Такого игрока нет.");
    EXPECT_EQ(pool.FreeName(), "Игрок 1");
    // The lower-case name still occupies "Игрок 1", so case is ignored for Cyrillic too and the
    // free name moves on to 2.
    ASSERT_EQ(pool.Add({"игрок 1", 1, 0}), "");
    EXPECT_EQ(pool.FreeName(), "Игрок 2");
    pool.Remove(1);
    // One player is left after the removal, and these 49 fill the pool to its limit of 50.
    for (int player = 1; player < 50; ++player) {
        std::string name = "p";
        name += std::to_string(player);
        ASSERT_EQ(pool.Add({name, 10, 1}), "");
    }
    EXPECT_EQ(pool.Add({"lastone", 10, 1}), "Игроков уже 50: нового не добавить.");
    pool.Remove(0);
    EXPECT_EQ(pool.size(), 49U);
    // Removal keeps the order of the rest, so the next player moves up to index 0.
    EXPECT_EQ(pool.Players()[0].name, "p1");
}

TEST(PoolRules, TypedCellsAreReadAsTheCountsAre) {
    Pool pool;
    ASSERT_EQ(pool.Add({"anna", 9000, 30}), "");
    // A row may keep its own name when mended; the duplicate rule does not count the row against
    // itself.
    EXPECT_EQ(pool.MendTyped(0, "anna", " 9500 ", "31"), "");
    EXPECT_EQ(pool.Players()[0], (PoolPlayer{"anna", 9500, 31}));
    for (const auto& [killed, collected] : std::vector<std::pair<std::string, std::string>>{
             {"", "1"}, {"9 000", "1"}, {"1e4", "1"}, {"9000", "3,5"}, {"-5", "0"}}) {
        EXPECT_EQ(pool.MendTyped(0, "anna", killed, collected),
                  "Убито и собрано: целые числа от 0.")
            << killed << " " << collected;
    }
    EXPECT_EQ(pool.MendTyped(0, "anna", "10", "11"), "Собрано: не больше, чем убито мобов.");
    // None of the refused edits changed even one of the two counts.
    EXPECT_EQ(pool.Players()[0], (PoolPlayer{"anna", 9500, 31}));
}

TEST(PoolRules, ThePooledChanceAsTheChanceFieldTakesIt) {
    const std::vector<PoolPlayer> three{
        {"anna", 9000, 30}, {"boris", 10000, 48}, {"vera", 8000, 40}};
    // The raw totals, not reduced to 59/13500, so the field shows the pool's own counts.
    EXPECT_EQ(PooledChanceFraction(three), "118/27000");
    EXPECT_EQ(PooledChanceFraction({{"new", 0, 0}}), std::nullopt);
    EXPECT_EQ(PooledChanceFraction({}), std::nullopt);
}

TEST(PoolRules, AFarmIsAPlayerByItsCountsAsTheLuckFieldsReadThem) {
    EXPECT_EQ(PoolPlayerOfFarm("Шахта", "9000", "30"), (PoolPlayer{"Шахта", 9000, 30}));
    // No materials typed yet: none collected.
    EXPECT_EQ(PoolPlayerOfFarm("Шахта", "9000", ""), (PoolPlayer{"Шахта", 9000, 0}));
    for (const auto& [killed, collected] : std::vector<std::pair<std::string, std::string>>{
             {"", "5"}, {"", ""}, {"много", "1"}, {"10", "11"}, {"-1", "0"}}) {
        EXPECT_EQ(PoolPlayerOfFarm("Шахта", killed, collected), std::nullopt)
            << killed << " " << collected;
    }
}

TEST(PoolRules, APlayerFromADiaryIsNamedByItsFile) {
    // One final ".csv" is cut in either case, and other dots stay. A file called just ".csv" keeps
    // its name, since cutting would leave an empty one, which a pool refuses.
    for (const auto& [file, name] :
         std::vector<std::pair<std::string, std::string>>{{"anna.csv", "anna"},
                                                          {"anna.CSV", "anna"},
                                                          {"дневник Бориса.csv", "дневник Бориса"},
                                                          {"my.diary.csv", "my.diary"},
                                                          {"anna.txt", "anna.txt"},
                                                          {".csv", ".csv"},
                                                          {"anna", "anna"}}) {
        EXPECT_EQ(PoolNameOfDiaryFile(file), name) << file;
    }
    EXPECT_EQ(PoolFileSaid("anna.csv", "Игрок «anna» уже есть."),
              "anna.csv: Игрок «anna» уже есть.");
}

TEST(PoolText, KeepsAndCarriesThePoolAsItWas) {
    Pool pool;
    for (const PoolPlayer& player : Three) {
        ASSERT_EQ(pool.Add(player), "");
    }
    // Semicolon, comma and quotes pass through unescaped because the fields are separated by tabs,
    // and a name with a tab is refused by Add.
    ASSERT_EQ(pool.Add({"Вася; «клан», 2", 5, 0}), "");
    const std::string text = PoolText(pool);
    EXPECT_EQ(text, "anna\t9000\t30\nboris\t10000\t48\nvera\t8000\t40\nВася; «клан», 2\t5\t0\n");
    const auto read = ReadPoolText(text);
    ASSERT_TRUE(std::holds_alternative<Pool>(read));
    EXPECT_EQ(std::get<Pool>(read).Players(), pool.Players());
    // Empty text is a valid pool without players, not an error.
    const auto empty = ReadPoolText("");
    ASSERT_TRUE(std::holds_alternative<Pool>(empty));
    EXPECT_TRUE(std::get<Pool>(empty).Players().empty());
}

TEST(PoolText, SaysWhichLineCannotBeRead) {
    struct Case {
        const char* text;
        const char* said;
    };
    // Lines are numbered from 1, and a duplicate is reported at its second appearance. A count
    // that is not a number gets the message about the line's shape, while -1 is read as a number
    // and refused by the pool's own rule. The entry without a final newline shows that the last
    // line is still read.
    const Case cases[] = {
        {"anna\t9000\t30\nanna\t1\t0\n", "строка 2: Игрок «anna» уже есть."},
        {"anna\t9000\n", "строка 1: нужны имя, убито и собрано."},
        {"anna\t9000\t-1\n", "строка 1: Убито и собрано: целые числа от 0."},
        {"anna\tx\t1\n", "строка 1: нужны имя, убито и собрано."},
        {"anna\t5\t6", "строка 1: Собрано: не больше, чем убито мобов."},
        {"\t5\t1\n", "строка 1: Имя игрока: от 1 до 40 знаков."},
    };
    for (const Case& each : cases) {
        const auto read = ReadPoolText(each.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << each.text;
        EXPECT_EQ(std::get<std::string>(read), each.said);
    }
}

} // namespace
} // namespace tallowick::luck
