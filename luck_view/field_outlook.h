// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The numbers' outlook for fields already read, with what the numbers
// refuse said as the field that holds it. The luck view and the companion
// both take theirs from here; nothing of the picture comes with it.

#include "luck/outlook.h"
#include "luck_view/luck_input.h"

#include <optional>

namespace tallowick::luck {

// Throws LuckInputError: a chance too small for the table, more collected
// than killed.
FarmOutlook OutlookOfFields(const LuckInputs& inputs, const std::optional<Progress>& progress,
                            const DecisionInputs& decisions = {});

} // namespace tallowick::luck
