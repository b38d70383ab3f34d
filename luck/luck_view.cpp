// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_view.h"

#include "luck/chance_interval.h"
#include "luck/luck_text.h"
#include "report/error_text.h"

namespace tallowick::luck {
namespace {

// The two counts as typed; both empty is a player who has not started,
// collected alone empty is none. Throws LuckInputError.
std::optional<Progress> ProgressOf(const LuckFieldTexts& fields) {
    if (fields.killed.empty() && fields.collected.empty()) {
        return std::nullopt;
    }
    return ParseProgress(fields.killed, fields.collected.empty() ? "0" : fields.collected);
}

LuckView ViewOf(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    const LuckInputs inputs{ParseDropChance(fields.chance), ParseMaterials(fields.materials),
                            ParseKillRate(fields.rate), ParseIncome(fields.income)};
    const Luck luck = ComputeLuck(inputs, ProgressOf(fields));
    LuckView view;
    if (luck.standing) {
        view.standing = StandingSentence(*luck.standing, decimalSeparator);
    }
    view.table = luck.table;
    if (view.table) {
        view.picture = MakeLuckPicture(luck.tableInputs, *view.table);
    }
    return view;
}

// The interval needs only the two counts: it is shown while the chance is
// still being typed.
std::string IntervalOf(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    try {
        const std::optional<Progress> progress = ProgressOf(fields);
        const std::optional<ChanceInterval> interval =
            progress ? ChanceIntervalOf(*progress) : std::nullopt;
        return interval ? IntervalSentence(*interval, decimalSeparator) : std::string();
    } catch (const LuckInputError&) {
        // The counts' own message comes from the view.
        return {};
    }
}

// What a failed computation says on the message line: a field's own
// message, or whatever Boost's mathematics refused that no field check
// foresaw.
template <typename Compute> std::string MessageOnFailure(Compute compute) {
    try {
        compute();
        return {};
    } catch (const LuckInputError& error) {
        return ProblemText(error);
    } catch (const std::exception& error) {
        return WithFullStop(error.what());
    }
}

} // namespace

Luck ComputeLuck(const LuckInputs& inputs, const std::optional<Progress>& progress) {
    Luck luck{std::nullopt, std::nullopt, inputs};
    if (progress) {
        luck.standing = MakeStanding(inputs, *progress);
        luck.table = luck.standing->rest;
        luck.tableInputs.materials = luck.standing->materialsLeft;
    } else {
        luck.table = MakeLuckTable(inputs);
    }
    return luck;
}

LuckView ComputeLuckView(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    LuckView view;
    view.message = MessageOnFailure([&] { view = ViewOf(fields, decimalSeparator); });
    const std::string intervalFailure =
        MessageOnFailure([&] { view.interval = IntervalOf(fields, decimalSeparator); });
    if (view.message.empty()) {
        view.message = intervalFailure;
    }
    return view;
}

} // namespace tallowick::luck
