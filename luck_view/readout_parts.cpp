// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "readout_parts.h"

#include "luck/chance_interval.h"
#include "luck_view/decision_text.h"
#include "luck_view/luck_text.h"
#include "luck_view/readout.h"

namespace tallowick::luck {
namespace {

// Both are needed: the standing holds the computed result, while the progress supplies the counts
// typed by the player that the line repeats.
std::optional<std::string> StandingCompanionLine(const FarmOutlook& outlook,
                                                 const std::optional<Progress>& progress,
                                                 std::string_view decimalSeparator) {
    if (!outlook.standing || !progress) {
        return std::nullopt;
    }
    return StandingLine(*progress, *outlook.standing, decimalSeparator);
}

std::optional<std::string> IntervalCompanionLine(const FarmOutlook& outlook,
                                                 const std::optional<Progress>& progress,
                                                 std::string_view decimalSeparator) {
    // The interval itself needs only the counts, but here it also waits for a standing, unlike the
    // readout's sentence, which appears whatever the other fields hold. The check on progress
    // comes before it is dereferenced, and the computation may still give no interval.
    const std::optional<ChanceInterval> interval =
        outlook.standing && progress ? ChanceIntervalOf(*progress) : std::nullopt;
    if (!interval) {
        return std::nullopt;
    }
    return IntervalLine(*interval, decimalSeparator);
}

// Farm or buy, with the break-even chance in the same line.
std::optional<std::string> FarmOrBuyCompanionLine(const FarmOutlook& outlook,
                                                  const std::optional<Progress>& /*progress*/,
                                                  std::string_view decimalSeparator) {
    // The progress goes unused, but the parameter stays so that the function fits the
    // CompanionLine pointer in the list.
    if (!outlook.farmOrBuy) {
        return std::nullopt;
    }
    return FarmOrBuyLine(*outlook.farmOrBuy, decimalSeparator);
}

// One evening, with the evenings each luck takes in the same line.
std::optional<std::string> EveningCompanionLine(const FarmOutlook& outlook,
                                                const std::optional<Progress>& /*progress*/,
                                                std::string_view decimalSeparator) {
    if (!outlook.evening) {
        return std::nullopt;
    }
    return EveningLine(*outlook.evening, decimalSeparator);
}

} // namespace

// The list is built once, on the first call, and lives until the program ends, so callers may keep
// the reference. Each entry points at a LuckReadout member rather than holding text, which lets
// one list serve every readout.
const std::vector<ResultLine>& ResultLines() {
    static const std::vector<ResultLine> lines{
        {"message", "luck-message", &LuckReadout::message, true, nullptr},
        {"standing", "standing", &LuckReadout::standing, false, StandingCompanionLine},
        {"interval", "interval", &LuckReadout::interval, false, IntervalCompanionLine},
        {"farmOrBuy", "farm-or-buy", &LuckReadout::farmOrBuy, false, FarmOrBuyCompanionLine},
        {"breakEven", "break-even", &LuckReadout::breakEven, false, nullptr},
        {"evening", "evening", &LuckReadout::evening, false, EveningCompanionLine},
        {"evenings", "evenings", &LuckReadout::evenings, false, nullptr},
    };
    return lines;
}

std::vector<std::string> CompanionResultLines(const FarmOutlook& outlook,
                                              const std::optional<Progress>& progress,
                                              std::string_view decimalSeparator) {
    std::vector<std::string> lines;
    for (const ResultLine& line : ResultLines()) {
        // Entries without a function must be skipped before the call below, as calling a null
        // pointer is undefined.
        if (line.companionLine == nullptr) {
            continue;
        }
        // A result with nothing to say adds no blank line: an outlook with only farmOrBuy set
        // gives a list of one.
        if (std::optional<std::string> text =
                line.companionLine(outlook, progress, decimalSeparator)) {
            lines.push_back(std::move(*text));
        }
    }
    return lines;
}

// The units stand in the headings because the cells are bare numbers. Order and count must match
// LuckRowCells.
const std::vector<std::string>& LuckTableColumns() {
    static const std::vector<std::string> columns{"Мобы", "Время, мин", "Стоимость времени, кк"};
    return columns;
}

// Mobs must not be negative, since the unsigned cast would turn -1 into a huge number. Time
// arrives in tenths, so 2651 with a comma reads "265,1".
std::vector<std::string> LuckRowCells(const LuckRow& row, std::string_view decimalSeparator) {
    return {WholeText(static_cast<uint128_t>(row.mobs)),
            TenthsText(row.minuteTenths, decimalSeparator), WholeText(row.costKk)};
}

} // namespace tallowick::luck
