// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "rate.h"

#include <algorithm>
#include <charconv>

namespace tallowick {

// The sign is taken off first and the digits are read as an unsigned magnitude, because that of
// -2147483648 does not fit a signed 32-bit integer.
std::optional<std::int32_t> ParseRate(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars alone would accept a second sign and stop at a stray character.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    constexpr std::uint64_t LargestMagnitude = std::uint64_t{1} << 31; // of -2147483648
    // "-2147483648" passes, while "2147483648" is one too many without the minus. Digits beyond 64
    // bits are caught by `error`.
    if (error != std::errc{} || end != text.data() + text.size() ||
        magnitude > LargestMagnitude - (negative ? 0 : 1)) {
        return std::nullopt;
    }
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::int32_t SteppedRate(std::int32_t rate, int steps) {
    // The sum is formed in 64 bits, so it cannot overflow before the clamp: one step up from
    // 2147483647 stays there.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{rate} + steps, INT32_MIN, INT32_MAX));
}

} // namespace tallowick
