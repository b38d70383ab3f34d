// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallowick::cli {

// A file named in UTF-8, as the command line gives it on every system;
// on Windows, std::string's own conversion would take the ANSI code page.
inline std::filesystem::path PathOfUtf8(std::string_view utf8) {
    const std::u8string text(utf8.begin(), utf8.end());
    return {text};
}

} // namespace tallowick::cli
