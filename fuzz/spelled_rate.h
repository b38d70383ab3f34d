// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallowick::fuzz {

// The fuzzers' own reading of a rate, written apart from the program's: an
// optional sign and one or more ASCII digits whose value fits in 32 bits.
inline std::optional<std::int32_t> SpelledRate(std::string_view text) {
    std::size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    if (start == text.size()) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (std::size_t index = start; index < text.size(); ++index) {
        const char c = text[index];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{1} << 32) {
            magnitude = std::int64_t{1} << 32; // far enough out; keep scanning for stray characters
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace tallowick::fuzz
