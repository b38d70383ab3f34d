// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "rate_limits.h"

#include <algorithm>
#include <cmath>

namespace tallowick::server {

// Keeps one bucket of tokens per client address, all under one mutex. A request first sweeps out
// the full buckets if the map has grown to its threshold, then refills its own for the time passed
// and spends a token, or learns how long to wait.
std::optional<long> RateLimit::Take(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= forgetAt_) {
        Forget(now);
    }
    auto [found, made] = buckets_.try_emplace(address, Bucket{rate_.burst, now});
    Bucket& bucket = found->second;
    const double waited = std::chrono::duration<double>(now - bucket.filled).count();
    bucket.tokens = std::min(rate_.burst, bucket.tokens + std::max(0.0, waited) * rate_.perSecond);
    bucket.filled = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return std::nullopt;
    }
    // With 0.25 tokens left at 0.5 a second, 0.75 / 0.5 = 1.5 is rounded up to 2 seconds.
    return std::max(1L, static_cast<long>(std::ceil((1 - bucket.tokens) / rate_.perSecond)));
}

void RateLimit::Forget(Clock::time_point now) {
    // A bucket refilled to its burst is worth the same as a new one, so dropping it loses nothing.
    std::erase_if(buckets_, [&](const auto& entry) {
        const double waited = std::chrono::duration<double>(now - entry.second.filled).count();
        return entry.second.tokens + waited * rate_.perSecond >= rate_.burst;
    });
    // Still many writing: look again only when twice as many are.
    forgetAt_ = std::max<std::size_t>(4096, buckets_.size() * 2);
}

} // namespace tallowick::server
