// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A pool's address on a tallowick-pool server, and the keys that write to
// it: their forms, as the server and its clients both check them.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tallowick::luck {

// A pool's address: 128 bits as 32 lowercase hex digits.
inline constexpr std::size_t PoolIdDigits = 32;

inline bool IsPoolId(std::string_view text) {
    return text.size() == PoolIdDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A key is 32 to 128 letters of the URL-safe alphabet: at least 128 bits
// for a key made at random, nothing a header or a log could split.
inline constexpr std::size_t FewestKeyCharacters = 32;
inline constexpr std::size_t MostKeyCharacters = 128;

inline bool IsWellFormedKey(std::string_view text) {
    return text.size() >= FewestKeyCharacters && text.size() <= MostKeyCharacters &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

} // namespace tallowick::luck
