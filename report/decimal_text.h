// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <charconv>
#include <concepts>
#include <string>

namespace tallowick {

// Appends an integer in plain decimal: a "-" when negative, no grouping.
template <std::integral Integer> void AppendDecimal(std::string& text, Integer number) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    text.append(buffer, result.ptr);
}

} // namespace tallowick
