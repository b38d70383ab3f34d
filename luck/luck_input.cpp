// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_input.h"

#include "report/report.h"

#include <charconv>

namespace tallowick::luck {
namespace {

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Empty or all-zero digits become "0", never an empty view, so the result still reads as a number:
// "007" gives "7", "000" gives "0".
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// Boost takes a leading 0 for octal, which would turn "010" into 8, so the zeros have to go before
// the conversion.
cpp_int FromDigits(std::string_view digits) {
    return cpp_int(std::string(WithoutLeadingZeros(digits)));
}

cpp_int PowerOfTen(std::size_t exponent) {
    return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(exponent));
}

// Callers refuse a zero numerator or denominator first, so the divisor is at least 1; 2/500 is
// divided by 2 and becomes 1/250.
DropChance Reduced(cpp_int numerator, cpp_int denominator) {
    const cpp_int divisor = gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

DropChance ParseOdds(std::string_view text, std::size_t slash) {
    const std::string_view top = text.substr(0, slash);
    const std::string_view bottom = text.substr(slash + 1);
    if (!IsDigits(top) || !IsDigits(bottom)) {
        throw LuckInputError(LuckField::Chance, LuckProblem::NotANumber, text);
    }
    cpp_int numerator = FromDigits(top);
    cpp_int denominator = FromDigits(bottom);
    // This keeps out a zero denominator too: a numerator other than 0 is larger than it, so "1/0"
    // ends here, before Reduced divides.
    if (numerator == 0 || numerator > denominator) {
        throw LuckInputError(LuckField::Chance, LuckProblem::OutOfRange, text);
    }
    return Reduced(std::move(numerator), std::move(denominator));
}

DropChance ParsePercent(std::string_view text) {
    const std::size_t point = text.find_first_of(",.");
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Either side of the separator may be missing, so "5," and ",5" pass. A lone "," fails, and so
    // does a second separator, which is left inside the fraction.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !IsDigits(whole)) ||
        (!fraction.empty() && !IsDigits(fraction))) {
        throw LuckInputError(LuckField::Chance, LuckProblem::NotANumber, text);
    }
    // Trailing zeros of the fraction change nothing and would only make the
    // fraction's numbers longer.
    fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    whole = WithoutLeadingZeros(whole);
    // Below 10^-30 % a single material already takes more than 2^63 mobs;
    // saying so early spares building a power of ten as long as the text.
    constexpr std::size_t ZerosOfTheSmallestUsableChance = 30;
    // An empty fraction makes the search return npos, which is above the limit as well. So "0,00"
    // also lands here, and the choice below reports it as out of range, not as too small.
    if (whole == "0" && fraction.find_first_not_of('0') > ZerosOfTheSmallestUsableChance) {
        throw LuckInputError(LuckField::Chance,
                             fraction.empty() ? LuckProblem::OutOfRange : LuckProblem::TooSmall,
                             text);
    }
    // Joining the digits drops the separator, and the power of ten makes up for it: "17,07" gives
    // 1707 / 10000, while "0,46" gives "046", read as 46, over 10000, which reduces to 23/5000.
    cpp_int numerator = FromDigits(std::string(whole) + std::string(fraction));
    cpp_int denominator = 100 * PowerOfTen(fraction.size());
    if (numerator == 0 || numerator > denominator) {
        throw LuckInputError(LuckField::Chance, LuckProblem::OutOfRange, text);
    }
    return Reduced(std::move(numerator), std::move(denominator));
}

std::int64_t ParseWhole(std::string_view text, LuckField field, std::int64_t largest,
                        std::uint64_t smallest = 1) {
    std::string_view digits = text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (!IsDigits(digits)) {
        throw LuckInputError(field, LuckProblem::NotANumber, text);
    }
    digits = WithoutLeadingZeros(digits);
    std::uint64_t value = 0;
    // Past 64 unsigned bits from_chars reports an error. A value between the signed and the
    // unsigned maximum still parses and is refused by the comparison with `largest`, so the final
    // cast cannot change it.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value < smallest ||
        value > static_cast<std::uint64_t>(largest)) {
        throw LuckInputError(field, LuckProblem::OutOfRange, text);
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

// The text is copied, so the error may outlive the view it was made from. what() is the same for
// every input; the details are in the fields.
LuckInputError::LuckInputError(LuckField field, LuckProblem problem, std::string_view text)
    : std::invalid_argument("unusable luck input")
    , field_(field)
    , problem_(problem)
    , text_(text) {}

DropChance ParseDropChance(std::string_view text) {
    // The slash alone picks the form: "0,5/100" is read as odds and refused for its comma.
    const std::size_t slash = text.find('/');
    return slash == std::string_view::npos ? ParsePercent(text) : ParseOdds(text, slash);
}

std::int64_t ParseMaterials(std::string_view text) {
    return ParseWhole(text, LuckField::Materials, MaxMaterials);
}

std::int64_t ParseKillRate(std::string_view text) {
    return ParseWhole(text, LuckField::Rate, MaxKillRate);
}

std::int64_t ParseIncome(std::string_view text) {
    return ParseWhole(text, LuckField::Income, MaxIncome);
}

std::int64_t ParseKilled(std::string_view text) {
    // Zero is a valid count here, so the default minimum of 1 is overridden.
    return ParseWhole(text, LuckField::Killed, MaxKilled, 0);
}

std::int64_t ParseCollected(std::string_view text) {
    // Checked on its own only; it is not compared with the mobs killed here.
    return ParseWhole(text, LuckField::Collected, MaxKilled, 0);
}

int LevelNumber(std::size_t tableIndex) {
    // at() throws std::out_of_range for an index beyond the table.
    return LevelTable.at(tableIndex).level;
}

std::optional<std::int64_t> MaterialsOfLevel(int level) {
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        if (LevelNumber(index) == level) {
            return LevelTable[index].materials;
        }
    }
    return std::nullopt;
}

} // namespace tallowick::luck
