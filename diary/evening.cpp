// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "evening.h"

#include "diary/diary_text.h"
#include "luck_view/luck_input.h"

#include <algorithm>
#include <array>

namespace tallowick::luck {
namespace {

// The number a date's digits write: its shape says they are digits.
int DigitsValue(std::string_view digits) {
    // "12" goes 1, then 1 * 10 + 2 = 12. Callers pass at most four digits, so the value cannot
    // overflow.
    int value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

// A field's whole number, read as the luck fields read theirs.
std::optional<std::int64_t> FieldWhole(std::string_view text, std::int64_t smallest,
                                       std::int64_t largest) {
    const WholeReading read = ReadWhole(text, smallest, largest);
    return read.problem == WholeProblem::None ? std::optional<std::int64_t>(read.value)
                                              : std::nullopt;
}

bool IsLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12; otherwise at() throws.
int DaysIn(int month, int year) {
    constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days.at(static_cast<std::size_t>(month - 1));
}

// Rebuilds the date from the original digits, so leading zeros stay and the result is always
// YYYY-MM-DD.
std::optional<std::string> DateOf(std::string_view year, std::string_view month,
                                  std::string_view day) {
    const int y = DigitsValue(year);
    const int m = DigitsValue(month);
    const int d = DigitsValue(day);
    // The month is checked before DaysIn is called with it. The thirty-first of April fails here,
    // as does the year 0000.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysIn(m, y)) {
        return std::nullopt;
    }
    return std::string(year) + "-" + std::string(month) + "-" + std::string(day);
}

const DiaryFieldInfo& InfoOf(DiaryField field) {
    // The enumerator's value is the index, so DiaryFields must list the fields in the enum's
    // order.
    return DiaryFields().at(static_cast<std::size_t>(field));
}

[[noreturn]] void Refuse(DiaryField field, bool moreThanKilled = false) {
    const DiaryFieldInfo& info = InfoOf(field);
    // Cuts the caption's final colon, a single byte, and puts it back with a space, giving "Минут
    // фарма: нужно…". A caption must therefore end in a colon.
    throw DiaryInputError(field, moreThanKilled,
                          info.caption.substr(0, info.caption.size() - 1) + ": " + info.takes +
                              ".");
}

} // namespace

std::optional<std::string> ReadDate(std::string_view text) {
    if (!HasDateShape(text)) {
        return std::nullopt;
    }
    // The shape check has ensured ten characters, so the fixed positions exist. 17.12.2026 is
    // taken apart from the end and comes out as 2026-12-17.
    if (text[4] == '-') {
        return DateOf(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
    }
    return DateOf(text.substr(6, 4), text.substr(3, 2), text.substr(0, 2));
}

// Judges the layout only: 99.99.9999 passes here and is refused by ReadDate.
bool HasDateShape(std::string_view text) {
    if (text.size() != 10) {
        return false;
    }
    const bool iso = text[4] == '-' && text[7] == '-';
    const bool russian = text[2] == '.' && text[5] == '.';
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Text of neither shape is scanned as if it had dots, so digits alone prove nothing and
        // the final return must still ask for a shape.
        const bool separator = iso ? at == 4 || at == 7 : at == 2 || at == 5;
        if (!separator && (text[at] < '0' || text[at] > '9')) {
            return false;
        }
    }
    return iso || russian;
}

// Built once, so references into it stay valid. The same entries serve refusals, through the
// caption and what the field takes, and the table's headings.
const std::vector<DiaryFieldInfo>& DiaryFields() {
    static const std::vector<DiaryFieldInfo> fields{
        {DiaryField::Date, "date", "Дата вечера:",
         "нужна настоящая дата вида 2026-12-17 или 17.12.2026, или ничего", "Дата", "дата"},
        {DiaryField::Minutes, "minutes", "Минут фарма:",
         "нужно целое число от 1 до " + CountText(MostMinutesAnEvening) + ", или ничего", "Минут",
         "минут"},
        {DiaryField::Killed, "killed", "Убито за вечер:",
         "нужно целое число от 0 до " + CountText(MostMobsAnEvening), "Мобов", "мобов"},
        {DiaryField::Collected, "collected", "Собрано за вечер:",
         "нужно целое число от 0 до " + CountText(MostMobsAnEvening) +
             ", не больше, чем убито: с моба падает не больше одного материала",
         "Собрано", "собрано"},
    };
    return fields;
}

DiaryInputError::DiaryInputError(DiaryField field, bool moreThanKilled, const std::string& message)
    : std::invalid_argument(message)
    , field_(field)
    , moreThanKilled_(moreThanKilled) {}

// Checks the fields in order and throws for the first bad one. A date or minutes may be empty and
// are then left unset.
DiaryEvening ReadEvening(std::string_view date, std::string_view minutes, std::string_view killed,
                         std::string_view collected) {
    DiaryEvening evening;
    // Trimmed before the tests for emptiness, so a field of spaces counts as not filled in.
    date = WithoutSurroundingSpaces(date);
    minutes = WithoutSurroundingSpaces(minutes);
    if (!date.empty()) {
        const std::optional<std::string> read = ReadDate(date);
        if (!read) {
            Refuse(DiaryField::Date);
        }
        evening.date = *read;
    }
    if (!minutes.empty()) {
        evening.minutes = FieldWhole(minutes, 1, MostMinutesAnEvening);
        if (!evening.minutes) {
            Refuse(DiaryField::Minutes);
        }
    }
    const auto mobs = FieldWhole(killed, 0, MostMobsAnEvening);
    if (!mobs) {
        Refuse(DiaryField::Killed);
    }
    const auto drops = FieldWhole(collected, 0, MostMobsAnEvening);
    if (!drops || *drops > *mobs) {
        // The flag separates a readable number that exceeds the killed mobs from one that could
        // not be read: with 10 killed, "12" sets it and "abc" does not.
        Refuse(DiaryField::Collected, drops.has_value());
    }
    evening.mobs = *mobs;
    evening.collected = *drops;
    return evening;
}

bool KeepsTheLimits(const DiaryEvening& evening) {
    // A stored date must read back as itself, so a real date written 17.12.2026 fails here; only
    // YYYY-MM-DD is kept.
    const bool dateKept = evening.date.empty() || ReadDate(evening.date) == evening.date;
    const bool minutesKept =
        !evening.minutes || (*evening.minutes >= 1 && *evening.minutes <= MostMinutesAnEvening);
    return dateKept && minutesKept && evening.mobs >= 0 && evening.mobs <= MostMobsAnEvening &&
           evening.collected >= 0 && evening.collected <= evening.mobs;
}

// Keeps the order and drops the dates.
std::vector<LoggedEvening> LoggedEvenings(const std::vector<DiaryEvening>& evenings) {
    std::vector<LoggedEvening> logged;
    logged.reserve(evenings.size());
    for (const DiaryEvening& evening : evenings) {
        logged.push_back({evening.minutes, evening.mobs, evening.collected});
    }
    return logged;
}

// Fills evenings up to the limit, without date or minutes. If the limit were 100, 250 killed and
// 120 collected would give mobs 100, 100, 50 and collected 100, 20, 0. The collected count must
// not exceed the killed one, or the excess is dropped; 0 killed gives no evenings.
std::vector<DiaryEvening> EveningsOfCounts(std::int64_t killed, std::int64_t collected) {
    std::vector<DiaryEvening> evenings;
    for (std::int64_t left = killed; left > 0; left -= MostMobsAnEvening) {
        const std::int64_t mobs = std::min(left, MostMobsAnEvening);
        evenings.push_back(
            {"", std::nullopt, mobs, evenings.empty() ? std::min(collected, mobs) : 0});
    }
    // What the first could not hold goes into the next ones.
    std::int64_t more = collected - (evenings.empty() ? 0 : evenings.front().collected);
    for (std::size_t index = 1; index < evenings.size() && more > 0; ++index) {
        // Capped by the evening's own mobs, which keeps collected within killed on each evening.
        evenings[index].collected = std::min(more, evenings[index].mobs);
        more -= evenings[index].collected;
    }
    return evenings;
}

} // namespace tallowick::luck
