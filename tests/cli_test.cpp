#include "report/report.h"
#include "support/line_collector.h"
#include "support/process.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tallowick {
namespace {

using test::ProcessResult;

ProcessResult RunCompanion(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {}) {
    return test::RunProcess(TALLOWICK_REPORT_EXE, arguments, environment);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReportText(std::int32_t rate, std::string_view separator) {
    test::LineCollector collector;
    GenerateReport(rate, collector, separator);
    std::string text;
    for (const std::string& line : collector.lines) {
        text += line + "\n";
    }
    return text;
}

TEST(Companion, PrintsTheDefaultReport) {
    const ProcessResult result = RunCompanion({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    const std::vector<std::string> lines = LinesOf(result.standardOutput);
    ASSERT_EQ(lines.size(), 563U);
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "== Уровень 110, 7 материалов:");
    EXPECT_EQ(lines[3], "шанс 17.07% | мобы 41 | время 1 | стоимость времени 5кк");
    EXPECT_TRUE(result.standardOutput.ends_with(
        "шанс 0.07% | мобы 155800 | время 3800 | стоимость времени 19000кк\n"));
    EXPECT_EQ(result.standardOutput, ReportText(41, "."));
}

struct ArgumentsCase {
    std::vector<std::string> arguments;
    std::int32_t rate;
    const char* separator;
};

void PrintArguments(const std::vector<std::string>& arguments, std::ostream* out) {
    for (const std::string& argument : arguments) {
        *out << '[' << argument << ']';
    }
}

void PrintTo(const ArgumentsCase& arguments, std::ostream* out) {
    PrintArguments(arguments.arguments, out);
}

class CompanionArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(CompanionArguments, PrintTheReportTheyAskFor) {
    const ProcessResult result = RunCompanion(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, ReportText(GetParam().rate, GetParam().separator));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompanionArguments,
    testing::Values(ArgumentsCase{{"8"}, 8, "."}, ArgumentsCase{{"+8"}, 8, "."},
                    ArgumentsCase{{"-41"}, -41, "."},
                    ArgumentsCase{{"--decimal-separator", ",", "2"}, 2, ","},
                    ArgumentsCase{{"2", "--decimal-separator", ","}, 2, ","},
                    ArgumentsCase{{"--decimal-separator=,", "-2147483648"}, INT32_MIN, ","},
                    ArgumentsCase{{"--", "-5"}, -5, "."},
                    ArgumentsCase{{"2147483647"}, INT32_MAX, "."}));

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

TEST_P(CompanionBadArguments, AreRefusedWithUsageStatus) {
    const ProcessResult result = RunCompanion(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    const std::vector<std::string> lines = LinesOf(result.standardError);
    ASSERT_EQ(lines.size(), 2U) << result.standardError;
    EXPECT_TRUE(lines[0].starts_with("tallowick-report: ")) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Try 'tallowick-report --help' for more information.");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompanionBadArguments,
    testing::Values(BadArgumentsCase{{"abc"}, "'abc'"}, BadArgumentsCase{{"4.5"}, "'4.5'"},
                    BadArgumentsCase{{"2147483648"}, "'2147483648'"},
                    BadArgumentsCase{{"-2147483649"}, "'-2147483649'"},
                    BadArgumentsCase{{""}, "''"}, BadArgumentsCase{{"--rate"}, "'--rate'"},
                    BadArgumentsCase{{"-x"}, "'-x'"}, BadArgumentsCase{{"1", "2"}, "'2'"},
                    BadArgumentsCase{{"--decimal-separator"}, "'--decimal-separator'"},
                    BadArgumentsCase{{"--decimal-separator", ""}, "''"},
                    BadArgumentsCase{{"--decimal-separator", "\n"}, "'\\x0a'"}));

TEST(Companion, HelpPrintsUsage) {
    const ProcessResult result = RunCompanion({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.standardOutput.starts_with(
        "Usage: tallowick-report [--decimal-separator SEP] [RATE]\n"));
    EXPECT_EQ(result.standardError, "");
}

TEST(Companion, UsesTheLocaleSeparatorUnlessGivenOne) {
    const std::string localeFiles = "LOCPATH=" + test::MakeLocale("ru_RU.UTF-8");
    const std::string russianFirstRow = "шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк";
    const std::string plainFirstRow = "шанс 17.07% | мобы 41 | время 1 | стоимость времени 5кк";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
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
        EXPECT_EQ(lines[3], firstRow) << environment.back();
    }
}

TEST(Companion, ReportsAFailedWrite) {
    // /dev/full accepts the open but refuses every write.
    const std::string script = std::string(TALLOWICK_REPORT_EXE) + " > /dev/full";
    const ProcessResult result = test::RunProcess("/bin/sh", {"-c", script});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("cannot write the report"), std::string::npos)
        << result.standardError;
}

} // namespace
} // namespace tallowick
