// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The companion run in-process with computations that fail as Boost's
// mathematics might: whatever they throw is printed and ends it with 1.

#include "cli/companion_seam.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tallowick::cli {
namespace {

// Swaps one function of the library's computations for one that throws, runs the companion on it
// and checks the exit status and both output streams. RunCaptured carries every run, and
// FailingReport builds the computations for the two tests in which the report breaks off. The
// arguments pick the computation: "41" alone leads to the report, while --chance and --level
// beside it lead to the luck table. The last test runs the library's computations unchanged, so
// that a clean run is seen to end with 0 and nothing on standard error.
struct Outcome {
    int status;
    std::string out;
    std::string error;
};

Outcome RunCaptured(const std::vector<std::string_view>& arguments,
                    const Computations& computations) {
    // Both captures have to begin before the run and be collected after it. Googletest allows one
    // capture per stream at a time, so collecting also frees the streams for the next test.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunCompanionWith(arguments, computations);
    std::string out = testing::internal::GetCapturedStdout();
    std::string error = testing::internal::GetCapturedStderr();
    return {status, out, error};
}

// A report that hands out two lines, then fails.
Computations FailingReport(void (*fail)()) {
    Computations computations = LibraryComputations();
    // The pointer is captured by value because the lambda outlives this function's parameter.
    computations.report = [fail](std::int32_t, ILineSink& sink, std::string_view) {
        sink.AddLine("первая");
        sink.AddLine("вторая");
        fail();
    };
    return computations;
}

TEST(CompanionFailure, OfTheReportIsPrintedAfterItsLinesAndEndsWithOne) {
    // The exception's text has no full stop; the program's name in front and the stop at the end
    // are added by the companion.
    const Outcome outcome = RunCaptured(
        {"41"}, FailingReport([] { throw std::overflow_error("Error in function ibeta"); }));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "первая\nвторая\n");
    EXPECT_EQ(outcome.error, "tallowick-report: Error in function ibeta.\n");
}

TEST(CompanionFailure, ThatIsNoStandardExceptionIsPrintedToo) {
    // An int is not derived from std::exception and has no what(), so a fixed text is expected.
    const Outcome outcome = RunCaptured({"41"}, FailingReport([] { throw 42; }));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error, "tallowick-report: unknown error.\n");
}

TEST(CompanionFailure, OfTheLuckTableIsPrintedAndEndsWithOne) {
    Computations computations = LibraryComputations();
    // The return type must be spelled out: a body that only throws would be deduced as void.
    computations.luck = [](const LuckRequest&, const std::string&) -> std::vector<std::string> {
        throw std::domain_error("the chance left the unit interval");
    };
    const Outcome outcome = RunCaptured({"--chance", "0,46", "--level", "995", "41"}, computations);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.error, "tallowick-report: the chance left the unit interval.\n");
}

TEST(CompanionFailure, LeavesTheLibrarysOwnWorkAlone) {
    // The separator is given explicitly so that the expected "17,07%" does not depend on the
    // locale of the machine running the test.
    const Outcome outcome = RunCaptured({"--decimal-separator", ",", "41"}, LibraryComputations());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк\n"),
              std::string::npos);
    EXPECT_EQ(outcome.error, "");
}

} // namespace
} // namespace tallowick::cli
