// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_table.h"

#include "luck/binomial_tail.h"

#include <algorithm>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>
#include <numbers>

namespace tallowick::luck {
namespace {

using detail::AtLeastProbability;
using detail::ChanceIn50Digits;
using detail::cpp_bin_float_50;
using detail::DoubleDoubt;
using detail::LargestMobsForDoubles;

constexpr std::int64_t MaxMobs = std::numeric_limits<std::int64_t>::max();

// Whether `mobs` kills reach the luck; exact in the cases that matter,
// because near the boundary the decision is taken again in 50 digits.
class LuckTest {
public:
    LuckTest(const DropChance& chance, std::int64_t materials, int percent)
        : chance_(chance)
        , materials_(materials)
        , percent_(percent)
        , chanceAsDouble_(ChanceAsDouble(chance)) {}

    bool Reached(std::int64_t mobs) const {
        if (mobs < materials_) {
            return false;
        }
        const double wanted = percent_ / 100.0;
        if (mobs <= LargestMobsForDoubles) {
            const double probability = AtLeastProbability(chanceAsDouble_, materials_, mobs);
            const double expectedDrops = static_cast<double>(mobs) * chanceAsDouble_;
            if (std::abs(probability - wanted) > DoubleDoubt(expectedDrops)) {
                return probability >= wanted;
            }
        }
        if (!exactChance_) { // needed near the boundary only, and dear to make
            exactChance_ = ChanceIn50Digits(chance_);
        }
        const cpp_bin_float_50 probability = AtLeastProbability(*exactChance_, materials_, mobs);
        return probability * 100 >= percent_;
    }

    // Where the search starts. Boost's inverse incomplete beta is right to a
    // mob or two but costs as much as a dozen evaluations; a Cornish-Fisher
    // estimate of the negative binomial's quantile is cheap, exact for one
    // material, and a few dozen mobs out for many. The cheap one serves
    // unless the probability moves so little from one mob to the next that
    // each step of the search near the boundary needs 50 digits.
    std::int64_t Guess() const {
        const double p = chanceAsDouble_;
        const double luck = percent_ / 100.0;
        const auto materials = static_cast<double>(materials_);
        const double stepNearTheMedian = p / std::sqrt(2 * std::numbers::pi * materials);
        double guess = 0;
        if (materials_ > 1 && stepNearTheMedian < 1e3 * DoubleDoubt(materials)) {
            try {
                guess = materials - 1 + boost::math::ibeta_invb(materials, p, luck);
            } catch (const std::exception&) {
                guess = materials / p;
            }
        } else if (materials_ == 1) {
            guess = std::log1p(-luck) / std::log1p(-p);
        } else {
            const double failures = materials * (1 - p);
            const double spread = std::sqrt(failures) / p;
            const double skew = (2 - p) / std::sqrt(failures);
            const double z = std::sqrt(2.0) * boost::math::erf_inv(2 * luck - 1);
            guess = materials / p + spread * (z + (z * z - 1) * skew / 6);
        }
        if (!std::isfinite(guess) || guess >= 0x1p63) {
            return MaxMobs;
        }
        return std::max(materials_, static_cast<std::int64_t>(std::ceil(guess)));
    }

private:
    const DropChance& chance_;
    std::int64_t materials_;
    int percent_;
    double chanceAsDouble_;
    mutable std::optional<cpp_bin_float_50> exactChance_;
};

std::int64_t Doubled(std::int64_t step) {
    return step > MaxMobs / 2 ? step : step * 2;
}

// The smallest mob count that passes, searched for from the guess outwards:
// two evaluations when the guess is right, a few dozen at worst.
std::optional<std::int64_t> SmallestReaching(const LuckTest& test, std::int64_t materials) {
    std::int64_t hi = test.Guess(); // known to pass
    std::int64_t lo = 0;            // known to fail
    if (test.Reached(hi)) {
        std::int64_t step = 1;
        for (lo = std::max(materials - 1, hi - step); lo >= materials && test.Reached(lo);
             lo = std::max(materials - 1, hi - step)) {
            hi = lo;
            step = Doubled(step);
        }
    } else {
        for (std::int64_t step = 1;; step = Doubled(step)) {
            if (hi == MaxMobs) {
                return std::nullopt;
            }
            lo = hi;
            hi = hi > MaxMobs - step ? MaxMobs : hi + step;
            if (test.Reached(hi)) {
                break;
            }
        }
    }
    while (hi - lo > 1) {
        const std::int64_t middle = lo + (hi - lo) / 2;
        (test.Reached(middle) ? hi : lo) = middle;
    }
    return hi;
}

uint128_t RoundedHalfUp(const uint128_t& numerator, const uint128_t& denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

LuckRow RowFor(std::int64_t mobs, const LuckInputs& inputs) {
    const auto wholeMobs = static_cast<uint128_t>(mobs);
    const auto rate = static_cast<uint128_t>(inputs.killRate);
    return {mobs, RoundedHalfUp(wholeMobs * 10, rate),
            RoundedHalfUp(wholeMobs * static_cast<uint128_t>(inputs.income), rate)};
}

std::int64_t MeanMobs(const LuckInputs& inputs) {
    // materials / (n / d), rounded half up: (2 m d + n) div 2 n.
    const cpp_int mean =
        (2 * inputs.materials * inputs.chance.denominator + inputs.chance.numerator) /
        (2 * inputs.chance.numerator);
    if (mean > MaxMobs) {
        throw ChanceTooSmall();
    }
    return static_cast<std::int64_t>(mean);
}

} // namespace

std::optional<std::int64_t> MobsForLuck(const DropChance& chance, std::int64_t materials,
                                        int percent) {
    if (chance.numerator == chance.denominator) {
        return materials; // every kill drops one
    }
    return SmallestReaching(LuckTest(chance, materials, percent), materials);
}

std::array<LuckRow, LuckPercents.size() + 1> RowsInOrder(const LuckTable& table) {
    std::array<LuckRow, LuckPercents.size() + 1> rows{table.mean};
    std::copy(table.lucky.begin(), table.lucky.end(), rows.begin() + 1);
    return rows;
}

LuckTable MakeLuckTable(const LuckInputs& inputs) {
    LuckTable table;
    table.mean = RowFor(MeanMobs(inputs), inputs);
    for (std::size_t index = 0; index < LuckPercents.size(); ++index) {
        const std::optional<std::int64_t> mobs =
            MobsForLuck(inputs.chance, inputs.materials, LuckPercents[index]);
        if (!mobs) {
            throw ChanceTooSmall();
        }
        table.lucky[index] = RowFor(*mobs, inputs);
    }
    return table;
}

double ChanceAsDouble(const DropChance& chance) {
    // Terms below 2^53 are exact as doubles, so their quotient is rounded once.
    constexpr std::uint64_t ExactInDouble = std::uint64_t{1} << 53;
    if (chance.denominator < ExactInDouble) { // the numerator is no larger
        return static_cast<double>(static_cast<std::uint64_t>(chance.numerator)) /
               static_cast<double>(static_cast<std::uint64_t>(chance.denominator));
    }
    return static_cast<double>(ChanceIn50Digits(chance));
}

double ProbabilityOfAllMaterials(double chance, std::int64_t materials, std::int64_t mobs) {
    return AtLeastProbability(chance, materials, mobs);
}

} // namespace tallowick::luck
