// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_text.h"

#include "luck_view/luck_fields.h"
#include "report/decimal_text.h"

#include <array>

namespace tallowick::luck {

// Writes the numbers and results of the luck calculation as Russian text, for one-line listings
// and for full sentences. Numbers go from the inside out: WholeText writes the digits, TenthsText
// splits off one decimal, and the row and standing texts build on them. Percentages of a chance
// interval take their own path through ThreeDigitPercentText and ChanceRangeText. Nothing is
// stored between calls, and the decimal separator is handed down from the caller. WholeText peels
// off 19-digit pieces from the low end, then writes them from the high end.
std::string WholeText(const uint128_t& number) {
    // In 19-digit pieces that std::to_chars can write; Boost's own str()
    // trips GCC 12's -Wrestrict in optimised builds.
    constexpr std::uint64_t Piece = 10'000'000'000'000'000'000ULL;
    std::array<std::uint64_t, 3> pieces{}; // 2^128 has 39 digits
    std::size_t count = 0;
    uint128_t rest = number;
    // The body runs once even for 0, so there is a piece to write and the text is "0" rather than
    // empty.
    do {
        pieces[count++] = static_cast<std::uint64_t>(rest % Piece);
        rest /= Piece;
    } while (rest != 0);
    std::string text;
    AppendDecimal(text, pieces[count - 1]);
    // The top piece is already written without padding. This walks from the piece below it down to
    // piece 0, and does nothing when there is one piece.
    for (std::size_t index = count - 1; index-- > 0;) {
        std::string digits;
        AppendDecimal(digits, pieces[index]);
        // A lower piece loses its leading zeros when written, so they are put back. For 10^19 + 5
        // the pieces are 5 and 1: "1", then 18 zeros, then "5"; without the padding it would read
        // "15".
        text.append(19 - digits.size(), '0');
        text += digits;
    }
    return text;
}

// The last digit is written even when it is 0, and so is a zero whole part: 960 gives "96,0" and 5
// gives "0,5".
std::string TenthsText(const uint128_t& tenths, std::string_view decimalSeparator) {
    std::string text = WholeText(tenths / 10);
    text += decimalSeparator;
    text += static_cast<char>('0' + static_cast<int>(tenths % 10));
    return text;
}

std::string ChanceText(std::string_view typedChance, std::string_view decimalSeparator) {
    // Odds are returned before any rewriting, because neither a decimal separator nor a percent
    // sign belongs in them.
    if (typedChance.find('/') != std::string_view::npos) {
        return std::string(typedChance);
    }
    std::string text;
    for (const char c : typedChance) {
        if (c == ',' || c == '.') {
            text += decimalSeparator;
        } else {
            text += c;
        }
    }
    return text + "%";
}

namespace {

std::string MeanLabel() {
    return "в среднем";
}

std::string LuckLabel(int percent) {
    std::string label = "удача ";
    AppendDecimal(label, percent);
    return label + "%";
}

} // namespace

std::string LuckRowLine(std::string_view label, const LuckRow& row,
                        std::string_view decimalSeparator) {
    std::string line(label);
    line += " | мобы ";
    AppendDecimal(line, row.mobs);
    line += " | время ";
    line += TenthsText(row.minuteTenths, decimalSeparator);
    line += " | стоимость времени ";
    line += WholeText(row.costKk);
    line += "кк";
    return line;
}

std::vector<std::string> LuckRowNames() {
    std::vector<std::string> names{MeanLabel()};
    // The names follow LuckPercents with the mean in front; LuckLines pairs them with rows purely
    // by position, so both orders must change together.
    for (const int percent : LuckPercents) {
        names.push_back(LuckLabel(percent));
    }
    return names;
}

std::vector<std::string> LuckLines(const LuckTable& table, std::string_view decimalSeparator) {
    const std::vector<std::string> names = LuckRowNames();
    std::vector<std::string> lines;
    for (const LuckRow& row : RowsInOrder(table)) {
        // The number of lines written so far is the index of the current row. A row without a name
        // makes at() throw instead of reading past the end.
        lines.push_back(LuckRowLine(names.at(lines.size()), row, decimalSeparator));
    }
    return lines;
}

std::string LuckInputsLine(std::string_view typedChance, const LuckInputs& inputs,
                           std::optional<int> level, std::string_view decimalSeparator) {
    std::string line = "шанс " + ChanceText(typedChance, decimalSeparator) + " | материалов ";
    AppendDecimal(line, inputs.materials);
    // The level is mentioned when there is one; a level of 0 would still be written, since the
    // test is for presence.
    if (level) {
        line += " (уровень ";
        AppendDecimal(line, *level);
        line += ")";
    }
    line += " | мобов в минуту ";
    AppendDecimal(line, inputs.killRate);
    line += " | доход ";
    AppendDecimal(line, inputs.income);
    line += "кк в минуту";
    return line;
}

namespace {

// Shared by the line and the sentence, which differ in the case of the first letter. The tenths
// must not be negative: the cast to unsigned would turn -1 into a huge percentage.
std::string AheadTextAfter(std::string_view opening, int aheadTenths,
                           std::string_view decimalSeparator) {
    return std::string(opening) + TenthsText(static_cast<unsigned>(aheadTenths), decimalSeparator) +
           "% игроков";
}

} // namespace

std::string AheadText(int aheadTenths, std::string_view decimalSeparator) {
    return AheadTextAfter("больше собрали бы ", aheadTenths, decimalSeparator);
}

std::string LeftText(std::int64_t materialsLeft) {
    // Having collected more than was needed makes the remainder negative, and that reads as
    // finished too.
    if (materialsLeft <= 0) {
        return "всё собрано";
    }
    std::string text = "осталось ";
    AppendDecimal(text, materialsLeft);
    return text;
}

std::string StandingLine(const Progress& progress, const Standing& standing,
                         std::string_view decimalSeparator) {
    std::string line = "уже убито ";
    AppendDecimal(line, progress.killed);
    line += " | собрано ";
    AppendDecimal(line, progress.collected);
    line += " | " + AheadText(standing.aheadTenths, decimalSeparator);
    line += " | " + LeftText(standing.materialsLeft);
    return line;
}

std::string StandingSentence(const Standing& standing, std::string_view decimalSeparator) {
    return AheadTextAfter("Больше собрали бы ", standing.aheadTenths, decimalSeparator) + ", " +
           LeftText(standing.materialsLeft) + ".";
}

// The value is digits times ten to the exponent, and the text is made by placing the separator
// among the digits, so no floating-point rounding comes in.
std::string ThreeDigitPercentText(const ThreeDigitPercent& percent,
                                  std::string_view decimalSeparator) {
    if (percent.digits == 0) {
        return "0";
    }
    const std::string digits = std::to_string(percent.digits);
    // No decimals are needed here: digits 100 with exponent 0 give "100", and each higher exponent
    // adds one zero.
    if (percent.exponent >= 0) {
        return digits + std::string(static_cast<std::size_t>(percent.exponent), '0');
    }
    const auto decimals = static_cast<std::size_t>(-percent.exponent);
    // The separator falls inside the digits: 715 with exponent -2 has 2 decimals, leaving 1 whole
    // digit, so "7,15".
    if (decimals < digits.size()) {
        const std::size_t whole = digits.size() - decimals;
        return digits.substr(0, whole) + std::string(decimalSeparator) + digits.substr(whole);
    }
    // Appended one by one: "0" + std::string(...) trips g++ 12's -Wrestrict
    // false positive when MinGW's g++ inlines it.
    std::string text = "0";
    text.append(decimalSeparator);
    // Zeros fill the gap between the separator and the digits: 457 with exponent -4 needs 4
    // decimals and has 3, so one zero gives "0,0457". With exactly as many decimals as digits
    // nothing is added, as in "0,457".
    text.append(decimals - digits.size(), '0');
    text.append(digits);
    return text;
}

std::string ChanceRangeText(const ChanceInterval& interval, std::string_view decimalSeparator) {
    return "шанс от " + ThreeDigitPercentText(interval.lower, decimalSeparator) + "% до " +
           ThreeDigitPercentText(interval.upper, decimalSeparator) + "% (95%)";
}

std::string IntervalLine(const ChanceInterval& interval, std::string_view decimalSeparator) {
    return "по вашим мобам " + ChanceRangeText(interval, decimalSeparator);
}

std::string IntervalSentence(const ChanceInterval& interval, std::string_view decimalSeparator) {
    return "По вашим мобам " + ChanceRangeText(interval, decimalSeparator) + ".";
}

std::string ProblemText(const LuckInputError& error) {
    // The two combinations with their own wording come first; any other problem falls through to
    // the general text made of the field's short name and what it takes.
    if (error.field() == LuckField::Chance && error.problem() == LuckProblem::TooSmall) {
        return "Шанс слишком мал: столько мобов не сосчитать.";
    }
    if (error.field() == LuckField::Collected && error.problem() == LuckProblem::MoreThanKilled) {
        return "Уже собрано: не больше, чем убито мобов, ведь с моба падает не больше одного "
               "материала.";
    }
    const LuckFieldInfo& info = InfoOf(error.field());
    return info.shortName + ": " + info.takes + ".";
}

} // namespace tallowick::luck
