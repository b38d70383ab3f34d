// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary/diary_csv.h"
#include "luck_view/luck_fields.h"
#include "report/report.h"
#include "support/line_collector.h"
#include "support/process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace tallowick {
namespace {

using test::ProcessResult;

// The companion under test: the one built beside these tests, or another
// build named by TALLOWICK_REPORT and started through TALLOWICK_REPORT_RUNNER
// (the Windows build under wine, say).
std::vector<std::string> CompanionCommand() {
    // An empty variable counts as unset, so exporting either name with no value still runs the
    // companion built beside the tests. When a runner is named it must be the first word, because
    // RunCompanion starts the front of this list as the program and hands it the rest as
    // arguments.
    const char* other = std::getenv("TALLOWICK_REPORT");
    const char* runner = std::getenv("TALLOWICK_REPORT_RUNNER");
    std::vector<std::string> command;
    if (runner != nullptr && *runner != '\0') {
        command.emplace_back(runner);
    }
    command.emplace_back(other != nullptr && *other != '\0' ? other : TALLOWICK_REPORT_EXE);
    return command;
}

// Runs the companion once with the given arguments and returns its exit code and both outputs. The
// environment entries are written NAME=value and are passed unchanged to RunProcess, on the second
// try as well as the first.
ProcessResult RunCompanion(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {}) {
    std::vector<std::string> command = CompanionCommand();
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The first word is copied before it is erased: a reference to it would no longer name the
    // program once the vector has shifted.
    const std::string program = command.front();
    command.erase(command.begin());
    ProcessResult result = test::RunProcess(program, command, environment);
    // Wine now and then fails to start a program and says nothing of it: exit
    // 1 with no output at all, which the companion itself never gives. Under
    // a runner, that alone is tried once more, and said.
    const bool wineSymptom =
        result.exitCode == 1 && result.standardOutput.empty() && result.standardError.empty();
    if (std::getenv("TALLOWICK_REPORT_RUNNER") != nullptr && wineSymptom) {
        // The note goes to the error stream of the tests, not into the result, so a caller that
        // expects an empty standardError is not disturbed by it.
        std::fprintf(stderr, "exit 1 with no output: the runner did not start the companion; "
                             "running it once more\n");
        // The second result replaces the first whatever it is. There is no third try, so a
        // companion that stays silent twice still fails the test that called it.
        result = test::RunProcess(program, command, environment);
    }
    return result;
}

// Line ends are dropped, and a final newline adds no empty line: "a\n" and "a" both give one line.
// A line holding a single space is kept, and so is a carriage return before a newline. Tests to
// which the last newline matters compare the whole text instead.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The expected side of the plain report tests: the report is generated inside this process, and
// each collected line gets one "\n", so the result can be compared byte for byte with what the
// companion prints.
std::string ReportText(std::int32_t rate, std::string_view separator) {
    test::LineCollector collector;
    GenerateReport(rate, collector, separator);
    std::string text;
    for (const std::string& line : collector.lines) {
        text += line + "\n";
    }
    return text;
}

// With no argument the companion must behave as for rate 41 and a full stop. The literal lines pin
// the wording itself, since the closing comparison takes its expected side from GenerateReport and
// would follow a change made there. The figures fit together: 7 of 41 is 17.07 %, 41 mobs at 41 a
// minute take 1 minute, and 155800 take 3800 minutes, which at 5 a minute cost 19000.
TEST(Companion, PrintsTheDefaultReport) {
    const ProcessResult result = RunCompanion({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    const std::vector<std::string> lines = LinesOf(result.standardOutput);
    // This has to stop the test when it fails, because the next lines index into the vector.
    ASSERT_EQ(lines.size(), 563U);
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "== Уровень 110, 7 материалов:");
    EXPECT_EQ(lines[3], "шанс 17.07% | мобы 41 | время 1 | стоимость времени 5кк");
    EXPECT_TRUE(result.standardOutput.ends_with(
        "шанс 0.07% | мобы 155800 | время 3800 | стоимость времени 19000кк\n"));
    EXPECT_EQ(result.standardOutput, ReportText(41, "."));
}

// One accepted command line, with the rate and separator that GenerateReport must be given to
// produce the same output.
struct ArgumentsCase {
    std::vector<std::string> arguments;
    std::int32_t rate;
    const char* separator;
};

// The brackets keep the arguments apart and make an empty one visible: {"1", "2"} prints as
// [1][2], and {""} as [].
void PrintArguments(const std::vector<std::string>& arguments, std::ostream* out) {
    for (const std::string& argument : arguments) {
        *out << '[' << argument << ']';
    }
}

// GoogleTest finds this overload by the type of its argument and uses it to describe a failing
// case. Without it the struct would be shown as raw bytes. It must stay in the namespace of the
// struct to be found.
void PrintTo(const ArgumentsCase& arguments, std::ostream* out) {
    PrintArguments(arguments.arguments, out);
}

class CompanionArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(CompanionArguments, PrintTheReportTheyAskFor) {
    const ProcessResult result = RunCompanion(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, ReportText(GetParam().rate, GetParam().separator));
}

// A leading minus followed by digits is a rate and not an option, with or without "--" before it.
// The separator may come before or after the rate, as a word of its own or after "=". Both ends of
// the 32-bit range are accepted here; the numbers one past them, 2147483648 and -2147483649, are
// refused in the suite of bad arguments.
INSTANTIATE_TEST_SUITE_P(
    Forms, CompanionArguments,
    testing::Values(ArgumentsCase{{"8"}, 8, "."}, ArgumentsCase{{"+8"}, 8, "."},
                    ArgumentsCase{{"-41"}, -41, "."},
                    ArgumentsCase{{"--decimal-separator", ",", "2"}, 2, ","},
                    ArgumentsCase{{"2", "--decimal-separator", ","}, 2, ","},
                    ArgumentsCase{{"--decimal-separator=,", "-2147483648"}, INT32_MIN, ","},
                    ArgumentsCase{{"--", "-5"}, -5, "."},
                    ArgumentsCase{{"2147483647"}, INT32_MAX, "."}));

// The failure comes in the middle of the report, so the three lines already written stay on
// standard output and only the message goes to standard error. The status is 1, unlike the 2 given
// for arguments that are refused before anything is printed.
TEST(Companion, RateZeroPrintsThreeLinesThenTheError) {
    const ProcessResult result = RunCompanion({"0"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "В основе взято выбивание 50кк(410мобов) за 10 мин (120 мобов "
                                     "на крупной локации)\n \n== Уровень 110, 7 материалов:\n");
    EXPECT_EQ(result.standardError, "Floating point division by zero.\n");
}

struct BadArgumentsCase {
    std::vector<std::string> arguments;
    const char* named; // what the error line must quote
};

void PrintTo(const BadArgumentsCase& arguments, std::ostream* out) {
    PrintArguments(arguments.arguments, out);
}

class CompanionBadArguments : public testing::TestWithParam<BadArgumentsCase> {};

// A refusal leaves standard output empty, so a script never takes half a report for a whole one.
// The error is two lines: one that quotes the offending argument, then the hint about --help.
TEST_P(CompanionBadArguments, AreRefusedWithUsageStatus) {
    const ProcessResult result = RunCompanion(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    const std::vector<std::string> lines = LinesOf(result.standardError);
    // The exact count also shows that a control character is escaped in the message. The separator
    // "\n" is quoted as '\x0a'; written raw, it would split the first line and make three.
    ASSERT_EQ(lines.size(), 2U) << result.standardError;
    EXPECT_TRUE(lines[0].starts_with("tallowick-report: ")) << lines[0];
    // Only the quoted part is looked for, so the wording around it may change without touching the
    // table of cases.
    EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Try 'tallowick-report --help' for more information.");
}

// A rate that the plain report accepts can be refused beside the luck options: -41 is an error
// here, and 0 gives status 2 with nothing printed instead of three lines and status 1. The value
// 9223372036854775808 is 2^63, one past the largest signed 64-bit count. The chance
// 1/100000000000000000000 is well formed but refused as too small, while 5/2 and 100,5 are more
// than certainty.
INSTANTIATE_TEST_SUITE_P(
    Forms, CompanionBadArguments,
    testing::Values(
        BadArgumentsCase{{"abc"}, "'abc'"}, BadArgumentsCase{{"4.5"}, "'4.5'"},
        BadArgumentsCase{{"2147483648"}, "'2147483648'"},
        BadArgumentsCase{{"-2147483649"}, "'-2147483649'"}, BadArgumentsCase{{""}, "''"},
        BadArgumentsCase{{"--rate"}, "'--rate'"}, BadArgumentsCase{{"-x"}, "'-x'"},
        BadArgumentsCase{{"1", "2"}, "'2'"},
        BadArgumentsCase{{"--decimal-separator"}, "'--decimal-separator'"},
        BadArgumentsCase{{"--decimal-separator", ""}, "''"},
        BadArgumentsCase{{"--decimal-separator", "\n"}, "'\\x0a'"},
        // Luck: every option and value that cannot be obeyed.
        BadArgumentsCase{{"--chance", "0,46"}, "'--materials' or '--level'"},
        BadArgumentsCase{{"--materials", "50"}, "'--materials' needs '--chance'"},
        BadArgumentsCase{{"--level", "995"}, "'--level' needs '--chance'"},
        BadArgumentsCase{{"--chance", "1", "--materials", "5", "--level", "110"},
                         "'--materials' and '--level'"},
        BadArgumentsCase{{"--chance", "0", "--materials", "5"}, "'0'"},
        BadArgumentsCase{{"--chance", "-1", "--materials", "5"}, "'-1'"},
        BadArgumentsCase{{"--chance", "100,5", "--materials", "5"}, "'100,5'"},
        BadArgumentsCase{{"--chance=1/0", "--materials", "5"}, "'1/0'"},
        BadArgumentsCase{{"--chance", "5/2", "--materials", "5"}, "'5/2'"},
        BadArgumentsCase{{"--chance", "1e-3", "--materials", "5"}, "'1e-3'"},
        BadArgumentsCase{{"--chance", "nan", "--materials", "5"}, "'nan'"},
        BadArgumentsCase{{"--chance", "1/100000000000000000000", "--materials", "1"},
                         "'1/100000000000000000000' is too small"},
        BadArgumentsCase{{"--chance", "1", "--materials", "0"}, "'0'"},
        BadArgumentsCase{{"--chance", "1", "--materials", "100001"}, "'100001'"},
        BadArgumentsCase{{"--chance", "1", "--level", "111"}, "'111'"},
        BadArgumentsCase{{"--chance", "1", "--level", "0x6e"}, "'0x6e'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "0"}, "'0'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--", "-41"}, "'-41'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--kk-per-minute", "0"}, "'0'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--kk-per-minute"},
                         "'--kk-per-minute' needs a value"},
        // Where a player stands.
        BadArgumentsCase{{"--killed", "9000", "--level", "995"}, "'--level' needs '--chance'"},
        BadArgumentsCase{{"--killed", "0"}, "'0' without '--chance'"},
        BadArgumentsCase{{"--killed", "5", "--collected", "6"}, "'6' exceed the mobs killed"},
        BadArgumentsCase{{"--collected", "30"}, "'--collected' needs '--chance'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--collected", "3"},
                         "'--collected' needs '--killed'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--killed", "-5"}, "'-5'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--killed", "lots"}, "'lots'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--killed", "9223372036854775808"},
                         "'9223372036854775808'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--killed", "5", "--collected=-1"},
                         "'-1'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--killed", "5", "--collected", "6"},
                         "'6' exceed the mobs killed"},
        // Farm or buy, and one evening.
        BadArgumentsCase{{"--price", "15"}, "'--price' needs '--chance'"},
        BadArgumentsCase{{"--evening", "120"}, "'--evening' needs '--chance'"},
        BadArgumentsCase{{"--killed", "5", "--price", "15"}, "'--price' needs '--chance'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--price", "0"}, "invalid price '0'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--price", "-15"},
                         "invalid price '-15'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--price", "1/2"},
                         "invalid price '1/2'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--price=1000000000000.5"},
                         "invalid price '1000000000000.5'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--price"}, "'--price' needs a value"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--evening", "0"},
                         "invalid evening '0'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--evening", "1441"},
                         "invalid evening '1441'"},
        BadArgumentsCase{{"--chance", "1", "--level", "110", "--evening", "90.5"},
                         "invalid evening '90.5'"}));

// The level stands for its 50 materials and the positional 41 becomes the mobs per minute. The
// average row follows from these: 50 / 0.0046 = 10869.6 mobs, shown as 10870; divided by 41 that
// is 265.1 minutes, and at 5 a minute 1326.
TEST(Companion, LuckTableForALevel) {
    const ProcessResult result =
        RunCompanion({"--chance", "0,46", "--level", "995", "--decimal-separator", ",", "41"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::vector<std::string> lines = LinesOf(result.standardOutput);
    const std::vector<std::string> expected{
        "шанс 0,46% | материалов 50 (уровень 995) | мобов в минуту 41 | доход 5кк в минуту",
        "в среднем | мобы 10870 | время 265,1 | стоимость времени 1326кк",
        "удача 50% | мобы 10797 | время 263,3 | стоимость времени 1317кк",
        "удача 90% | мобы 12876 | время 314,0 | стоимость времени 1570кк",
        "удача 99% | мобы 14753 | время 359,8 | стоимость времени 1799кк",
    };
    EXPECT_EQ(lines, expected);
}

// Options are given in both forms and the rate stands between them, so their order must not
// matter. LC_ALL is fixed because no separator is given: the locale of the machine would otherwise
// choose it. The odds come back as typed, 1/250, and not as a percentage.
TEST(Companion, LuckTableWithOddsMaterialsAndIncome) {
    // 1/250 and one material: 250 mobs on average; at 50 a minute that is
    // 5 minutes, and at 7 kk a minute 35 kk. 99 %: 1149 mobs, 22.98 minutes.
    const ProcessResult result = RunCompanion(
        {"--kk-per-minute=7", "--materials", "1", "50", "--chance", "1/250"}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::vector<std::string> lines = LinesOf(result.standardOutput);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "шанс 1/250 | материалов 1 | мобов в минуту 50 | доход 7кк в минуту");
    EXPECT_EQ(lines[1], "в среднем | мобы 250 | время 5.0 | стоимость времени 35кк");
    // With one material the luck row can be checked by hand: the chance of no drop is 0.996 to the
    // power of the kills, which is 0.01004 after 1148 and first falls below 0.01 after 1149.
    EXPECT_EQ(lines[4], "удача 99% | мобы 1149 | время 23.0 | стоимость времени 161кк");
}

// The lines after the inputs line, for a player halfway through.
std::vector<std::string> StandingLines(const std::vector<std::string>& arguments) {
    // The locale is fixed so that expected lines can be written with a full stop. A failed check
    // in here is recorded but does not stop the caller, which goes on with whatever lines there
    // are.
    const ProcessResult result = RunCompanion(arguments, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    std::vector<std::string> lines = LinesOf(result.standardOutput);
    // Empty output is returned as it is, because begin() + 1 would step past the end of an empty
    // vector.
    return lines.empty() ? lines : std::vector<std::string>(lines.begin() + 1, lines.end());
}

// At 0.46 % the average after 9000 kills is 41.4 drops, so 30 is a poor result and 96.0 % of
// players would have more. The interval comes from the kills and drops alone and still holds the
// stated 0.46 %. The table then counts only the 20 materials left, which is why its average is
// 4348 mobs and not the 10870 for all 50.
TEST(Companion, WhereAPlayerStandsAndWhatIsLeft) {
    const ProcessResult result =
        RunCompanion({"--chance", "0,46", "--level", "995", "--killed", "9000", "--collected", "30",
                      "--decimal-separator", ",", "41"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    // 20 of 50 are left: 20 / 0.0046 = 4347.8 mobs, 106.0 minutes at 41.
    const std::vector<std::string> expected{
        "шанс 0,46% | материалов 50 (уровень 995) | мобов в минуту 41 | доход 5кк в минуту",
        "уже убито 9000 | собрано 30 | больше собрали бы 96,0% игроков | осталось 20",
        // Worked apart from the program: 0,22500817 % to 0,47551486 %.
        "по вашим мобам шанс от 0,225% до 0,476% (95%)",
        "в среднем | мобы 4348 | время 106,0 | стоимость времени 530кк",
        "удача 50% | мобы 4276 | время 104,3 | стоимость времени 521кк",
        "удача 90% | мобы 5628 | время 137,3 | стоимость времени 686кк",
        "удача 99% | мобы 6917 | время 168,7 | стоимость времени 844кк",
    };
    EXPECT_EQ(LinesOf(result.standardOutput), expected);
}

// The two extra lines stand between the interval and the table, which turns the seven lines of the
// same run without them into nine. The break-even chance is rounded up, 0.81301 to 0.814, so that
// farming really is the cheaper way at any chance above the figure shown.
TEST(Companion, FarmOrBuyAndOneEveningComeBeforeTheTable) {
    const ProcessResult result =
        RunCompanion({"--chance", "0,46", "--level", "995", "--killed", "9000", "--collected", "30",
                      "--price", "15", "--evening", "120", "--decimal-separator", ",", "41"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::vector<std::string> lines = LinesOf(result.standardOutput);
    ASSERT_EQ(lines.size(), 9U);
    // 20 left: 300 kk against 4348 mobs' 530 kk; 500 / 615 = 0,81301 %; in
    // 4920 kills all 20 drop with 73,8946 % (mpmath); 4276, 5628 and 6917
    // mobs for the lucks.
    EXPECT_EQ(lines[3], "купить 20 по 15кк: 300кк | фарм в среднем: 530кк | выгоднее купить | "
                        "фарм выгоднее при шансе выше 0,814%");
    // An evening of 120 minutes at 41 a minute is 4920 kills. That covers the 4276 mobs of the 50
    // % luck at once, while 5628 and 6917 each need a second evening.
    EXPECT_EQ(lines[4],
              "за вечер в 120 мин всё с шансом 73,9% | вечеров с удачей 50% 1 | 90% 2 | 99% 2");
    EXPECT_TRUE(lines[5].starts_with("в среднем | ")) << lines[5];
}

// No rate is given, so the default of 41 a minute applies: 14 mobs take 0.34 minutes and cost 1.7,
// shown as 2. Buying costs 7 × 0.5 = 3.5.
TEST(Companion, FarmOrBuyAloneAndWithNothingLeft) {
    // Without progress, for all 7 materials at 50 %: 14 mobs, 2 kk; the
    // break-even 500 / 20,5 = 24,39 %.
    EXPECT_EQ(StandingLines({"--chance", "50", "--materials", "7", "--price", "0.5"}).front(),
              "купить 7 по 0.5кк: 3.5кк | фарм в среднем: 2кк | выгоднее фармить | фарм "
              "выгоднее при шансе выше 24.4%");
    // Everything collected: nothing to buy or farm.
    const std::vector<std::string> collected =
        StandingLines({"--chance", "50", "--materials", "3", "--killed", "10", "--collected", "8",
                       "--price", "15", "--evening", "60"});
    // What remains is the standing and the interval. The price and evening options are still
    // accepted, but their lines are left out.
    EXPECT_EQ(collected.size(), 2U);
}

TEST(Companion, CollectedDefaultsToNoneAndLeavesTheWholeTable) {
    // 1 - (249/250)^500 = 0.86521; the one material is still to come.
    const std::vector<std::string> standing =
        StandingLines({"--chance", "1/250", "--materials", "1", "--killed", "500"});
    const std::vector<std::string> fresh = StandingLines({"--chance", "1/250", "--materials", "1"});
    ASSERT_EQ(standing.size(), 6U);
    EXPECT_EQ(standing[0],
              "уже убито 500 | собрано 0 | больше собрали бы 86.5% игроков | осталось 1");
    // 1 - 0.025^(1/500) = 0.7350610 %, rounded up.
    EXPECT_EQ(standing[1], "по вашим мобам шанс от 0% до 0.736% (95%)");
    // Kills without a drop bring the next drop no nearer, so with nothing collected the table must
    // equal that of a fresh start, line for line. The six lines are the standing, the interval and
    // these four.
    EXPECT_EQ(std::vector<std::string>(standing.begin() + 2, standing.end()), fresh);
}

// More may be collected than the goal asks for, 8 against 3; the limit is the number of mobs
// killed. The interval is still given, since it depends on the kills and drops and not on what is
// left.
TEST(Companion, AllCollectedSaysSoWithoutATable) {
    const std::vector<std::string> expected{
        // 9 or 10 drops of 10 fair kills: 11 / 1024 = 1.07 %.
        "уже убито 10 | собрано 8 | больше собрали бы 1.1% игроков | всё собрано",
        // 44.390454 % and 97.478927 %.
        "по вашим мобам шанс от 44.3% до 97.5% (95%)"};
    EXPECT_EQ(
        StandingLines({"--chance", "50", "--materials", "3", "--killed", "10", "--collected", "8"}),
        expected);
}

// Without a chance there is no inputs line and no standing, so the whole output is compared, not
// just its lines. Leaving out --collected means none, as in the case of 1000 kills. When all 50
// kills drop, the upper end is exactly 100 % and the lower, 92.887826, is rounded down to 92.8.
TEST(Companion, KillsAloneGiveOnlyTheInterval) {
    // As the worked examples give them: 7.1515288 % and 32.056088 %; no
    // drop in 1000 kills: 0 to 0.36820839 %.
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"--killed", "41", "--collected", "7"}, "по вашим мобам шанс от 7.15% до 32.1% (95%)"},
        {{"--killed", "1000", "--decimal-separator", ","},
         "по вашим мобам шанс от 0% до 0,369% (95%)"},
        {{"--killed=50", "--collected=50"}, "по вашим мобам шанс от 92.8% до 100% (95%)"},
    };
    for (const auto& each : cases) {
        const ProcessResult result = RunCompanion(each.arguments, {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(result.standardOutput, each.line + "\n");
    }
}

// Help that was asked for is a success and goes to standard output, unlike the hint that follows a
// refused argument. Each option is looked for together with the name of its value, so renaming
// either one fails here.
TEST(Companion, HelpPrintsUsage) {
    const ProcessResult result = RunCompanion({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.standardOutput.starts_with(
        "Usage: tallowick-report [--decimal-separator SEP] [RATE]\n"));
    for (const char* option :
         {"--chance CHANCE", "--materials N", "--level L", "--kk-per-minute K", "--killed MOBS",
          "--collected M", "--price KK", "--evening MINUTES"}) {
        EXPECT_NE(result.standardOutput.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(result.standardError, "");
}

// The manual page's words, its roff lines joined with spaces.
std::string ManualPageText() {
    // A file that cannot be opened gives an empty string and no error, which the caller checks
    // first. Joining lines with a space lets a sentence match where the source wraps it, but roff
    // requests and escapes are left in the text, so none may stand inside a phrase the test looks
    // for.
    std::ifstream file(TALLOWICK_MANUAL_PAGE);
    std::string text;
    for (std::string line; std::getline(file, line);) {
        text += line + ' ';
    }
    return text;
}

// Both limits are read from the fields list, so changing a range there fails the manual page test
// until the page says the same.
std::string FromTo(luck::LuckField field) {
    const luck::LuckFieldInfo& info = luck::InfoOf(field);
    return std::to_string(info.smallest) + " to " + std::to_string(info.largest);
}

TEST(ManualPage, SaysTheRangesOfTheFieldsList) {
    const std::string page = ManualPageText();
    ASSERT_FALSE(page.empty()) << TALLOWICK_MANUAL_PAGE;
    std::string levels;
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        const bool last = index + 1 == LevelTable.size();
        // The first level gets nothing before it, the last " or " and those between ", ", so three
        // levels read "a, b or c". The test for the first comes before the one for the last, which
        // keeps a table of one level free of a leading " or ".
        levels += (index == 0 ? ""
                   : last     ? " or "
                              : ", ") +
                  std::to_string(LevelTable[index].level);
    }
    // Each phrase must appear in the page word for word, punctuation included. Rewording a
    // sentence of the page therefore means changing it here too, even when its numbers stay right.
    for (const std::string& said :
         {"The materials to collect, " + FromTo(luck::LuckField::Materials) + ".",
          "The materials of a level of the report: " + levels + ".",
          "The mobs killed so far, " + FromTo(luck::LuckField::Killed) + ".",
          "at most " + std::to_string(luck::InfoOf(luck::LuckField::Price).largest),
          "The minutes of farming in one evening, " + FromTo(luck::LuckField::Evening) + ".",
          "per minute that prices the minutes; " +
              luck::InfoOf(luck::LuckField::Income).startingText + " when left out."}) {
        EXPECT_NE(page.find(said), std::string::npos) << said;
    }
}

// A diary file of the test's own, removed when the test ends.
class DiaryFile {
public:
    // Writes the text to a fresh path in the temporary directory. The process id keeps test
    // programs running side by side apart, and the counter does the same for several files within
    // one process.
    explicit DiaryFile(const std::string& text) {
        static int made = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("tallowick-diary-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".csv");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a companion can be started on it. Binary mode keeps "\r\n" and "\n"
        // exactly as the test wrote them.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~DiaryFile() { std::filesystem::remove(path_); }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // file under the other.
    DiaryFile(const DiaryFile&) = delete;
    DiaryFile& operator=(const DiaryFile&) = delete;
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Three evenings that sum to 360 minutes, 14400 mobs and 35 collected, which is a pace of 40 mobs
// a minute.
const char* const IssueDiaryCsv = "дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                                  "2026-12-15,120,4800,11\n2026-12-16,120,4800,12\n";

// The run with a diary must print what the same sums typed by hand print, plus one line at the
// second place. The diary's own pace of 40,0 is only reported: the table still uses the 41 from
// the command line. At 0.46 % the average for 14400 kills is 66.2 drops, so 35 falls below the
// range of 53 to 80.
TEST(CompanionDiary, StandsForTheSumsWithItsLineAfterTheInputs) {
    const DiaryFile diary(IssueDiaryCsv);
    const ProcessResult withDiary = RunCompanion({"--chance", "0,46", "--level", "995", "--diary",
                                                  diary.Path(), "--decimal-separator", ",", "41"});
    const ProcessResult bySums =
        RunCompanion({"--chance", "0,46", "--level", "995", "--killed", "14400", "--collected",
                      "35", "--decimal-separator", ",", "41"});
    ASSERT_EQ(withDiary.exitCode, 0) << withDiary.standardError;
    ASSERT_EQ(bySums.exitCode, 0) << bySums.standardError;
    std::vector<std::string> expected = LinesOf(bySums.standardOutput);
    expected.insert(expected.begin() + 1,
                    "дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в минуту "
                    "40,0 | 90% игроков собрали бы от 53 до 80");
    EXPECT_EQ(LinesOf(withDiary.standardOutput), expected);
    EXPECT_EQ(withDiary.standardError, "");
}

// The range of what 90 % of players would collect needs a chance, so here the diary's line ends
// with the pace.
TEST(CompanionDiary, WithoutAChanceSaysItsSumsAndTheInterval) {
    const DiaryFile diary(IssueDiaryCsv);
    const ProcessResult result =
        RunCompanion({"--diary", diary.Path(), "--decimal-separator", ","});
    const ProcessResult bySums =
        RunCompanion({"--killed", "14400", "--collected", "35", "--decimal-separator", ","});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput,
              "дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в минуту 40,0\n" +
                  bySums.standardOutput);
    // Untimed evenings: no pace.
    const DiaryFile untimed("дата;минут;мобов;собрано\r\n;;100;1\r\n");
    // This diary also uses semicolons, "\r\n" and an empty date and time. With no minutes recorded
    // there is nothing to divide by, so the pace is left out and the minutes are given as 0.
    EXPECT_EQ(LinesOf(RunCompanion({"--diary", untimed.Path()}).standardOutput).front(),
              "дневник: вечеров 1 | минут 0 | мобов 100 | собрано 1");
}

// Lines are counted from the header, so the bad third line is the second evening. A fault in the
// file itself gives a single line, while one in the arguments also gets the hint about --help. The
// diary with no mob can be read, but its sum of 0 kills is refused just as a typed 0 is without a
// chance.
TEST(CompanionDiary, AFileThatCannotBeUsedExitsTwoNamingTheFileAndLine) {
    const DiaryFile bad("дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                        "2026-12-15,120,4800,4801\n");
    const DiaryFile noMob("дата,минут,мобов,собрано\n,,0,0\n");
    const DiaryFile good(IssueDiaryCsv);
    // The name is built from a file of this test's own, so it is unique too, and nothing creates
    // it.
    const std::string missing = bad.Path() + ".missing";
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--diary", bad.Path()},
         "tallowick-report: '" + bad.Path() + "': строка 3: собрано больше, чем мобов\n"},
        {{"--chance", "1", "--materials", "3", "--diary", bad.Path()},
         "tallowick-report: '" + bad.Path() + "': строка 3: собрано больше, чем мобов\n"},
        {{"--diary", missing},
         "tallowick-report: cannot read '" + missing + "': No such file or directory\n"},
        {{"--diary", noMob.Path()},
         "tallowick-report: invalid mobs killed '0' without '--chance': expected a whole number "
         "from 1 to 9223372036854775807\nTry 'tallowick-report --help' for more information.\n"},
        {{"--diary", good.Path(), "--killed", "5"},
         "tallowick-report: options '--diary' and '--killed' cannot be used together: the "
         "diary's sums are the mobs killed and the materials collected\n"
         "Try 'tallowick-report --help' for more information.\n"},
        {{"--chance", "1", "--materials", "3", "--diary", good.Path(), "--collected", "5"},
         "tallowick-report: options '--diary' and '--collected' cannot be used together: the "
         "diary's sums are the mobs killed and the materials collected\n"
         "Try 'tallowick-report --help' for more information.\n"},
    };
    for (const auto& [arguments, error] : cases) {
        const ProcessResult result = RunCompanion(arguments);
        EXPECT_EQ(result.exitCode, 2) << error;
        EXPECT_EQ(result.standardOutput, "") << error;
        EXPECT_EQ(result.standardError, error);
    }
}

// The issue's three players: a diary's file named by its file name, and
// counts typed. Worked apart by summing the binomial: boris's ends 0,35412
// and 0,63591 %, vera's 0,35744 and 0,68024 %, rounded outward; at 118/27000
// P(more than 48 in 10000) = 0,22992 and P(more than 40 in 8000) = 0,17292.
TEST(CompanionPool, PrintsEachPlayerAllPlayersAndOneChance) {
    const DiaryFile anna(
        "дата,минут,мобов,собрано\n2026-12-14,60,4000,10\n2026-12-15,60,5000,20\n");
    // The player is named after the file without its folder or ".csv". That name holds the process
    // id, so the expected line has to be put together here.
    const std::string annaName = std::filesystem::path(anna.Path()).stem().string();
    const ProcessResult result = RunCompanion({"--pool", anna.Path(), "--pool", "boris:10000:48",
                                               "--pool=vera:8000:40", "--decimal-separator", ","});
    // The share that would have collected more is worked at the chance of the other players
    // together, not at that of all three. For boris the others have 70 drops in 17000 kills, so
    // 41.2 would be expected in his 10000 against his 48, which gives 12,8 %; at 118/27000 it
    // would be about 23 %.
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(LinesOf(result.standardOutput),
              (std::vector<std::string>{
                  "игрок " + annaName +
                      ": мобов 9000 | собрано 30 | шанс от 0,225% до 0,476% "
                      "(95%) | больше собрали бы 98,4% | удача обычная",
                  "игрок boris: мобов 10000 | собрано 48 | шанс от 0,354% до 0,636% (95%) | "
                  "больше собрали бы 12,8% | удача обычная",
                  "игрок vera: мобов 8000 | собрано 40 | шанс от 0,357% до 0,681% (95%) | больше "
                  "собрали бы 9,3% | удача обычная",
                  "все игроки: 3 | мобов 27000 | собрано 118 | шанс от 0,361% до 0,524% (95%)",
                  "один шанс: такой разброс бывает в 18,5% случаев"}));
    EXPECT_EQ(result.standardError, "");
    // One player: no line of one chance.
    EXPECT_EQ(LinesOf(RunCompanion({"--pool", "anna:9000:30"}).standardOutput).size(), 2U);
}

// Names are compared without regard to case: "A" is refused because "a" is already there, and the
// message quotes the name as first given. An argument without counts is taken for a diary file, so
// a missing file is an error that names it. Any such error stops the output of players that were
// fine.
TEST(CompanionPool, BadInputExitsTwoNamingTheArgumentAndPrintsNothing) {
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--pool", "a:10:11"},
         "invalid pool player 'a:10:11': Собрано: не больше, чем убито мобов."},
        {{"--pool", "a:1:0", "--pool", "A:2:0"},
         "invalid pool player 'A:2:0': Игрок «a» уже есть."},
        {{"--pool", "a:1:0", "41"},
         "option '--pool' prints the pool alone: it cannot be used with a RATE ('41')"},
        {{"--pool", "a:1:0", "--chance", "0,46"},
         "option '--pool' prints the pool alone: it cannot be used with the luck options"},
        {{"--pool", "no-such-diary.csv"}, "no-such-diary.csv"},
    };
    for (const auto& each : cases) {
        const ProcessResult result = RunCompanion(each.arguments);
        EXPECT_EQ(result.exitCode, 2) << each.said;
        EXPECT_EQ(result.standardOutput, "") << each.said;
        EXPECT_NE(result.standardError.find(each.said), std::string::npos) << result.standardError;
    }
}

// An evening without minutes counts towards the mobs and the drops but not towards the pace: 4800
// mobs in 120 minutes give 40.0, whereas all 14400 over the same 120 would give 120.0.
TEST(CompanionDiary, ReadsWhatItsOwnWriterWrites) {
    // The window and the page save through the same writer.
    const DiaryFile written(
        luck::WriteDiaryCsv({{"2026-12-14", 120, 4800, 12}, {"", std::nullopt, 9600, 23}}));
    const ProcessResult result = RunCompanion({"--diary", written.Path()});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(LinesOf(result.standardOutput).front(),
              "дневник: вечеров 2 | минут 120 | мобов 14400 | собрано 35 | мобов в минуту 40.0");
}

// The cases climb in precedence: LANG alone, then LC_NUMERIC, then LC_ALL overriding LC_NUMERIC,
// then the option overriding them all. LOCPATH points the C library to a locale made for the test,
// so the machine need not have the Russian one installed.
TEST(Companion, UsesTheLocaleSeparatorUnlessGivenOne) {
    const std::string localeFiles = "LOCPATH=" + test::MakeLocale("ru_RU.UTF-8");
    const std::string russianFirstRow = "шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк";
    const std::string plainFirstRow = "шанс 17.07% | мобы 41 | время 1 | стоимость времени 5кк";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // A reference to one of the two strings above, which outlive the table.
        const std::string& firstRow;
    } cases[] = {
        {{}, {localeFiles, "LANG=ru_RU.UTF-8"}, russianFirstRow},
        {{}, {localeFiles, "LC_NUMERIC=ru_RU.UTF-8"}, russianFirstRow},
        {{}, {localeFiles, "LC_NUMERIC=ru_RU.UTF-8", "LC_ALL=C"}, plainFirstRow},
        {{"--decimal-separator", "."}, {localeFiles, "LC_ALL=ru_RU.UTF-8"}, plainFirstRow},
        {{}, {"LC_ALL=xx_NOWHERE.UTF-8"}, plainFirstRow}, // no such locale: full stop
    };
    for (const auto& [arguments, environment, firstRow] : cases) {
        const ProcessResult result = RunCompanion(arguments, environment);
        EXPECT_EQ(result.exitCode, 0);
        const std::vector<std::string> lines = LinesOf(result.standardOutput);
        ASSERT_GE(lines.size(), 4U);
        // The last entry of the environment is the variable that decides the case, or the one the
        // option must override, so it is enough to identify a failure.
        EXPECT_EQ(lines[3], firstRow) << environment.back();
    }
}

// Output lost to a full disk must not look like success: the companion has to end with status 1
// and say so on standard error. RunProcess captures standard output itself, so a shell is used to
// redirect it, and the command is built from CompanionCommand because RunCompanion offers no
// redirection.
TEST(Companion, ReportsAFailedWrite) {
    // /dev/full accepts the open but refuses every write.
    std::string script;
    for (const std::string& word : CompanionCommand()) {
        // Quoting each word keeps a path with spaces in one piece when the shell splits the line.
        script += "'" + word + "' ";
    }
    script += "> /dev/full";
    const ProcessResult result = test::RunProcess("/bin/sh", {"-c", script});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("cannot write the report"), std::string::npos)
        << result.standardError;
}

} // namespace
} // namespace tallowick
