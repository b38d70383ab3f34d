// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The diary against a plain model: random sequences of writes, mends,
// removals, bring-backs and opens, the diary compared with the model's list
// after each step.

#include "support/diary_model.h"

#include <gtest/gtest.h>
#include <random>

namespace tallowick::test {
namespace {

using Action = DiaryModel::Action;

// Mostly the changes of an evening, now and then a file.
Action RandomAction(std::mt19937_64& random) {
    std::uniform_int_distribution<int> roll(0, 99);
    const int rolled = roll(random);
    if (rolled < 35) {
        return Action::Write;
    }
    if (rolled < 55) {
        return Action::Mend;
    }
    if (rolled < 78) {
        return Action::Remove;
    }
    if (rolled < 97) {
        return Action::BringBack;
    }
    return Action::Open;
}

class DiaryAgainstItsModel : public testing::TestWithParam<std::uint64_t> {};

TEST_P(DiaryAgainstItsModel, KeepsEveryEveningOnceWithinItsLimits) {
    std::mt19937_64 random(GetParam());
    luck::Diary diary;
    DiaryModel model;
    for (int step = 0; step < 2000; ++step) {
        const Action action = RandomAction(random);
        const std::uint64_t pick = random();
        const std::string fault = model.Do(diary, action, pick);
        ASSERT_EQ(fault, "") << "step " << step;
        // A full file each step is slow at ten thousand evenings.
        const bool withFile = diary.size() < 100 || step % 97 == 0;
        ASSERT_EQ(model.Check(diary, withFile), "") << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DiaryAgainstItsModel, testing::Values(1, 2, 3, 20261217));

} // namespace
} // namespace tallowick::test
