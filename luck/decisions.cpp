// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "decisions.h"

#include "luck/tail_share.h"

#include <stdexcept>

namespace tallowick::luck {
namespace {

// numerator / denominator rounded up to three significant digits; both
// positive.
ThreeDigitPercent ThreeDigitsRoundedUp(const cpp_int& numerator, const cpp_int& denominator) {
    // The digits that numerator / (denominator 10^exponent) has before the point.
    const auto scaledAt = [&](int exponent) -> std::pair<cpp_int, cpp_int> {
        return exponent >= 0
                   ? std::pair{numerator,
                               denominator * PowerOfTen(static_cast<std::size_t>(exponent))}
                   : std::pair{numerator * PowerOfTen(static_cast<std::size_t>(-exponent)),
                               denominator};
    };
    // log10(2) is a little over 0.301: a guess within a digit or two.
    const auto bits = static_cast<long>(msb(numerator)) - static_cast<long>(msb(denominator));
    int exponent = static_cast<int>(bits * 30103 / 100000) - 2;
    for (;;) {
        const auto [top, bottom] = scaledAt(exponent);
        if (top < 100 * bottom) {
            --exponent;
        } else if (top >= 1000 * bottom) {
            ++exponent;
        } else {
            const auto digits = static_cast<int>((top + bottom - 1) / bottom);
            return digits == 1000 ? ThreeDigitPercent{100, exponent + 1}
                                  : ThreeDigitPercent{digits, exponent};
        }
    }
}

ExactDecimal WithoutTrailingZeros(ExactDecimal number) {
    while (number.decimals > 0 && number.units % 10 == 0) {
        number.units /= 10;
        --number.decimals;
    }
    return number;
}

} // namespace

FarmOrBuy WeighFarmOrBuy(const LuckInputs& inputs, const LuckTable& table,
                         const ExactDecimal& price) {
    FarmOrBuy weighed;
    weighed.materials = inputs.materials;
    weighed.price = price;
    weighed.buyingCost = WithoutTrailingZeros({inputs.materials * price.units, price.decimals});
    weighed.farmingCostKk = table.mean.costKk;
    // Farming m materials costs m / p mobs, m income / (p rate) kk; buying
    // costs m price. With p = a / d and price = u / 10^k, farming is cheaper
    // when p > income 10^k / (rate u): the break-even, in whole numbers.
    const cpp_int breakEvenTop = inputs.income * PowerOfTen(price.decimals);
    const cpp_int breakEvenBottom = inputs.killRate * price.units;
    const cpp_int farmingSide = inputs.chance.numerator * breakEvenBottom;
    const cpp_int buyingSide = inputs.chance.denominator * breakEvenTop;
    weighed.cheaper = farmingSide > buyingSide   ? CheaperWay::Farming
                      : farmingSide < buyingSide ? CheaperWay::Buying
                                                 : CheaperWay::Same;
    if (breakEvenTop < breakEvenBottom) {
        weighed.breakEven = ThreeDigitsRoundedUp(100 * breakEvenTop, breakEvenBottom);
    }
    return weighed;
}

Evening WeighEvening(const LuckInputs& inputs, const LuckTable& table, std::int64_t minutes) {
    Evening evening;
    evening.minutes = minutes;
    if (minutes <= 0 || inputs.killRate <= 0) {
        throw std::invalid_argument("an evening takes minutes and kills");
    }
    // The fields allow at most 2^31 kills a minute for 1440 minutes, far
    // inside 64 bits; checked all the same, as the ranges live elsewhere.
    std::int64_t mobs = 0;
    if (__builtin_mul_overflow(inputs.killRate, minutes, &mobs)) {
        throw std::out_of_range("an evening's kills beyond the 64-bit range");
    }
    // All of m drop when more than m - 1 do.
    evening.allTenths = MoreDropsTenths(inputs.chance, {mobs, inputs.materials - 1});
    const bool tooFewKills = mobs < inputs.materials;
    const bool everyKillDrops = inputs.chance.numerator == inputs.chance.denominator;
    evening.allExact = tooFewKills || everyKillDrops;
    for (std::size_t index = 0; index < LuckPercents.size(); ++index) {
        const std::int64_t needed = table.lucky[index].mobs;
        evening.evenings[index] = needed / mobs + (needed % mobs == 0 ? 0 : 1);
    }
    return evening;
}

} // namespace tallowick::luck
