// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_view.h"

#include "luck/luck_text.h"
#include "report/error_text.h"

namespace tallowick::luck {
namespace {

LuckView ViewOf(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    const LuckInputs inputs{ParseDropChance(fields.chance), ParseMaterials(fields.materials),
                            ParseKillRate(fields.rate), ParseIncome(fields.income)};
    // Both progress fields empty: a player who has not started.
    const std::optional<Progress> progress =
        fields.killed.empty() && fields.collected.empty()
            ? std::nullopt
            : std::optional(
                  ParseProgress(fields.killed, fields.collected.empty() ? "0" : fields.collected));
    const Luck luck = ComputeLuck(inputs, progress);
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
    try {
        return ViewOf(fields, decimalSeparator);
    } catch (const LuckInputError& error) {
        return {ProblemText(error), {}, {}, {}};
    } catch (const std::exception& error) {
        // Boost's mathematics may refuse what no field check foresaw.
        return {WithFullStop(error.what()), {}, {}, {}};
    }
}

} // namespace tallowick::luck
