// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck/luck_table.h"
#include "luck_view/field_outlook.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_input.h"
#include "luck_view/luck_text.h"
#include "luck_view/report_row.h"
#include "report/report.h"
#include "support/line_collector.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace tallowick::luck {
namespace {

using boost::multiprecision::cpp_bin_float_50;

// P(at least `materials` drops in `mobs` kills), summed term by term in 50
// digits: 1 - sum over j < materials of C(mobs, j) p^j (1 - p)^(mobs - j).
cpp_bin_float_50 ProbabilityBySum(const DropChance& chance, std::int64_t materials,
                                  std::int64_t mobs) {
    // Both parts go through their decimal text and are divided in 50 digits, so the chance is not
    // first rounded to a double.
    const cpp_bin_float_50 p =
        cpp_bin_float_50(chance.numerator.str()) / cpp_bin_float_50(chance.denominator.str());
    // Comes before the test for a certain drop: six kills cannot give seven materials even when
    // each kill drops one.
    if (mobs < materials) {
        return 0;
    }
    // With a certain drop 1 - p is 0, and the step between terms below would divide by it.
    if (p == 1) {
        return 1;
    }
    // For a chance of 1/3 and 300000 mobs this is about 10^-52827, far below the smallest double.
    // There it would become 0, and every later term, being a multiple of it, would be 0 too.
    cpp_bin_float_50 term = pow(1 - p, cpp_bin_float_50(mobs)); // j = 0
    cpp_bin_float_50 fewer = 0;
    for (std::int64_t j = 0; j < materials; ++j) {
        fewer += term;
        // Turns term j into term j + 1: the binomial coefficient grows by (mobs - j) / (j + 1) and
        // one miss is traded for one drop. With p = 1/2, 2 materials and 2 mobs the terms are 1/4
        // and 1/2, fewer is 3/4, and the result is 1/4.
        term *= cpp_bin_float_50(mobs - j) / cpp_bin_float_50(j + 1) * p / (1 - p);
    }
    return 1 - fewer;
}

struct WorkedCase {
    const char* chance;
    std::int64_t materials;
    std::int64_t mean;                 // worked out by hand
    // The places follow LuckPercents: 50, 90 and 99. A row marked 0 is still checked against the
    // sums, just not against a fixed number.
    std::array<std::int64_t, 3> lucky; // 0: not worked out by hand
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in
// messages, in place of a dump of its bytes.
void PrintTo(const WorkedCase& worked, std::ostream* out) {
    *out << worked.chance << " x" << worked.materials;
}

// Empty, since it only carries the parameter for TEST_P. The plain tests of the same name below do
// not clash with it, because the instantiated suite runs as Worked/LuckTableRows.
class LuckTableRows : public testing::TestWithParam<WorkedCase> {};

// Every row is checked against its definition with the test's own sums: the
// probability reaches the luck at the row's mobs and not one mob earlier.
TEST_P(LuckTableRows, AreRightToTheMob) {
    const WorkedCase& worked = GetParam();
    // The rate of 41 and the income of 5 are the same for all cases; this test looks at mobs
    // alone.
    const LuckInputs inputs{ParseDropChance(worked.chance), worked.materials, 41, 5};
    const luck::LuckTable table = MakeLuckTable(inputs);
    // The mean is materials / p rounded to the nearest whole mob: 41.007 gives 41 and 10869.57
    // gives 10870.
    EXPECT_EQ(table.mean.mobs, worked.mean);
    for (std::size_t index = 0; index < LuckPercents.size(); ++index) {
        const std::int64_t mobs = table.lucky[index].mobs;
        // Divided in 50 digits, because 0.9 has no exact double and the check below is about a
        // single mob near the boundary.
        const cpp_bin_float_50 wanted = cpp_bin_float_50(LuckPercents[index]) / 100;
        SCOPED_TRACE(LuckPercents[index]);
        if (worked.lucky[index] != 0) {
            EXPECT_EQ(mobs, worked.lucky[index]);
        }
        // The probability grows with the number of mobs, so this line and the next together pin
        // the smallest count that is enough. For 1/250 and one material, 173 mobs give about
        // 0.5001 and 172 about 0.4981.
        EXPECT_GE(ProbabilityBySum(inputs.chance, worked.materials, mobs), wanted);
        EXPECT_LT(ProbabilityBySum(inputs.chance, worked.materials, mobs - 1), wanted);
    }
}

// The cases mix both decimal separators, odds not in lowest terms, certain drops, and very small
// and very large counts. For 2/4 and one material the rows can be followed by hand: 3 mobs give
// 0.875 and 4 give 0.9375, so 90 % needs 4; 6 give 0.984 and 7 give 0.992, so 99 % needs 7.
INSTANTIATE_TEST_SUITE_P(Worked, LuckTableRows,
                         testing::Values(
                             // One material: k = ceil(ln(1 - q) / ln(1 - p)); 250 / 1 = 250.
                             WorkedCase{"1/250", 1, 250, {173, 575, 1149}},
                             // 7 / 0.1707 = 41.007; 50 / 0.0046 = 10869.57.
                             WorkedCase{"17,07", 7, 41, {39, 60, 81}},
                             WorkedCase{"0.46", 50, 10870, {10797, 12876, 14753}},
                             // Every kill drops one.
                             WorkedCase{"100", 7, 7, {7, 7, 7}},
                             WorkedCase{"1/1", 100000, 100000, {100000, 100000, 100000}},
                             // Half a chance: the median of 2 m trials is m; 3 / 0.5 = 6.
                             WorkedCase{"50", 3, 6, {0, 0, 0}}, WorkedCase{"2/4", 1, 2, {1, 4, 7}},
                             // Tiny chances: ln(0.5) / ln(1 - 10^-6) = 693146.83 and so on.
                             WorkedCase{"0,0001", 1, 1000000, {693147, 2302584, 4605168}},
                             WorkedCase{"1/1000000000", 20, 20000000000, {0, 0, 0}},
                             // Where Boost's double ibeta strays most (a few 1e-12).
                             WorkedCase{"0,000002", 35, 1750000000, {0, 0, 0}},
                             WorkedCase{"0,000001995", 20, 1002506266, {0, 0, 0}},
                             WorkedCase{"0,00000467735", 35, 748286957, {0, 0, 0}},
                             // Many materials: 3 * 100000 mobs on average.
                             WorkedCase{"1/3", 100000, 300000, {0, 0, 0}},
                             WorkedCase{"99,9999", 100000, 100000, {0, 0, 0}}));

TEST(LuckTableRows, MinutesAndCostAreRoundedHalfUpFromTheWholeMobs) {
    // 0,46 % of 50 materials at 41 a minute and 5 kk a minute.
    const luck::LuckTable table = MakeLuckTable({ParseDropChance("0,46"), 50, 41, 5});
    // 10870 / 41 is 265.12 minutes, shown as 265,1, and five times that is 1325.6, shown as 1326.
    // The last argument is the decimal separator of the texts.
    const std::vector<std::string> lines = LuckLines(table, ",");
    const std::vector<std::string> expected{
        "в среднем | мобы 10870 | время 265,1 | стоимость времени 1326кк",
        "удача 50% | мобы 10797 | время 263,3 | стоимость времени 1317кк",
        "удача 90% | мобы 12876 | время 314,0 | стоимость времени 1570кк",
        "удача 99% | мобы 14753 | время 359,8 | стоимость времени 1799кк",
    };
    EXPECT_EQ(lines, expected);
    // 1 mob at 2 a minute is 0.5 minutes and 2.5 kk: both round up.
    const luck::LuckTable half = MakeLuckTable({ParseDropChance("100"), 1, 2, 5});
    EXPECT_EQ(LuckRowLine("x", half.mean, "."), "x | мобы 1 | время 0.5 | стоимость времени 3кк");
}

TEST(LuckTableRows, HugeMobsCostsAndIncomesDoNotWrap) {
    // 10^18 mobs at 1 a minute, with the largest income.
    const LuckInputs inputs{ParseDropChance("1/1000000000000000000"), 1, 1,
                            std::numeric_limits<std::int64_t>::max()};
    const luck::LuckTable table = MakeLuckTable(inputs);
    EXPECT_EQ(table.mean.mobs, 1000000000000000000);
    EXPECT_EQ(TenthsText(table.mean.minuteTenths, ","), "1000000000000000000,0");
    EXPECT_EQ(table.mean.costKk.str(), "9223372036854775807000000000000000000");
}

TEST(LuckTableRows, ChanceTooSmallForSixtyFourBitMobsIsRefused) {
    // The second chance is picked close to the edge. Its mean, 4 * 10^18, fits, and so does the 90
    // % row at about 9.21 * 10^18, so the 99 % row alone makes the table impossible. One row that
    // does not fit refuses the whole table.
    for (const char* chance : {"1/100000000000000000000",  // the mean is 10^20
                               "1/4000000000000000000"}) { // 99 % needs 1.8 * 10^19
        const LuckInputs inputs{ParseDropChance(chance), 1, 41, 5};
        EXPECT_THROW(MakeLuckTable(inputs), ChanceTooSmall) << chance;
        // The view names the field that holds it.
        try {
            // The table's own exception knows nothing of fields. Here the same inputs have to come
            // out as an input error tied to the chance.
            OutlookOfFields(inputs, std::nullopt);
            ADD_FAILURE() << chance;
        } catch (const LuckInputError& error) {
            EXPECT_EQ(error.field(), LuckField::Chance) << chance;
            EXPECT_EQ(error.problem(), LuckProblem::TooSmall) << chance;
        }
    }
}

// The one reading of a whole number, a luck field's, a diary field's and a
// diary file's cell alike.
struct WholeCase {
    const char* text;
    WholeProblem problem;
    // Left at 0 for the refused texts, so the test also requires that a refused reading carries 0
    // and not a half-read number.
    std::int64_t value = 0;
};

class WholeNumbers : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumbers, AreReadOneWay) {
    // 1 and 1440 are the smallest and largest values allowed. 1440 must pass, while 0 and 1441
    // must not.
    const WholeReading read = ReadWhole(GetParam().text, 1, 1440);
    EXPECT_EQ(read.problem, GetParam().problem) << GetParam().text;
    EXPECT_EQ(read.value, GetParam().value) << GetParam().text;
}

// Spaces and tabs are dropped at the ends but not inside, and one plus sign may stand directly
// before the digits. A minus sign makes the text no number at all, not one out of range. A run of
// digits too long for 64 bits is still a number, so it is reported as out of range.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumbers,
    testing::Values(
        WholeCase{"120", WholeProblem::None, 120}, WholeCase{"+5", WholeProblem::None, 5},
        WholeCase{" 120", WholeProblem::None, 120}, WholeCase{"\t0120 ", WholeProblem::None, 120},
        WholeCase{" +1440\t", WholeProblem::None, 1440}, WholeCase{"", WholeProblem::NotANumber},
        WholeCase{"  ", WholeProblem::NotANumber}, WholeCase{"+", WholeProblem::NotANumber},
        WholeCase{"-5", WholeProblem::NotANumber}, WholeCase{"1 440", WholeProblem::NotANumber},
        WholeCase{"+ 5", WholeProblem::NotANumber}, WholeCase{"12,0", WholeProblem::NotANumber},
        WholeCase{"0", WholeProblem::OutOfRange}, WholeCase{"1441", WholeProblem::OutOfRange},
        WholeCase{"99999999999999999999999", WholeProblem::OutOfRange}));

TEST(WholeNumbers, TheLuckFieldsTakeSpacesAroundAsTheDiaryDoes) {
    EXPECT_EQ(ParseKillRate(" 41 "), 41);
    EXPECT_EQ(ParseKilled("+9000"), 9000);
    // The field's upper limit must equal the diary's own constant, or an evening accepted in one
    // place could be refused in the other.
    EXPECT_EQ(InfoOf(LuckField::Evening).largest, MostMinutesAnEvening);
}

TEST(DropChance, ReadsPercentsAndOdds) {
    // Expected values are texts because the last denominator has far more digits than a 64-bit
    // integer can hold.
    const struct {
        const char* text;
        const char* numerator;
        const char* denominator;
    } cases[] = {
        {"0,46", "23", "5000"},
        {"0.46", "23", "5000"},
        {"100", "1", "1"},
        {"100,000", "1", "1"},
        {".5", "1", "200"},
        {"5,", "1", "20"},
        {"007", "7", "100"},
        {"1/250", "1", "250"},
        {"2/500", "1", "250"},
        {"250/250", "1", "1"},
        {"0001/04", "1", "4"},
        {"0,000000000000000000000000000001", "1", "100000000000000000000000000000000"},
    };
    // Chances are kept as exact fractions in lowest terms. 0,46 % is 46 / 10000, which reduces to
    // 23 / 5000, and .5 % is 5 / 1000, which is 1 / 200. Odds are reduced too, so 2/500 and 1/250
    // are the same chance.
    for (const auto& [text, numerator, denominator] : cases) {
        const DropChance chance = ParseDropChance(text);
        EXPECT_EQ(chance.numerator.str(), numerator) << text;
        EXPECT_EQ(chance.denominator.str(), denominator) << text;
    }
}

struct BadInput {
    LuckField field;
    const char* text;
    LuckProblem problem;
};

// Shows the field as its number and the text in quotes, so that an empty text or a leading space
// can be seen in a failure.
void PrintTo(const BadInput& bad, std::ostream* out) {
    *out << static_cast<int>(bad.field) << " '" << bad.text << "'";
}

class LuckInputText : public testing::TestWithParam<BadInput> {};

TEST_P(LuckInputText, IsRefusedNamingFieldAndText) {
    const BadInput& bad = GetParam();
    try {
        // Sends the text to the reader of its own field. The result is not used, since these texts
        // are expected to throw.
        switch (bad.field) {
        case LuckField::Chance:
            ParseDropChance(bad.text);
            break;
        case LuckField::Materials:
            ParseMaterials(bad.text);
            break;
        case LuckField::Rate:
            ParseKillRate(bad.text);
            break;
        case LuckField::Income:
            ParseIncome(bad.text);
            break;
        case LuckField::Killed:
            ParseKilled(bad.text);
            break;
        case LuckField::Collected:
            ParseCollected(bad.text);
            break;
        case LuckField::Price:
            ParsePrice(bad.text);
            break;
        case LuckField::Evening:
            ParseEveningMinutes(bad.text);
            break;
        case LuckField::Level: // chosen from a list, never typed
            break;
        }
        // Reached when the reader did not throw. A Level case would end here too, since its branch
        // calls no reader.
        ADD_FAILURE() << "accepted";
    } catch (const LuckInputError& error) {
        EXPECT_EQ(error.field(), bad.field);
        EXPECT_EQ(error.problem(), bad.problem);
        // The error has to give the text back exactly as it was passed in, leading space included.
        EXPECT_EQ(error.text(), bad.text);
    }
}

constexpr auto Chance = LuckField::Chance;
constexpr auto NotANumber = LuckProblem::NotANumber;
constexpr auto OutOfRange = LuckProblem::OutOfRange;

// Many cases sit just past a limit: 100001 materials, 2147483648 (2^31) for the rate,
// 9223372036854775808 (2^63) for income and killed. 18446744073709551616 is 2^64, which would wrap
// to 0 in 64 bits. Chance and price refuse a leading space, unlike the whole-number fields. Odds
// take whole numbers on both sides, so 1,5/2 is no number.
INSTANTIATE_TEST_SUITE_P(
    Bad, LuckInputText,
    testing::Values(
        BadInput{Chance, "0", OutOfRange}, BadInput{Chance, "0,000", OutOfRange},
        BadInput{Chance, "-1", NotANumber}, BadInput{Chance, "100,01", OutOfRange},
        BadInput{Chance, "101", OutOfRange}, BadInput{Chance, "1/0", OutOfRange},
        BadInput{Chance, "0/5", OutOfRange}, BadInput{Chance, "5/2", OutOfRange},
        BadInput{Chance, "1e-3", NotANumber}, BadInput{Chance, "nan", NotANumber},
        BadInput{Chance, "inf", NotANumber}, BadInput{Chance, "", NotANumber},
        BadInput{Chance, ",", NotANumber}, BadInput{Chance, "1,2.3", NotANumber},
        BadInput{Chance, " 1", NotANumber}, BadInput{Chance, "1/2/3", NotANumber},
        BadInput{Chance, "1/-2", NotANumber}, BadInput{Chance, "1,5/2", NotANumber},
        BadInput{Chance, "0,00000000000000000000000000000001", LuckProblem::TooSmall},
        // Forty decimals at most, trailing zeros too: a link can carry thousands.
        BadInput{Chance, "0,46000000000000000000000000000000000000001", OutOfRange},
        BadInput{Chance, "0,46000000000000000000000000000000000000000", OutOfRange},
        BadInput{LuckField::Price, "15,00000000000000000000000000000000000000001", OutOfRange},
        BadInput{LuckField::Materials, "0", OutOfRange},
        BadInput{LuckField::Materials, "100001", OutOfRange},
        BadInput{LuckField::Materials, "-1", NotANumber},
        BadInput{LuckField::Materials, "7.5", NotANumber},
        BadInput{LuckField::Materials, "", NotANumber}, BadInput{LuckField::Rate, "0", OutOfRange},
        BadInput{LuckField::Rate, "-41", NotANumber},
        BadInput{LuckField::Rate, "2147483648", OutOfRange},
        BadInput{LuckField::Rate, "99999999999999999999999", OutOfRange},
        BadInput{LuckField::Income, "0", OutOfRange},
        BadInput{LuckField::Income, "9223372036854775808", OutOfRange},
        BadInput{LuckField::Killed, "-1", NotANumber}, BadInput{LuckField::Killed, "", NotANumber},
        BadInput{LuckField::Killed, "1e3", NotANumber},
        BadInput{LuckField::Killed, "9223372036854775808", OutOfRange},
        BadInput{LuckField::Collected, "-0", NotANumber},
        BadInput{LuckField::Collected, "3,0", NotANumber},
        BadInput{LuckField::Collected, "18446744073709551616", OutOfRange},
        BadInput{LuckField::Price, "0", OutOfRange},
        BadInput{LuckField::Price, "0,000", OutOfRange},
        BadInput{LuckField::Price, "1000000000000,01", OutOfRange},
        BadInput{LuckField::Price, "1000000000001", OutOfRange},
        BadInput{LuckField::Price, "-1", NotANumber}, BadInput{LuckField::Price, "1/2", NotANumber},
        BadInput{LuckField::Price, "1e3", NotANumber},
        BadInput{LuckField::Price, "1,2.3", NotANumber},
        BadInput{LuckField::Price, " 15", NotANumber}, BadInput{LuckField::Price, "", NotANumber},
        BadInput{LuckField::Evening, "0", OutOfRange},
        BadInput{LuckField::Evening, "1441", OutOfRange},
        BadInput{LuckField::Evening, "60,5", NotANumber},
        BadInput{LuckField::Evening, "-5", NotANumber}));

TEST(LuckInputText, HugeTextsAreAnsweredAtOnce) {
    // A million zeros before the one nonzero digit. The text has to be refused without first
    // building a power of ten of that size.
    const std::string tiny = "0," + std::string(1000000, '0') + "1";
    EXPECT_THROW(ParseDropChance(tiny), LuckInputError);
    for (const LuckField field : {LuckField::Chance, LuckField::Price}) {
        // The value is a little under 0.58 and fits both fields, so the number of decimals alone
        // is what gets it refused.
        const std::string manyDecimals = "0,5" + std::string(100000, '7');
        try {
            // The two readers are called for their exceptions only. Casting both to void gives the
            // branches of the conditional one common type.
            field == LuckField::Chance ? (void)ParseDropChance(manyDecimals)
                                       : (void)ParsePrice(manyDecimals);
            ADD_FAILURE() << "accepted";
        } catch (const LuckInputError& error) {
            EXPECT_EQ(error.field(), field);
            EXPECT_EQ(error.problem(), LuckProblem::OutOfRange);
        }
    }
    // 39 zeros and a 1 make exactly the most decimals allowed, so the limit is checked from the
    // accepted side as well.
    EXPECT_NO_THROW(ParsePrice("0," + std::string(39, '0') + "1")); // forty decimals
    // Long odds are not held to the limit on decimals. They are read in full, and it is the table
    // that refuses them, hence the different exception below.
    const std::string longOdds = "1/1" + std::string(5000, '0');
    EXPECT_THROW(MakeLuckTable({ParseDropChance(longOdds), 1, 41, 5}), ChanceTooSmall);
}

// A level missing from the table gives nothing rather than its nearest neighbour: 111 is not
// answered with the 7 materials of 110.
TEST(LuckInputText, LevelsComeFromTheReportsTable) {
    EXPECT_EQ(MaterialsOfLevel(110), 7);
    EXPECT_EQ(MaterialsOfLevel(995), 50);
    EXPECT_EQ(MaterialsOfLevel(1000), 110);
    EXPECT_EQ(MaterialsOfLevel(111), std::nullopt);
    EXPECT_EQ(MaterialsOfLevel(0), std::nullopt);
}

TEST(LuckText, RestatesTheInputs) {
    const LuckInputs inputs{ParseDropChance("0.46"), 50, 41, 5};
    // A percentage is shown with the digits as typed, but with the separator asked for and a
    // percent sign added. Odds are repeated as they are, without the sign, and the part about the
    // level is left out when none is given.
    EXPECT_EQ(LuckInputsLine("0.46", inputs, 995, ","),
              "шанс 0,46% | материалов 50 (уровень 995) | мобов в минуту 41 | доход 5кк в минуту");
    EXPECT_EQ(LuckInputsLine("1/250", inputs, std::nullopt, "."),
              "шанс 1/250 | материалов 50 | мобов в минуту 41 | доход 5кк в минуту");
}

TEST(ReportRow, EveryRowOfAReportReadsBackUnderItsHeading) {
    // The negative rate matters because the report then prints negative mobs, and the reader has
    // to accept the sign.
    for (const std::int32_t rate : {41, -41, 1}) {
        test::LineCollector report;
        GenerateReport(rate, report, ",");
        std::size_t rows = 0;
        for (std::size_t level = 0; level < LevelTable.size(); ++level) {
            // Two lines come before the first heading, and a level takes up one heading and one
            // row per cost milestone. The first heading is therefore at index 2, and the next one
            // follows right after the first level's rows.
            const std::size_t headingAt = 2 + level * (1 + CostMilestones.size());
            const std::string& heading = report.lines.at(headingAt);
            EXPECT_TRUE(IsLevelHeading(heading));
            for (std::size_t cost = 0; cost < CostMilestones.size(); ++cost) {
                // at() throws if the report is shorter than this layout expects, so a missing row
                // fails the test instead of reading past the end.
                const auto row = ReadReportRow(heading, report.lines.at(headingAt + 1 + cost));
                ASSERT_TRUE(row.has_value()) << report.lines.at(headingAt + 1 + cost);
                EXPECT_EQ(row->level, LevelNumber(level));
                EXPECT_EQ(row->materials, LevelTable[level].materials);
                // The report counts 5 kk a minute, so a cost of 5 is 1 minute; the mobs then
                // follow as minutes times the rate.
                EXPECT_EQ(row->minutes, CostMilestones[cost] / 5);
                EXPECT_EQ(row->mobs, row->minutes * rate);
                ++rows;
            }
        }
        // Guards the loops themselves: if a table were empty or cut short, the checks inside would
        // be skipped and the test would otherwise still pass.
        EXPECT_EQ(rows, 550U);
    }
}

TEST(ReportRow, OtherTextIsNotARow) {
    const std::string heading = "== Уровень 110, 7 материалов:";
    const std::string row = "шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк";
    // The good pair must read first. The cases below then change one side at a time, so a refusal
    // can be put down to that side.
    EXPECT_TRUE(ReadReportRow(heading, row).has_value());
    // The zero-minute row is well formed yet refused, so the reader checks the values and not just
    // the shape.
    for (const char* text : {"", " ", "шанс 17,07% | мобы 41 | время 0 | стоимость времени 0кк",
                             "шанс 17,07% | мобы x | время 1 | стоимость времени 5кк",
                             "шанс 17,07% | мобы 41 | время 1", "my notes"}) {
        EXPECT_FALSE(ReadReportRow(heading, text).has_value()) << text;
    }
    // The first heading lacks only its closing colon and the second has a letter for its level.
    // Both functions must agree on them, or a line could pass as a heading whose rows cannot be
    // read.
    for (const char* notHeading :
         {"== Уровень 110, 7 материалов", "== Уровень x, 7 материалов:", "В основе взято"}) {
        EXPECT_FALSE(ReadReportRow(notHeading, row).has_value()) << notHeading;
        EXPECT_FALSE(IsLevelHeading(notHeading)) << notHeading;
    }
}

} // namespace
} // namespace tallowick::luck
