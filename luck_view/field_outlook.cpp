// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "field_outlook.h"

#include <string>

namespace tallowick::luck {

// Runs ComputeOutlook and rethrows its two refusals as LuckInputError for the chance or the
// collected field; the collected count is written back as digits, since no typed text is at hand
// here.
FarmOutlook OutlookOfFields(const LuckInputs& inputs, const std::optional<Progress>& progress,
                            const DecisionInputs& decisions) {
    try {
        return ComputeOutlook(inputs, progress, decisions);
    } catch (const ChanceTooSmall& error) {
        throw AsInputError(error);
    } catch (const MoreCollectedThanKilled& error) {
        throw AsInputError(error, std::to_string(progress ? progress->collected : 0));
    }
}

} // namespace tallowick::luck
