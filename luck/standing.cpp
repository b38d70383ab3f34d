// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "standing.h"

#include "luck/tail_share.h"

namespace tallowick::luck {

// Ranks the player by kills and drops so far, then builds a table for what is missing.
Standing MakeStanding(const LuckInputs& inputs, const Progress& progress) {
    // MoreDropsTenths would answer 0 for such counts instead of failing.
    if (progress.collected > progress.killed) {
        throw MoreCollectedThanKilled();
    }
    Standing standing;
    standing.aheadTenths = MoreDropsTenths(inputs.chance, {progress.killed, progress.collected});
    // Collecting beyond the need leaves materialsLeft at 0, not negative, and rest empty.
    if (progress.collected < inputs.materials) {
        standing.materialsLeft = inputs.materials - progress.collected;
        LuckInputs left = inputs;
        left.materials = standing.materialsLeft;
        standing.rest = MakeLuckTable(left);
    }
    return standing;
}

} // namespace tallowick::luck
