// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_csv.h"

#include <algorithm>
#include <vector>

namespace tallowick::luck {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
const std::size_t FieldsALine = DiaryFields().size();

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

// The file's lines without their ends, and without empty last lines.
std::vector<std::string_view> LinesOf(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t end = std::min(file.find('\n'), file.size());
        std::string_view line = file.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        file.remove_prefix(std::min(end + 1, file.size()));
    }
    // A spreadsheet may end the file with an empty line.
    while (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

DiaryEvening EveningOf(const std::vector<std::string>& fields, std::size_t number) {
    if (fields.size() != FieldsALine) {
        throw DiaryFileError(number, "нужно 4 поля, а не " + std::to_string(fields.size()));
    }
    try {
        return ReadEvening(fields[0], fields[1], fields[2], fields[3]);
    } catch (const DiaryInputError& error) {
        switch (error.field()) {
        case DiaryField::Date:
            throw DiaryFileError(number, "дата не вида 2026-12-17 или 17.12.2026");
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

bool IsHeader(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields) {
        joined += (joined.empty() ? "" : ",") + field;
    }
    return fields.size() == FieldsALine && joined == DiaryCsvHeader();
}

std::string NoneOr(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : std::string();
}

} // namespace

const std::string& DiaryCsvHeader() {
    static const std::string header = [] {
        std::string joined;
        for (const DiaryFieldInfo& info : DiaryFields()) {
            joined += (joined.empty() ? "" : ",") + info.csvHeading;
        }
        return joined;
    }();
    return header;
}

DiaryFileError::DiaryFileError(std::size_t line, const std::string& what)
    : std::runtime_error("строка " + std::to_string(line) + ": " + what)
    , line_(line) {}

std::string WriteDiaryCsv(const Diary& diary) {
    std::string file(ByteOrderMark);
    file += DiaryCsvHeader();
    file += "\r\n";
    for (const DiaryEvening& evening : diary) {
        file += evening.date + "," + NoneOr(evening.minutes) + "," + std::to_string(evening.mobs) +
                "," + std::to_string(evening.collected) + "\r\n";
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
    const std::vector<std::string_view> lines = LinesOf(file);
    const std::string_view first = lines.empty() ? std::string_view() : lines.front();
    // A spreadsheet with Russian settings separates with ";" and writes the
    // header so too.
    const char separator = first.find(';') != std::string_view::npos ? ';' : ',';
    if (!IsHeader(FieldsOf(first, separator, 1))) {
        throw DiaryFileError(1, "нет заголовка " + DiaryCsvHeader());
    }
    std::vector<DiaryEvening> diary;
    std::vector<LoggedEvening> logged;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::size_t number = index + 1;
        if (diary.size() == MostEvenings) {
            throw DiaryFileError(number, "вечеров больше " + std::to_string(MostEvenings));
        }
        diary.push_back(EveningOf(FieldsOf(lines[index], separator, number), number));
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
