// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report/report.h"
#include "support/line_collector.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace tallowick {
namespace {

using test::LineCollector;

// Checks the text of the whole report line by line. GenerateReport pushes its lines into a
// collector, and the tests look at the collected list: two opening lines, then for each level a
// heading followed by one row per cost. LevelIndex and CostIndex turn a level and a cost into
// places in the program's own tables, and RowOf combines them into a line number. Rate zero is the
// one case that ends in an error, after part of the report has already been handed over.
std::vector<std::string> Report(std::int32_t rate, std::string_view separator) {
    LineCollector collector;
    GenerateReport(rate, collector, separator);
    return collector.lines;
}

std::size_t LevelIndex(int level) {
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        // The comma and space after the number make the match exact; without them a search for
        // level 100 would also fit the start of a heading for 1000.
        if (LevelTable[index].headingPrefix == "== Уровень " + std::to_string(level) + ", ") {
            return index;
        }
    }
    throw std::invalid_argument("no such level");
}

// The costs follow no formula, so the place has to be searched for. An unknown cost throws, which
// fails the test instead of comparing some other row.
std::size_t CostIndex(int cost) {
    for (std::size_t index = 0; index < CostMilestones.size(); ++index) {
        if (CostMilestones[index] == cost) {
            return index;
        }
    }
    throw std::invalid_argument("no such cost");
}

std::string RowOf(const std::vector<std::string>& report, int level, int cost) {
    return report.at(2 + LevelIndex(level) * (1 + CostMilestones.size()) + 1 + CostIndex(cost));
}

std::string WithSeparator(std::string row, std::string_view separator) {
    // Every expected row below is written with a decimal comma.
    const std::string::size_type comma = row.find(',');
    // Only the first comma is replaced, and in a row that is the decimal one. The separator may
    // have any length, and a row without a comma comes back unchanged.
    return comma == std::string::npos ? row : row.replace(comma, 1, separator);
}

struct RowCase {
    std::int32_t rate;
    int level;
    int cost;
    std::string expected;
};

// Names a failing case by the three values that pick its row, in place of GoogleTest's default
// printing.
void PrintTo(const RowCase& row, std::ostream* out) {
    *out << "rate " << row.rate << ", level " << row.level << ", cost " << row.cost;
}

class ReportRow : public testing::TestWithParam<std::tuple<RowCase, std::string_view>> {};

TEST_P(ReportRow, ReadsAsWorkedOut) {
    const auto& [row, separator] = GetParam();
    // The full report is generated for each case and one row taken from it, so a row in the wrong
    // place fails as surely as a wrong number.
    EXPECT_EQ(RowOf(Report(row.rate, separator), row.level, row.cost),
              WithSeparator(row.expected, separator));
}

// Chances worked out by hand as 100 × materials ÷ mobs, then rounded.
const RowCase RowCases[] = {
    {41, 110, 5, "шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк"},
    {41, 110, 19000, "шанс 0,00% | мобы 155800 | время 3800 | стоимость времени 19000кк"},
    {41, 1000, 19000, "шанс 0,07% | мобы 155800 | время 3800 | стоимость времени 19000кк"},
    {41, 995, 1330, "шанс 0,46% | мобы 10906 | время 266 | стоимость времени 1330кк"},
    {41, 1000, 5, "шанс 268,29% | мобы 41 | время 1 | стоимость времени 5кк"},
    {1, 1000, 5, "шанс 11000,00% | мобы 1 | время 1 | стоимость времени 5кк"},
    // 4.375 exactly: half up.
    {8, 110, 100, "шанс 4,38% | мобы 160 | время 20 | стоимость времени 100кк"},
    // 0.175 lands just above the half only with a 64-bit significand.
    {2, 110, 10000, "шанс 0,18% | мобы 4000 | время 2000 | стоимость времени 10000кк"},
    // 0.125 exactly, on both sides of zero: away from zero.
    {280, 110, 100, "шанс 0,13% | мобы 5600 | время 20 | стоимость времени 100кк"},
    {-280, 110, 100, "шанс -0,13% | мобы -5600 | время 20 | стоимость времени 100кк"},
    {-41, 110, 5, "шанс -17,07% | мобы -41 | время 1 | стоимость времени 5кк"},
    // -0.0007 rounds to zero and loses its sign.
    {-1000000, 110, 5, "шанс 0,00% | мобы -1000000 | время 1 | стоимость времени 5кк"},
    // Mobs beyond the 32-bit range keep their true value.
    {565128, 110, 19000, "шанс 0,00% | мобы 2147486400 | время 3800 | стоимость времени 19000кк"},
    {INT32_MAX, 1000, 5, "шанс 0,00% | мобы 2147483647 | время 1 | стоимость времени 5кк"},
    {INT32_MIN, 1000, 19000,
     "шанс 0,00% | мобы -8160437862400 | время 3800 | стоимость времени 19000кк"},
    // 100 × 110 ÷ 1100 = 10 exactly; 100 × 7 ÷ 3 = 233.33…
    {1100, 1000, 5, "шанс 10,00% | мобы 1100 | время 1 | стоимость времени 5кк"},
    {3, 110, 5, "шанс 233,33% | мобы 3 | время 1 | стоимость времени 5кк"},
    {-3, 110, 10, "шанс -116,67% | мобы -6 | время 2 | стоимость времени 10кк"},
};

// Every row is tried with both separators, so 18 rows make 36 tests. A new row needs to be written
// only once, with a comma.
INSTANTIATE_TEST_SUITE_P(BothSeparators, ReportRow,
                         testing::Combine(testing::ValuesIn(RowCases),
                                          testing::Values(std::string_view(","),
                                                          std::string_view("."))));

TEST(Report, HasItsShape) {
    const std::vector<std::string> report = Report(41, ",");
    // 2 opening lines and 11 levels of 51 lines each: 2 + 561 = 563. The fixed indexes below rely
    // on this count.
    ASSERT_EQ(report.size(), 563U);
    EXPECT_EQ(report[0], "В основе взято выбивание 50кк(410мобов) за 10 мин (120 мобов на крупной "
                         "локации)");
    EXPECT_EQ(report[1], " ");
    const char* const headings[] = {
        "== Уровень 110, 7 материалов:",    "== Уровень 200, 10 материалов:",
        "== Уровень 300, 15 материалов:",   "== Уровень 400, 20 материалов:",
        "== Уровень 500, 25 материалов:",   "== Уровень 600, 30 материалов:",
        "== Уровень 700, 35 материалов:",   "== Уровень 800, 40 материалов:",
        "== Уровень 900, 45 материалов:",   "== Уровень 995, 50 материалов:",
        "== Уровень 1000, 110 материалов:",
    };
    for (std::size_t level = 0; level < 11; ++level) {
        const std::size_t headingIndex = 2 + level * 51;
        EXPECT_EQ(report[headingIndex], headings[level]);
        for (std::size_t row = 1; row <= 50; ++row) {
            const std::string& line = report[headingIndex + row];
            EXPECT_TRUE(line.starts_with("шанс ")) << line;
            EXPECT_TRUE(line.ends_with("кк")) << line;
            // Each collected entry has to be a single line without its line break.
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

TEST(Report, ListsTheCostsInTheirIrregularOrder) {
    const std::vector<std::string> report = Report(41, ",");
    // The list is written out here and not taken from CostMilestones, so a changed or reordered
    // cost in the program shows up as a failure.
    const int costs[] = {5,    10,   20,   30,   40,   50,   60,   70,    80,    90,
                         100,  110,  120,  130,  150,  200,  210,  220,   250,   260,
                         300,  310,  330,  370,  400,  500,  520,  600,   650,   700,
                         710,  780,  800,  900,  1000, 1100, 1200, 1330,  1540,  1600,
                         2000, 2500, 3000, 3500, 5000, 6000, 8000, 10000, 12000, 19000};
    for (std::size_t row = 0; row < 50; ++row) {
        // The first row of level 1000 is at 3 + 510 = 513.
        const std::string& line = report[3 + 10 * 51 + row]; // level 1000
        const std::string minutes = std::to_string(costs[row] / 5);
        // Minutes are cost / 5 and mobs are minutes times the rate: 1330 gives 266 minutes and 266
        // * 41 = 10906 mobs. The chance before the percent sign is not compared here.
        EXPECT_TRUE(line.ends_with("% | мобы " + std::to_string(costs[row] / 5 * 41) + " | время " +
                                   minutes + " | стоимость времени " + std::to_string(costs[row]) +
                                   "кк"))
            << line;
    }
}

TEST(Report, RateZeroStopsAfterTheFirstHeading) {
    LineCollector collector;
    try {
        GenerateReport(0, collector, ",");
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no error for rate 0";
    } catch (const DivisionByZeroError& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    // Lines are handed over as they are made, so those before the failing row stay with the
    // receiver. The first row already divides by zero mobs, which leaves the two opening lines and
    // one heading.
    ASSERT_EQ(collector.lines.size(), 3U);
    EXPECT_EQ(collector.lines[1], " ");
    EXPECT_EQ(collector.lines[2], "== Уровень 110, 7 материалов:");
}

TEST(Report, DivisionByZeroIsARuntimeError) {
    LineCollector collector;
    // EXPECT_THROW also accepts derived types, so this holds as long as DivisionByZeroError can be
    // caught as a std::runtime_error.
    EXPECT_THROW(GenerateReport(0, collector, "."), std::runtime_error);
}

TEST(Report, TwoCallsGiveIdenticalReports) {
    // The two extreme rates are included because their mob counts leave the 32-bit range in most
    // rows.
    for (const std::int32_t rate : {41, -7, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(Report(rate, ","), Report(rate, ",")) << rate;
    }
}

TEST(Report, NegativeRateGivesNegativeChancesAndMobsInEveryRow) {
    // At -3 a minute the smallest chance is 100 × 7 / (3800 × 3) = 0,06 %:
    // no row rounds to a zero without its sign.
    int rows = 0;
    for (const std::string& line : Report(-3, ",")) {
        // Passes over the two opening lines and the 11 headings, which carry no chance.
        if (!line.starts_with("шанс ")) {
            continue;
        }
        ++rows;
        EXPECT_TRUE(line.starts_with("шанс -")) << line;
        EXPECT_NE(line.find("% | мобы -"), std::string::npos) << line;
    }
    // 11 levels of 50 rows. Without this count the test would also pass if no line began like a
    // row.
    EXPECT_EQ(rows, 550);
}

TEST(Report, SeparatorMayBeLongerThanOneByte) {
    // This separator takes two bytes in UTF-8, and both have to appear where the comma would
    // stand.
    EXPECT_EQ(RowOf(Report(41, "٫"), 110, 5),
              "шанс 17٫07% | мобы 41 | время 1 | стоимость времени 5кк");
}

} // namespace
} // namespace tallowick
