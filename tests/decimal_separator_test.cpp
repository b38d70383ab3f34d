// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report/decimal_separator.h"
#include "report/report.h"
#include "support/line_collector.h"
#include "support/process.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallowick {
namespace {

// Sets the locale variables for one test and clears them afterwards.
// Each test starts with none of the locale variables set, and the process
// gets back what it had when the test ends.
class UserLocale : public testing::Test {
protected:
    // Each value is copied into a string before unsetenv, because the pointer from getenv need not
    // stay valid once the environment changes. nullopt records a variable that was not set, which
    // is different from one set to an empty text.
    void SetUp() override {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value == nullptr ? std::nullopt
                                                       : std::optional<std::string>(value));
            unsetenv(name);
        }
    }
    // A variable that was absent is removed again, not set to an empty text.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    // A test that sets some other variable must add it here, or the value leaks into the tests
    // that follow.
    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};

    // LOCPATH tells the C library where to look for locale files, so the Russian tests need not
    // rely on that locale being installed. Call this before asking for a separator under
    // ru_RU.UTF-8.
    static void UseRussianLocaleFiles() {
        setenv("LOCPATH", test::MakeLocale("ru_RU.UTF-8").c_str(), 1);
    }

private:
    // The names point at the literals in Variables, which last as long as the program, so only the
    // values need copies.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserLocale, PlainSettingsUseAFullStop) {
    EXPECT_EQ(CurrentDecimalSeparator(), ".");
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(CurrentDecimalSeparator(), ".");
}

TEST_F(UserLocale, RussianSettingsUseAComma) {
    UseRussianLocaleFiles();
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(CurrentDecimalSeparator(), ",");
}

// The order of precedence is LC_ALL, then LC_NUMERIC, then LANG. Each step sets a stronger
// variable that disagrees with the weaker ones, so the answer flips from comma to full stop.
TEST_F(UserLocale, NumericCategoryOverridesLangAndIsOverriddenByLcAll) {
    UseRussianLocaleFiles();
    setenv("LANG", "C", 1);
    setenv("LC_NUMERIC", "ru_RU.UTF-8", 1);
    EXPECT_EQ(CurrentDecimalSeparator(), ",");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(CurrentDecimalSeparator(), ".");
}

TEST_F(UserLocale, UnknownLocaleFallsBackToAFullStop) {
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(CurrentDecimalSeparator(), ".");
}

// Two reports are made in one process with the setting changed in between, so a separator
// remembered from the first would fail the second check.
TEST_F(UserLocale, ReportFollowsTheSettingsInEffectWhenItIsMade) {
    UseRussianLocaleFiles();
    test::LineCollector russian;
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    GenerateReport(41, russian);
    test::LineCollector plain;
    setenv("LC_ALL", "C", 1);
    GenerateReport(41, plain);
    EXPECT_TRUE(russian.lines.at(3).starts_with("шанс 17,07%"));
    EXPECT_TRUE(plain.lines.at(3).starts_with("шанс 17.07%"));
}

} // namespace
} // namespace tallowick
