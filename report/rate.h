// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallowick {

// A rate written as a signed decimal integer: an optional "+" or "-", then
// ASCII digits only, within the signed 32-bit range. Anything else, spaces
// included, gives nullopt.
std::optional<std::int32_t> ParseRate(std::string_view text);

// The rate `steps` up (or down, when negative) from `rate`, kept within the
// signed 32-bit range: what the field's arrows give.
std::int32_t SteppedRate(std::int32_t rate, int steps);

} // namespace tallowick
