// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "report/error_text.h"

#include <gtest/gtest.h>

namespace tallowick {
namespace {

TEST(ErrorText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(WithFullStop("Floating point division by zero"), "Floating point division by zero.");
    EXPECT_EQ(WithFullStop("Done."), "Done.");
    EXPECT_EQ(WithFullStop("What?"), "What?.");   // "?" sorts after "."
    EXPECT_EQ(WithFullStop("Stop!"), "Stop!");    // "!" sorts before it
    EXPECT_EQ(WithFullStop("ошибка"), "ошибка."); // beyond ASCII
    EXPECT_EQ(WithFullStop(""), "");
}

} // namespace
} // namespace tallowick
