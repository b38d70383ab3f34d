// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_view.h"

#include "luck/luck_text.h"
#include "luck/standing.h"
#include "report/error_text.h"

namespace tallowick::luck {
namespace {

LuckView ViewOf(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    LuckInputs inputs{ParseDropChance(fields.chance), ParseMaterials(fields.materials),
                      ParseKillRate(fields.rate), ParseIncome(fields.income)};
    LuckView view;
    if (fields.killed.empty() && fields.collected.empty()) {
        view.table = MakeLuckTable(inputs);
    } else {
        const Standing standing =
            MakeStanding(inputs, ParseProgress(fields.killed,
                                               fields.collected.empty() ? "0" : fields.collected));
        view.standing = StandingSentence(standing, decimalSeparator);
        view.table = standing.rest;
        inputs.materials = standing.materialsLeft;
    }
    if (view.table) {
        view.picture = MakeLuckPicture(inputs, *view.table);
    }
    return view;
}

} // namespace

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
