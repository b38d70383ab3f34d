// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "diary/diary.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::cli {

// A diary file that cannot be read or used; the message names the file and,
// for what is in it, the line.
class DiaryFileUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a farm diary's CSV file, named in UTF-8. Throws DiaryFileUnusable.
luck::Diary ReadDiaryFile(std::string_view utf8Path);

} // namespace tallowick::cli
