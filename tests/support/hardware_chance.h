// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "report/chance.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallowick::test {

// True where long double is the x87 extended format, so that the hardware
// path below computes exactly what the report specifies.
inline constexpr bool HardwareHasExtendedFormat = LDBL_MANT_DIG == 64;

// The chance computed by the processor in long double, in the order the
// report prescribes. Throws DivisionByZeroError for rate 0.
long double HardwareChance(std::int32_t rate, int cost, int materials);

ExtendedValue ToExtendedValue(long double value);

// An independent formatter: the C library's exact 18-digit conversion, then
// half up at the second decimal on the digit string.
std::string HardwareChanceText(std::int32_t rate, int cost, int materials,
                               std::string_view decimalSeparator);

} // namespace tallowick::test
