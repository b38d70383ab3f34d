// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The two encodings a Russian player's files come in: UTF-8, and
// windows-1251, which Excel with Russian settings and Windows Notepad write.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallowick::luck {

// Where the text stops being valid UTF-8 (an overlong form, a surrogate or
// a code point beyond U+10FFFF is not); none when it is valid throughout.
std::optional<std::size_t> FirstNotUtf8(std::string_view text);

// The text read as windows-1251, in UTF-8; where a byte that windows-1251
// leaves undefined (0x98) stands, when one does.
struct FromWindows1251 {
    std::string utf8;
    std::optional<std::size_t> undefinedAt;
};
FromWindows1251 Utf8FromWindows1251(std::string_view text);

// Latin and Cyrillic capitals (Ё too) as small letters; other text as it is.
std::string SmallLetters(std::string_view utf8);

} // namespace tallowick::luck
