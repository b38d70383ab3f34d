// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tail_share.h"

#include "luck/binomial_tail.h"
#include "luck/luck_table.h"

#include <cmath>
#include <optional>

namespace tallowick::luck {
namespace {

using detail::AtLeastProbability;
using detail::ChanceIn50Digits;
using detail::cpp_bin_float_50;

constexpr int TenthsOfAll = 1000;

// Tenths of a percent from 1000 P, rounded half up; nullopt when 1000 P
// lies within `doubt` of a half, where the rounding is not yet certain.
template <typename Real>
std::optional<int> RoundedIfClear(const Real& thousandths, const Real& doubt) {
    using std::floor;
    const Real whole = floor(thousandths);
    const Real pastHalf = thousandths - whole - Real(0.5);
    if (abs(pastHalf) <= doubt) {
        return std::nullopt;
    }
    return static_cast<int>(whole) + (pastHalf > 0 ? 1 : 0);
}

// Exact numbers this long are quick to sum; a tie needs one anyway.
constexpr std::uint64_t LargestExactBits = 1 << 16;

bool ExactSumIsCheap(const DropChance& chance, const Tail& tail) {
    const auto bits = static_cast<std::uint64_t>(msb(chance.denominator)) + 1;
    return static_cast<std::uint64_t>(tail.mobs) <= LargestExactBits / bits;
}

// P(X > C) times d^K as a whole number, X the drops in K kills with chance
// a/d: the sum of C(K, j) a^j (d - a)^(K - j) over j > C, or d^K less the
// sum over j <= C, whichever has fewer terms. Each term follows from the
// last with small factors, exactly.
cpp_int AheadTimesAllOutcomes(const DropChance& chance, const Tail& tail) {
    const cpp_int& a = chance.numerator;
    const cpp_int b = chance.denominator - a;
    const auto kills = static_cast<unsigned>(tail.mobs);
    const auto collected = static_cast<unsigned>(tail.drops);
    cpp_int sum = 0;
    if (kills - collected <= collected + 1) {
        cpp_int term = pow(a, kills); // j = K
        for (unsigned j = kills; j > collected; --j) {
            sum += term;
            term = term * j * b / ((kills - j + 1) * a);
        }
        return sum;
    }
    cpp_int term = pow(b, kills); // j = 0
    for (unsigned j = 0; j <= collected; ++j) {
        sum += term;
        term = term * (kills - j) * a / ((j + 1) * b);
    }
    return pow(chance.denominator, kills) - sum;
}

// The rounding of a share within a hair of a half: up exactly when
// 2000 P >= 2 t + 1, with t the tenths below.
int RoundedExactly(const DropChance& chance, const Tail& tail, int tenthsBelow) {
    const cpp_int ahead = AheadTimesAllOutcomes(chance, tail);
    const cpp_int half =
        (2 * tenthsBelow + 1) * pow(chance.denominator, static_cast<unsigned>(tail.mobs));
    return tenthsBelow + (2 * TenthsOfAll * ahead >= half ? 1 : 0);
}

std::optional<int> RoundedByTheNormalCurve(const DropChance& chance, double p, const Tail& tail) {
    const double spread = static_cast<double>(tail.mobs) * p * (1 - p);
    // Tried as a comparison with a share tries it: a rounding the curve
    // leaves in doubt goes on to doubles and 50 digits.
    if (spread < detail::SpreadToTryTheNormalCurve) {
        return std::nullopt;
    }
    const double thousandths =
        TenthsOfAll * detail::MoreDropsThanByTheNormalCurve(chance, tail.mobs, tail.drops);
    if (spread > detail::SpreadTooWideForFiftyDigits) {
        return static_cast<int>(std::floor(thousandths + 0.5));
    }
    const double doubt = TenthsOfAll / spread; // 50 times the error measured
    return RoundedIfClear(thousandths, doubt);
}

std::optional<int> RoundedInDoubles(double p, const Tail& tail) {
    if (tail.mobs > detail::LargestMobsForDoubles) {
        return std::nullopt;
    }
    double ahead = 0;
    try {
        ahead = AtLeastProbability(p, tail.drops + 1, tail.mobs);
    } catch (const std::exception&) {
        return std::nullopt; // 50 digits will try
    }
    const double doubt = TenthsOfAll * detail::DoubleDoubt(static_cast<double>(tail.mobs) * p);
    return RoundedIfClear(TenthsOfAll * ahead, doubt);
}

template <typename Real> std::strong_ordering SignOf(const Real& difference) {
    return difference < 0   ? std::strong_ordering::less
           : difference > 0 ? std::strong_ordering::greater
                            : std::strong_ordering::equal;
}

// The comparison in doubles, from the tail of whichever chance is at most
// one half: over a half the mirrored tail, P(X > C) = 1 - P(Y >= K - C)
// with Y the misses, is the one whose doubt is small.
std::optional<std::strong_ordering> ComparedInDoubles(const DropChance& chance, const Tail& tail,
                                                      double share) {
    const double p = ChanceAsDouble(chance);
    try {
        if (p > 0.5) {
            const double misses =
                ChanceAsDouble({chance.denominator - chance.numerator, chance.denominator});
            const double gap =
                (1 - share) - AtLeastProbability(misses, tail.mobs - tail.drops, tail.mobs);
            if (std::abs(gap) > detail::DoubleDoubt(static_cast<double>(tail.mobs) * misses)) {
                return SignOf(gap);
            }
            return std::nullopt;
        }
        const double gap = AtLeastProbability(p, tail.drops + 1, tail.mobs) - share;
        if (std::abs(gap) > detail::DoubleDoubt(static_cast<double>(tail.mobs) * p)) {
            return SignOf(gap);
        }
    } catch (const std::exception&) {
        // 50 digits will try.
    }
    return std::nullopt;
}

// The comparison by the normal curve or in doubles, when it is clear. From
// a spread of SpreadToTryTheNormalCurve on the curve with its skew term
// decides every comparison farther than 1 / (n p q) from its share, which
// is nearly all, far sooner than a double's ibeta could.
std::optional<std::strong_ordering> ComparedQuickly(const DropChance& chance, const Tail& tail,
                                                    double share) {
    const double p = ChanceAsDouble(chance);
    const double spread = static_cast<double>(tail.mobs) * p * (1 - p);
    if (spread >= detail::SpreadToTryTheNormalCurve) {
        const double gap =
            detail::MoreDropsThanByTheNormalCurve(chance, tail.mobs, tail.drops) - share;
        if (spread > detail::SpreadTooWideForFiftyDigits || std::abs(gap) > 1 / spread) {
            return SignOf(gap);
        }
        if (spread >= detail::SpreadForTheNormalCurve) {
            return std::nullopt;
        }
    }
    if (tail.mobs > detail::LargestMobsForDoubles) {
        return std::nullopt;
    }
    return ComparedInDoubles(chance, tail, share);
}

} // namespace

std::strong_ordering CompareMoreDrops(const DropChance& chance, const Tail& tail, std::int64_t top,
                                      std::int64_t bottom) {
    if (tail.drops >= tail.mobs) {
        return SignOf(-top); // no more drops than kills: P = 0
    }
    if (chance.numerator == chance.denominator || tail.drops < 0) {
        return SignOf(bottom - top); // P = 1
    }
    const double share = static_cast<double>(top) / static_cast<double>(bottom);
    if (const std::optional<std::strong_ordering> quick = ComparedQuickly(chance, tail, share)) {
        return *quick;
    }
    const cpp_bin_float_50 gap =
        AtLeastProbability(ChanceIn50Digits(chance), tail.drops + 1, tail.mobs) -
        cpp_bin_float_50(top) / cpp_bin_float_50(bottom);
    if (abs(gap) > detail::ExactTieIn50Digits() || !ExactSumIsCheap(chance, tail)) {
        return SignOf(gap);
    }
    const cpp_int ahead = AheadTimesAllOutcomes(chance, tail) * bottom;
    const cpp_int shareOfAll = top * pow(chance.denominator, static_cast<unsigned>(tail.mobs));
    return ahead < shareOfAll   ? std::strong_ordering::less
           : ahead > shareOfAll ? std::strong_ordering::greater
                                : std::strong_ordering::equal;
}

int MoreDropsTenths(const DropChance& chance, const Tail& tail) {
    if (tail.drops >= tail.mobs) {
        return 0; // no more drops than kills
    }
    if (chance.numerator == chance.denominator) {
        return TenthsOfAll; // every kill drops one
    }
    const double p = ChanceAsDouble(chance);
    if (const std::optional<int> tenths = RoundedByTheNormalCurve(chance, p, tail)) {
        return *tenths;
    }
    if (const std::optional<int> tenths = RoundedInDoubles(p, tail)) {
        return *tenths;
    }
    const cpp_bin_float_50 thousandths =
        TenthsOfAll * AtLeastProbability(ChanceIn50Digits(chance), tail.drops + 1, tail.mobs);
    // Closer than a tie to a half is most likely exactly a half.
    if (const std::optional<int> tenths =
            RoundedIfClear(thousandths, detail::ExactTieIn50Digits())) {
        return *tenths;
    }
    const int tenthsBelow = static_cast<int>(floor(thousandths));
    if (ExactSumIsCheap(chance, tail)) {
        return RoundedExactly(chance, tail, tenthsBelow);
    }
    return tenthsBelow + (thousandths - tenthsBelow >= cpp_bin_float_50(0.5) ? 1 : 0);
}

} // namespace tallowick::luck
