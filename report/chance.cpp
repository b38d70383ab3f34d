// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "chance.h"

#include "decimal_text.h"
#include "report.h"

#include <bit>
#include <boost/multiprecision/cpp_int.hpp>
#include <cassert>
#include <cstdlib>
#include <stdexcept>

namespace tallowick {
namespace {

using boost::multiprecision::uint128_t;

constexpr int SignificandBits = 64;

// a / b rounded to nearest, ties to even, at 64 significant bits; a, b > 0.
ExtendedValue DivideRounded(std::uint64_t dividend, std::uint64_t divisor) {
    // Scale so that the quotient has 64 or 65 bits, then settle on 64.
    int shift = SignificandBits - static_cast<int>(std::bit_width(dividend)) +
                static_cast<int>(std::bit_width(divisor));
    uint128_t numerator = uint128_t{dividend} << shift;
    uint128_t quotient = numerator / divisor;
    if ((quotient >> SignificandBits) != 0) {
        --shift;
        numerator >>= 1; // exact: shift was at least 1
        quotient = numerator / divisor;
    }
    const uint128_t twiceRemainder = (numerator - quotient * divisor) << 1;
    auto significand = static_cast<std::uint64_t>(quotient);
    if (twiceRemainder > divisor || (twiceRemainder == divisor && (significand & 1U) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of the top bit
            significand = std::uint64_t{1} << (SignificandBits - 1);
            --shift;
        }
    }
    return {false, significand, -shift};
}

// |value| × 100 taken to 18 significant digits and then rounded half up to
// a whole number.
std::uint64_t RoundedHundredths(const ExtendedValue& value) {
    constexpr std::uint64_t FivePow20 = 95'367'431'640'625;
    constexpr std::uint64_t TenPow17 = 100'000'000'000'000'000;
    constexpr std::uint64_t TenPow18 = 10 * TenPow17;

    // value × 10^20 = significand × 5^20 × 2^(exponent + 20), held as an
    // integer part and the fraction bits below it.
    const int shift = -(value.exponent + 20);
    if (shift < 1) { // 2^43 and more: far beyond any chance
        throw std::out_of_range("chance too large to format");
    }
    if (shift >= 128) {
        return 0;
    }
    const uint128_t scaled = uint128_t{value.significand} * FivePow20;
    const uint128_t integerPart = scaled >> shift;
    const uint128_t fraction = scaled - (integerPart << shift);
    if (integerPart < TenPow17) {
        return 0; // below 0.001: even 18-digit rounding cannot reach 0.005
    }

    // unit = the place value of the 18th significant digit, in the same scale.
    uint128_t unit = 1;
    while (integerPart / unit >= TenPow18) {
        unit *= 10;
    }
    uint128_t digits = integerPart / unit;
    const uint128_t remainder = integerPart - digits * unit;
    const uint128_t halfFraction = uint128_t{1} << (shift - 1);
    bool above = false;
    bool tie = false;
    if (unit == 1) {
        above = fraction > halfFraction;
        tie = fraction == halfFraction;
    } else {
        const uint128_t halfUnit = unit / 2;
        above = remainder > halfUnit || (remainder == halfUnit && fraction != 0);
        tie = remainder == halfUnit && fraction == 0;
    }
    if (above || (tie && (digits & 1U) != 0)) {
        ++digits;
    }
    const uint128_t rounded = digits * unit; // value × 10^20 at 18 digits
    return static_cast<std::uint64_t>((rounded + 5 * TenPow17) / TenPow18);
}

} // namespace

ExtendedValue ChanceValue(std::int32_t rate, int cost, int materials) {
    assert(cost > 0 && cost % KkPerMinute == 0 && materials > 0);
    if (rate == 0) {
        throw DivisionByZeroError();
    }
    // cost / 5 × rate is a whole number below 2^44, so the product is exact.
    const std::int64_t mobs = std::int64_t{cost / KkPerMinute} * rate;
    const ExtendedValue divisor = DivideRounded(static_cast<std::uint64_t>(std::llabs(mobs)),
                                                static_cast<std::uint64_t>(materials));
    ExtendedValue chance = DivideRounded(100, divisor.significand);
    chance.exponent -= divisor.exponent;
    chance.negative = rate < 0;
    return chance;
}

std::string FormatChance(const ExtendedValue& value, std::string_view decimalSeparator) {
    const std::uint64_t hundredths = RoundedHundredths(value);
    std::string text;
    if (value.negative && hundredths != 0) {
        text += '-';
    }
    AppendDecimal(text, hundredths / 100);
    text += decimalSeparator;
    text += static_cast<char>('0' + hundredths % 100 / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}

std::string ExactChanceText(std::int32_t rate, int cost, int materials,
                            std::string_view decimalSeparator) {
    return FormatChance(ChanceValue(rate, cost, materials), decimalSeparator);
}

} // namespace tallowick
