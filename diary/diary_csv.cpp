// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_csv.h"

#include "diary/text_encoding.h"
#include "luck_view/luck_input.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tallowick::luck {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
std::size_t FieldsALine() {
    return DiaryFields().size();
}

std::string MobsRange() {
    return "от 0 до " + std::to_string(MostMobsAnEvening);
}

// One line's fields, split at `separator` outside double quotes; a quoted
// field's doubled quotes are one.
std::vector<std::string> FieldsOf(std::string_view line, char separator, std::size_t number) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quoted) {
            if (c == '"' && at + 1 < line.size() && line[at + 1] == '"') {
                fields.back() += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) {
        throw DiaryFileError(number, "кавычка не закрыта");
    }
    return fields;
}

// The file's lines without their ends, which are CRLF, LF or CR alone (an
// old Mac's export).
std::vector<std::string_view> LinesOf(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t end = std::min(file.find_first_of("\r\n"), file.size());
        lines.push_back(file.substr(0, end));
        const bool crlf = file.substr(end).starts_with("\r\n");
        file.remove_prefix(std::min(end + (crlf ? 2 : 1), file.size()));
    }
    return lines;
}

// A line's cells, trimmed, without the empty ones after the last of a
// diary's: a spreadsheet writes an empty column after the last.
std::vector<std::string> CellsOf(std::string_view line, char separator, std::size_t number) {
    std::vector<std::string> cells = FieldsOf(line, separator, number);
    for (std::string& cell : cells) {
        cell = std::string(WithoutSurroundingSpaces(cell));
    }
    while (cells.size() > FieldsALine() && cells.back().empty()) {
        cells.pop_back();
    }
    return cells;
}

bool AllEmpty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string& cell) { return cell.empty(); });
}

DiaryEvening EveningOf(const std::vector<std::string>& fields, std::size_t number) {
    if (fields.size() != FieldsALine()) {
        throw DiaryFileError(number, "нужно 4 поля, а не " + std::to_string(fields.size()));
    }
    try {
        return ReadEvening(fields[0], fields[1], fields[2], fields[3]);
    } catch (const DiaryInputError& error) {
        switch (error.field()) {
        case DiaryField::Date:
            throw DiaryFileError(number, HasDateShape(fields[0])
                                             ? "нет такого дня " + fields[0]
                                             : "дата не вида 2026-12-17 или 17.12.2026");
        case DiaryField::Minutes:
            throw DiaryFileError(number, "минут нужно от 1 до " +
                                             std::to_string(MostMinutesAnEvening) + " или ничего");
        case DiaryField::Killed:
            throw DiaryFileError(number, "мобов нужно целое число " + MobsRange());
        case DiaryField::Collected:
            break;
        }
        throw DiaryFileError(number, error.moreThanKilled()
                                         ? "собрано больше, чем мобов"
                                         : "собрано нужно целое число " + MobsRange());
    }
}

// Typed by hand it may have capitals: "Дата; Минут; Мобов; Собрано".
bool IsHeader(const std::vector<std::string>& cells) {
    const std::vector<DiaryFieldInfo>& fields = DiaryFields();
    if (cells.size() != fields.size()) {
        return false;
    }
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (SmallLetters(cells[column]) != fields[column].csvHeading) {
            return false;
        }
    }
    return true;
}

// The line a byte of the file stands on, counted as the reader counts: the
// last of the lines up to it, the byte being no line end.
std::size_t LineAt(std::string_view file, std::size_t at) {
    return LinesOf(file.substr(0, at + 1)).size();
}

// The file as UTF-8: as it is, or read as windows-1251 when it is not
// UTF-8, as Excel with Russian settings and Windows Notepad write it.
std::string AsUtf8(std::string_view file) {
    const std::optional<std::size_t> notUtf8 = FirstNotUtf8(file);
    if (!notUtf8) {
        return std::string(file);
    }
    FromWindows1251 read = Utf8FromWindows1251(file);
    if (read.undefinedAt) {
        throw DiaryFileError(LineAt(file, *read.undefinedAt),
                             "файл не в UTF-8 и не в windows-1251");
    }
    return std::move(read.utf8);
}

std::string NoneOr(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : std::string();
}

} // namespace

std::string DiaryCsvHeader(char separator) {
    std::string joined;
    for (const DiaryFieldInfo& info : DiaryFields()) {
        joined += (joined.empty() ? "" : std::string(1, separator)) + info.csvHeading;
    }
    return joined;
}

DiaryFileError::DiaryFileError(std::size_t line, const std::string& what)
    : std::runtime_error("строка " + std::to_string(line) + ": " + what)
    , line_(line) {}

std::string WriteDiaryCsv(const Diary& diary) {
    std::string file(ByteOrderMark);
    file += DiaryCsvHeader(DiaryCsvSeparator);
    file += "\r\n";
    for (const DiaryEvening& evening : diary) {
        file += evening.date + DiaryCsvSeparator + NoneOr(evening.minutes) + DiaryCsvSeparator +
                std::to_string(evening.mobs) + DiaryCsvSeparator +
                std::to_string(evening.collected) + "\r\n";
    }
    return file;
}

Diary ReadDiaryCsv(std::string_view file) {
    if (file.size() > MostDiaryCsvBytes) {
        throw DiaryFileError(1, "файл слишком велик для дневника");
    }
    if (file.starts_with(ByteOrderMark)) {
        file.remove_prefix(ByteOrderMark.size());
    }
    const std::string text = AsUtf8(file);
    std::vector<std::string_view> lines = LinesOf(text);
    const std::string_view first = lines.empty() ? std::string_view() : lines.front();
    // A spreadsheet with Russian settings separates with ";" and writes the
    // header so too.
    const char separator = first.find(';') != std::string_view::npos ? ';' : ',';
    if (!IsHeader(CellsOf(first, separator, 1))) {
        throw DiaryFileError(1, "нет заголовка " + DiaryCsvHeader(','));
    }
    // Rows of empty cells after the last evening, which spreadsheets write
    // for formatted rows, are no evenings; nor is a last empty line.
    while (lines.size() > 1 && AllEmpty(CellsOf(lines.back(), separator, lines.size()))) {
        lines.pop_back();
    }
    std::vector<DiaryEvening> diary;
    std::vector<LoggedEvening> logged;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::size_t number = index + 1;
        if (diary.size() == MostEvenings) {
            throw DiaryFileError(number, "вечеров больше " + std::to_string(MostEvenings));
        }
        diary.push_back(EveningOf(CellsOf(lines[index], separator, number), number));
        logged.push_back({diary.back().minutes, diary.back().mobs, diary.back().collected});
    }
    try {
        SumDiary(logged);
    } catch (const std::out_of_range&) {
        throw DiaryFileError(lines.size(), "мобов в сумме больше, чем можно сосчитать");
    }
    return Diary(std::move(diary));
}

} // namespace tallowick::luck
