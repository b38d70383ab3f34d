// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_input.h"

#include "luck_view/luck_fields.h"
#include "report/report.h"

#include <charconv>

namespace tallowick::luck {
namespace {

// Turns typed text into exact numbers, or throws LuckInputError with the field, the problem and
// the text. A chance is split by its slash into odds or a percent, and both end as a reduced
// fraction; percents and prices share ReadDecimal and stay big integers throughout, so nothing is
// rounded. Whole numbers pass through ParseWhole, which takes the range from the luck field list
// and turns the problem ReadWhole returns into an exception. Digits are checked before any
// conversion, since the conversions rely on it.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Both "000" and an empty text give "0", which is how ",5" gets its whole part.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// The zeros must go first: cpp_int reads a string with a leading 0 as octal, so "010" would become
// 8.
cpp_int FromDigits(std::string_view digits) {
    return cpp_int(std::string(WithoutLeadingZeros(digits)));
}

// Both numbers must be above zero, which the callers check first; 46/10000 has the divisor 2 and
// becomes 23/5000.
DropChance Reduced(cpp_int numerator, cpp_int denominator) {
    const cpp_int divisor = gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

DropChance ParseOdds(std::string_view text, std::size_t slash) {
    const std::string_view top = text.substr(0, slash);
    const std::string_view bottom = text.substr(slash + 1);
    // A second slash ends up in `bottom` and is refused here, as are signs and spaces.
    if (!IsDigits(top) || !IsDigits(bottom)) {
        throw LuckInputError(LuckField::Chance, LuckProblem::NotANumber, text);
    }
    cpp_int numerator = FromDigits(top);
    cpp_int denominator = FromDigits(bottom);
    // This also refuses a zero denominator, because a numerator of at least 1 is greater than it.
    if (numerator == 0 || numerator > denominator) {
        throw LuckInputError(LuckField::Chance, LuckProblem::OutOfRange, text);
    }
    return Reduced(std::move(numerator), std::move(denominator));
}

// A number with any decimals after "," or "." ("0,46", "17.", ",5"), read
// into its digits: trailing zeros of the fraction change nothing and would
// only make the numbers longer.
struct DecimalDigits {
    // Both views point into the text that was read or at a literal, so they must not outlive that
    // text.
    std::string_view whole; // without leading zeros; "0" for none
    std::string_view fraction;
    std::size_t typedDecimals = 0; // trailing zeros too
};

// More decimals than a player types, or than a chance above the smallest
// usable one needs: a link can carry thousands, and each would lengthen
// the exact numbers built from them.
constexpr std::size_t MostDecimals = 40;

// Counts the decimals as typed, so 41 zeros after the point are refused although they change
// nothing.
void RefuseTooManyDecimals(const DecimalDigits& digits, LuckField field, std::string_view text) {
    if (digits.typedDecimals > MostDecimals) {
        throw LuckInputError(field, LuckProblem::OutOfRange, text);
    }
}

DecimalDigits ReadDecimal(std::string_view text, LuckField field) {
    const std::size_t point = text.find_first_of(",.");
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Either side of the point may be empty, but not both: "17." and ",5" pass, "," does not. A
    // second point falls into the fraction and fails the digit check.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !IsDigits(whole)) ||
        (!fraction.empty() && !IsDigits(fraction))) {
        throw LuckInputError(field, LuckProblem::NotANumber, text);
    }
    const std::size_t typedDecimals = fraction.size();
    // For a fraction of zeros only, find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // leaves the fraction empty. "500" becomes "5" with typedDecimals still 3.
    fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    return {WithoutLeadingZeros(whole), fraction, typedDecimals};
}

DropChance ParsePercent(std::string_view text) {
    const DecimalDigits digits = ReadDecimal(text, LuckField::Chance);
    // Below 10^-30 % a single material already takes more than 2^63 mobs;
    // saying so early spares building a power of ten as long as the text.
    constexpr std::size_t ZerosOfTheSmallestUsableChance = 30;
    // An empty fraction gives npos, which is also greater than 30, so a plain zero enters this
    // branch and is told apart below as OutOfRange. This has to run before the decimals are
    // counted: a 1 after 45 zeros should be called too small, not out of range.
    if (digits.whole == "0" &&
        digits.fraction.find_first_not_of('0') > ZerosOfTheSmallestUsableChance) {
        throw LuckInputError(
            LuckField::Chance,
            digits.fraction.empty() ? LuckProblem::OutOfRange : LuckProblem::TooSmall, text);
    }
    RefuseTooManyDecimals(digits, LuckField::Chance, text);
    // "0,46" joins to "046", read as 46, over 100 * 10^2 = 10000. "100,1" gives 1001 over 1000 and
    // is refused as more than 100%.
    cpp_int numerator = FromDigits(std::string(digits.whole) + std::string(digits.fraction));
    cpp_int denominator = 100 * PowerOfTen(digits.fraction.size());
    if (numerator == 0 || numerator > denominator) {
        throw LuckInputError(LuckField::Chance, LuckProblem::OutOfRange, text);
    }
    return Reduced(std::move(numerator), std::move(denominator));
}

std::int64_t ParseWhole(std::string_view text, LuckField field) {
    const LuckFieldInfo& info = InfoOf(field);
    const WholeReading read = ReadWhole(text, info.smallest, info.largest);
    if (read.problem == WholeProblem::NotANumber) {
        throw LuckInputError(field, LuckProblem::NotANumber, text);
    }
    if (read.problem == WholeProblem::OutOfRange) {
        throw LuckInputError(field, LuckProblem::OutOfRange, text);
    }
    return read.value;
}

} // namespace

std::string_view WithoutSurroundingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return, substr would throw std::out_of_range for a blank text.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Spaces are removed before the "+", so " +5 " is read as 5 while "+ 5" is not a number.
WholeReading ReadWhole(std::string_view text, std::int64_t smallest, std::int64_t largest) {
    std::string_view digits = WithoutSurroundingSpaces(text);
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (!IsDigits(digits)) {
        return {0, WholeProblem::NotANumber};
    }
    digits = WithoutLeadingZeros(digits);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Only digits are left by now, so an error from from_chars means the number exceeds 64 bits,
    // which is a range problem. A negative `smallest` is refused before its cast, which would turn
    // it into a huge unsigned bound.
    if (error != std::errc{} || end != digits.data() + digits.size() || smallest < 0 ||
        value < static_cast<std::uint64_t>(smallest) ||
        value > static_cast<std::uint64_t>(largest)) {
        return {0, WholeProblem::OutOfRange};
    }
    return {static_cast<std::int64_t>(value), WholeProblem::None};
}

LuckInputError::LuckInputError(LuckField field, LuckProblem problem, std::string_view text)
    : std::invalid_argument("unusable luck input")
    , field_(field)
    , problem_(problem)
    , text_(text) {}

// Nothing is trimmed on this path, so a chance with spaces around it is refused, unlike a whole
// number.
DropChance ParseDropChance(std::string_view text) {
    const std::size_t slash = text.find('/');
    return slash == std::string_view::npos ? ParsePercent(text) : ParseOdds(text, slash);
}

std::int64_t ParseMaterials(std::string_view text) {
    return ParseWhole(text, LuckField::Materials);
}

std::int64_t ParseKillRate(std::string_view text) {
    return ParseWhole(text, LuckField::Rate);
}

std::int64_t ParseIncome(std::string_view text) {
    return ParseWhole(text, LuckField::Income);
}

std::int64_t ParseKilled(std::string_view text) {
    return ParseWhole(text, LuckField::Killed);
}

std::int64_t ParseCollected(std::string_view text) {
    return ParseWhole(text, LuckField::Collected);
}

std::int64_t ParseEveningMinutes(std::string_view text) {
    return ParseWhole(text, LuckField::Evening);
}

// "2.25" becomes 225 units with 2 decimals, and "0,50" becomes 5 units with 1.
ExactDecimal ParsePrice(std::string_view text) {
    const DecimalDigits digits = ReadDecimal(text, LuckField::Price);
    RefuseTooManyDecimals(digits, LuckField::Price, text);
    ExactDecimal price{FromDigits(std::string(digits.whole) + std::string(digits.fraction)),
                       static_cast<unsigned>(digits.fraction.size())};
    // The limit is scaled to the price's own decimals so that two integers are compared; the cap
    // on decimals above keeps this power of ten short.
    const cpp_int largest = InfoOf(LuckField::Price).largest * PowerOfTen(price.decimals);
    if (price.units == 0 || price.units > largest) {
        throw LuckInputError(LuckField::Price, LuckProblem::OutOfRange, text);
    }
    return price;
}

Progress ParseProgress(std::string_view killed, std::string_view collected) {
    // Braces evaluate from left to right, so when both texts are bad the error names the killed
    // field.
    const Progress progress{ParseKilled(killed), ParseCollected(collected)};
    if (progress.collected > progress.killed) {
        throw AsInputError(MoreCollectedThanKilled(), collected);
    }
    return progress;
}

LuckInputError AsInputError(const ChanceTooSmall& /*error*/) {
    return {LuckField::Chance, LuckProblem::TooSmall, ""};
}

LuckInputError AsInputError(const MoreCollectedThanKilled& /*error*/, std::string_view collected) {
    return {LuckField::Collected, LuckProblem::MoreThanKilled, collected};
}

// Throws std::out_of_range for an index past the table's end.
int LevelNumber(std::size_t tableIndex) {
    return LevelTable.at(tableIndex).level;
}

// Only an exact level matches; a level between two rows gives nullopt, not the nearest row.
std::optional<std::int64_t> MaterialsOfLevel(int level) {
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        if (LevelNumber(index) == level) {
            return LevelTable[index].materials;
        }
    }
    return std::nullopt;
}

} // namespace tallowick::luck
