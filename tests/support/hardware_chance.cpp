// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "hardware_chance.h"

#include "report/report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallowick::test {

// Works out a chance in long double and writes it with two decimals, so that a test can hold
// another computation against it. HardwareChance does the arithmetic and throws for rate 0 before
// any division. ToExtendedValue splits a result into sign, 64-bit significand and exponent, while
// HardwareChanceText starts from HardwareChance and rounds on printed digits instead of on the
// binary value.
long double HardwareChance(std::int32_t rate, int cost, int materials) {
    if (rate == 0) {
        throw DivisionByZeroError();
    }
    return 100.0L / (((cost / 5.0L) * rate) / materials);
}

ExtendedValue ToExtendedValue(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    // Scaling by 2^64 puts the fraction in [2^63, 2^64), so the top bit is set and a 64-bit
    // mantissa survives whole. The value 1.0 is 0.5 * 2^1 and gives 2^63 with exponent -63.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return {std::signbit(value), significand, exponent - 64};
}

std::string HardwareChanceText(std::int32_t rate, int cost, int materials,
                               std::string_view decimalSeparator) {
    const long double chance = HardwareChance(rate, cost, materials);
    // "-d.ddddddddddddddddde+XX": 18 significant digits, rounded to nearest.
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.17Le", chance);
    const bool negative = scientific[0] == '-';
    const char* mantissa = scientific + (negative ? 1 : 0);
    const char* exponentMark = std::strchr(mantissa, 'e');
    const long decimalExponent = std::strtol(exponentMark + 1, nullptr, 10);
    std::string digits(1, mantissa[0]);
    digits.append(mantissa + 2, exponentMark);

    // Digits down to the hundredths, then the next digit decides.
    const long kept = decimalExponent + 3;
    std::uint64_t hundredths = 0;
    // For 121.951 the exponent is 2, so five digits are kept and 12195 hundredths result. For
    // 0.005 none is kept and the leading 5 alone rounds up to 0.01; anything smaller than 0.001
    // stays 0.
    if (kept >= 0) {
        for (long index = 0; index < kept; ++index) {
            hundredths = hundredths * 10 +
                         static_cast<std::uint64_t>(digits[static_cast<std::size_t>(index)] - '0');
        }
        if (digits[static_cast<std::size_t>(kept)] >= '5') {
            ++hundredths;
        }
    }
    char text[64];
    // The sign is dropped when the rounded value is zero, so -0.001 reads as 0.00. The separator
    // goes in with its length because a string_view need not end in a null.
    std::snprintf(text, sizeof text, "%s%llu%.*s%02llu", negative && hundredths != 0 ? "-" : "",
                  static_cast<unsigned long long>(hundredths / 100),
                  static_cast<int>(decimalSeparator.size()), decimalSeparator.data(),
                  static_cast<unsigned long long>(hundredths % 100));
    return text;
}

} // namespace tallowick::test
