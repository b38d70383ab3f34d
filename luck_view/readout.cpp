// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "readout.h"

#include "luck/chance_interval.h"
#include "luck_view/decision_text.h"
#include "luck_view/field_outlook.h"
#include "luck_view/luck_text.h"
#include "report/error_text.h"

namespace tallowick::luck {
namespace {

// The two counts as typed; both empty is a player who has not started,
// collected alone empty is none. Throws LuckInputError.
std::optional<Progress> ProgressOf(const LuckFieldTexts& fields) {
    const std::string& killed = fields[LuckField::Killed];
    const std::string& collected = fields[LuckField::Collected];
    if (killed.empty() && collected.empty()) {
        return std::nullopt;
    }
    return ParseProgress(killed, collected.empty() ? "0" : collected);
}

// A field left empty asks for nothing. Throws LuckInputError.
template <typename Parse>
auto IfTyped(const LuckFieldTexts& fields, LuckField field, Parse parse)
    -> std::optional<decltype(parse(std::string_view()))> {
    const std::string& text = fields[field];
    if (text.empty()) {
        return std::nullopt;
    }
    return parse(text);
}

LuckReadout ViewOf(const LuckFieldTexts& fields, const DecisionInputs& decisions,
                   std::string_view decimalSeparator) {
    const LuckInputs inputs{
        ParseDropChance(fields[LuckField::Chance]), ParseMaterials(fields[LuckField::Materials]),
        ParseKillRate(fields[LuckField::Rate]), ParseIncome(fields[LuckField::Income])};
    const FarmOutlook luck = OutlookOfFields(inputs, ProgressOf(fields), decisions);
    LuckReadout view;
    if (luck.standing) {
        view.standing = StandingSentence(*luck.standing, decimalSeparator);
    }
    if (luck.farmOrBuy) {
        view.farmOrBuy = FarmOrBuySentence(*luck.farmOrBuy, decimalSeparator);
        view.breakEven = BreakEvenSentence(*luck.farmOrBuy, decimalSeparator);
    }
    if (luck.evening) {
        view.evening = EveningSentence(*luck.evening, decimalSeparator);
        view.evenings = EveningsSentence(*luck.evening);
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

LuckReadout ReadOutLuck(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    // A price or an evening that cannot be used is said; all else stays.
    DecisionInputs decisions;
    const std::string priceFailure =
        MessageOnFailure([&] { decisions.price = IfTyped(fields, LuckField::Price, ParsePrice); });
    const std::string eveningFailure = MessageOnFailure([&] {
        decisions.eveningMinutes = IfTyped(fields, LuckField::Evening, ParseEveningMinutes);
    });
    LuckReadout view;
    view.message = MessageOnFailure([&] { view = ViewOf(fields, decisions, decimalSeparator); });
    const std::string intervalFailure =
        MessageOnFailure([&] { view.interval = IntervalOf(fields, decimalSeparator); });
    // The first failure in the fields' order is the one said.
    for (const std::string* failure : {&intervalFailure, &priceFailure, &eveningFailure}) {
        if (view.message.empty()) {
            view.message = *failure;
        }
    }
    return view;
}

} // namespace tallowick::luck
