// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A diary as a CSV file, one reader and one writer for the window, the page
// and the companion: UTF-8, the header "дата;минут;мобов;собрано", one
// evening a line in order, empty fields for no date or no minutes.

#include "diary/diary.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::luck {

// What the writer separates with: Excel with Russian settings opens a file
// by double-click into columns at the list separator, ";" there. Every
// reader here takes "," too.
inline constexpr char DiaryCsvSeparator = ';';

// The header's headings from the fields' list joined by `separator`,
// "дата,минут,мобов,собрано": a kept diary's header says what the file is.
std::string DiaryCsvHeader(char separator = ',');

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
// expect of a UTF-8 file, separated by DiaryCsvSeparator; every reader here
// takes it back.
std::string WriteDiaryCsv(const Diary& diary);

// Takes what spreadsheets write back too: windows-1251 for a file that is
// not UTF-8, a byte-order mark, "," for ";", CRLF, LF or CR alone, fields in
// double quotes and spaces around them, empty cells after the fourth, rows
// of empty cells after the last evening, a header in capitals, and dates
// written DD.MM.YYYY. Throws DiaryFileError, also for more than
// MostDiaryCsvBytes.
Diary ReadDiaryCsv(std::string_view file);

} // namespace tallowick::luck
