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

// The text's code points; a byte that begins no UTF-8 sequence stands as
// U+FFFD.
std::u32string CodePoints(std::string_view utf8);
std::string Utf8(std::u32string_view codes);

// The capitals of the alphabets players write (Latin with its European
// letters, Greek, Cyrillic, Armenian) as small letters; any other
// character as it is. A diary's headings and farm names are compared so.
char32_t SmallLetter(char32_t code);
std::string SmallLetters(std::string_view utf8);

} // namespace tallowick::luck
