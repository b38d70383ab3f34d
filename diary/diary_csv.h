// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A diary as a CSV file, one reader and one writer for the window, the page
// and the companion: UTF-8, the header "дата,минут,мобов,собрано", one
// evening a line in order, empty fields for no date or no minutes.

#include "diary/diary.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::luck {

// "дата,минут,мобов,собрано", from the fields' list: a kept diary's header
// says what the file is.
const std::string& DiaryCsvHeader();

// The name a saved diary is offered under.
inline constexpr std::string_view DiaryCsvFileName = "дневник.csv";

// A file that cannot be used, refused whole: "строка 3: собрано больше, чем
// мобов".
class DiaryFileError : public std::runtime_error {
public:
    DiaryFileError(std::size_t line, const std::string& what);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// Ten thousand evenings fit in far less: a larger file is no diary.
inline constexpr std::size_t MostDiaryCsvBytes = 4 * 1024 * 1024;

// With a byte-order mark and CRLF line ends, as spreadsheets on Windows
// expect of a UTF-8 file; every reader here takes it back.
std::string WriteDiaryCsv(const Diary& diary);

// Takes what spreadsheets write back too: a byte-order mark, ";" for ",",
// CRLF or LF, fields in double quotes, a last empty line, and dates written
// DD.MM.YYYY. Throws DiaryFileError, also for more than MostDiaryCsvBytes.
Diary ReadDiaryCsv(std::string_view file);

} // namespace tallowick::luck
