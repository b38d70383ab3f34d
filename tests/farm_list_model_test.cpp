// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farm list against a plain model: random sequences of farms made,
// renamed, removed and chosen, and the list kept and read back, compared
// with the model after each step. The names come from a few letters whose
// capitals the model folds by a table of its own.

#include "farms/farm_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tallowick::test {
namespace {

using luck::FarmId;

// The letters names are made of; each capital with its small letter.
const std::vector<std::string> Letters{"а", "А", "б", "Б", "x", "X", " ", "-"};
const std::map<std::string, std::string> Small{{"А", "а"}, {"Б", "б"}, {"X", "x"}};

// A name as letters, so that the model counts characters without decoding.
using Letters_ = std::vector<std::string>;

std::string Joined(const Letters_& letters) {
    std::string text;
    for (const std::string& letter : letters) {
        text += letter;
    }
    return text;
}

Letters_ Trimmed(Letters_ letters) {
    while (!letters.empty() && letters.front() == " ") {
        letters.erase(letters.begin());
    }
    while (!letters.empty() && letters.back() == " ") {
        letters.pop_back();
    }
    return letters;
}

std::string Folded(const Letters_& letters) {
    std::string text;
    for (const std::string& letter : Trimmed(letters)) {
        const auto small = Small.find(letter);
        text += small == Small.end() ? letter : small->second;
    }
    return text;
}

struct ModelFarm {
    FarmId id = 0;
    Letters_ name; // trimmed
};

// The rules as the player reads them, written plainly.
struct FarmListModel {
    std::vector<ModelFarm> farms{{1, {"Ф", "е", "р", "м", "а", " ", "1"}}};
    FarmId chosen = 1;
    FarmId next = 2;

    std::string Refusal(const Letters_& typed, FarmId except) const {
        const Letters_ name = Trimmed(typed);
        if (name.empty() || name.size() > 40) {
            return "Имя фермы: от 1 до 40 знаков.";
        }
        for (const ModelFarm& farm : farms) {
            if (farm.id != except && Folded(farm.name) == Folded(name)) {
                return "Ферма «" + Joined(farm.name) + "» уже есть.";
            }
        }
        return {};
    }

    std::string Add(const Letters_& typed) {
        if (farms.size() == 50) {
            return "Ферм уже 50: новую не завести.";
        }
        std::string refusal = Refusal(typed, 0);
        if (refusal.empty()) {
            farms.push_back({next, Trimmed(typed)});
            chosen = next++;
        }
        return refusal;
    }

    std::string Rename(std::size_t index, const Letters_& typed) {
        std::string refusal = Refusal(typed, farms.at(index).id);
        if (refusal.empty()) {
            farms.at(index).name = Trimmed(typed);
        }
        return refusal;
    }

    std::string Remove(std::size_t index) {
        if (farms.size() == 1) {
            return "Последнюю ферму не удалить.";
        }
        const bool wasChosen = farms.at(index).id == chosen;
        farms.erase(farms.begin() + static_cast<std::ptrdiff_t>(index));
        if (wasChosen) {
            chosen = farms.at(std::min(index, farms.size() - 1)).id;
        }
        return {};
    }
};

Letters_ RandomName(std::mt19937_64& random) {
    // Mostly short, so that names meet; now and then empty or past the
    // limit.
    std::uniform_int_distribution<int> length(0, 99);
    const int rolled = length(random);
    const int letters = rolled < 90 ? rolled % 5 : 38 + rolled % 5;
    Letters_ name;
    for (int letter = 0; letter < letters; ++letter) {
        name.push_back(Letters.at(random() % Letters.size()));
    }
    return name;
}

std::string Check(const luck::FarmList& list, const FarmListModel& model) {
    if (list.size() != model.farms.size()) {
        return "farms: " + std::to_string(list.size()) + " against " +
               std::to_string(model.farms.size());
    }
    for (std::size_t index = 0; index < list.size(); ++index) {
        const luck::Farm& farm = list.Farms().at(index);
        const ModelFarm& wanted = model.farms.at(index);
        if (farm.id != wanted.id || farm.name != Joined(wanted.name)) {
            return "farm " + std::to_string(index) + ": " + farm.name + " against " +
                   Joined(wanted.name);
        }
    }
    if (list.ChosenId() != model.chosen) {
        return "chosen " + std::to_string(list.ChosenId());
    }
    if (list.ToKeep().nextId != model.next) {
        return "next " + std::to_string(list.ToKeep().nextId);
    }
    return {};
}

class FarmListAgainstItsModel : public testing::TestWithParam<std::uint64_t> {};

TEST_P(FarmListAgainstItsModel, FollowsItsRulesThroughAnySequence) {
    std::mt19937_64 random(GetParam());
    luck::FarmList list;
    FarmListModel model;
    // Each refusal is met, or the sequence tested too little.
    std::map<std::string, int> refusals;
    for (int step = 0; step < 3000; ++step) {
        const Letters_ name = RandomName(random);
        const std::size_t index = random() % model.farms.size();
        const FarmId id = model.farms.at(index).id;
        std::string got;
        std::string wanted;
        // In turn a while of making farms, up to the limit, a while of
        // everything, and a while of removing them, down to the last.
        const int phase = (step / 500) % 3;
        const int adds = phase == 0 ? 7 : phase == 1 ? 4 : 1;
        const int rolled = static_cast<int>(random() % 10);
        if (rolled < adds) {
            got = list.Add(Joined(name)).refusal;
            wanted = model.Add(name);
        } else {
            switch ((rolled - adds) % 5) {
            case 0:
                got = list.Rename(id, Joined(name)).refusal;
                wanted = model.Rename(index, name);
                break;
            case 1:
            case 2:
                got = list.Remove(id).refusal;
                wanted = model.Remove(index);
                break;
            case 3:
                got = list.Choose(id).refusal;
                model.chosen = id;
                break;
            default: {
                // Kept and read back, as the next run does.
                std::vector<std::string> notes;
                list = luck::FarmList::FromKept(list.ToKeep(), notes);
                ASSERT_TRUE(notes.empty()) << "step " << step << ": " << notes.front();
            }
            }
        }
        ASSERT_EQ(got, wanted) << "step " << step << ", name «" << Joined(name) << "»";
        if (!got.empty()) {
            ++refusals[got.substr(0, got.find(' '))];
        }
        ASSERT_EQ(Check(list, model), "") << "step " << step;
        ASSERT_NE(list.Named(list.Chosen().name), nullptr);
    }
    for (const char* refusal : {"Имя", "Ферма", "Ферм", "Последнюю"}) {
        EXPECT_GT(refusals[refusal], 0) << refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FarmListAgainstItsModel, testing::Values(1, 2, 3, 20270101));

} // namespace
} // namespace tallowick::test
