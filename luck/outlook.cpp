// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "outlook.h"

namespace tallowick::luck {

// Settles the table first, from the standing when there is progress and from the inputs otherwise,
// then weighs the decisions against it.
FarmOutlook ComputeOutlook(const LuckInputs& inputs, const std::optional<Progress>& progress,
                           const DecisionInputs& decisions) {
    FarmOutlook outlook{std::nullopt, std::nullopt, inputs, std::nullopt, std::nullopt};
    if (progress) {
        outlook.standing = MakeStanding(inputs, *progress);
        outlook.table = outlook.standing->rest;
        // Keeps the inputs matched to the table: 100 wanted with 30 collected leaves 70. At 0 left
        // the table is empty, so both decisions below are skipped.
        outlook.tableInputs.materials = outlook.standing->materialsLeft;
    } else {
        outlook.table = MakeLuckTable(inputs);
    }
    if (outlook.table && decisions.price) {
        outlook.farmOrBuy = WeighFarmOrBuy(outlook.tableInputs, *outlook.table, *decisions.price);
    }
    if (outlook.table && decisions.eveningMinutes) {
        outlook.evening =
            WeighEvening(outlook.tableInputs, *outlook.table, *decisions.eveningMinutes);
    }
    return outlook;
}

} // namespace tallowick::luck
