// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// How often one client address may write or make a pool: a bucket of
// tokens each, filled at a steady rate up to its burst. A request that
// finds its bucket empty is answered 429 with the seconds to wait.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tallowick::server {

struct Rate {
    double perSecond = 1;
    double burst = 10;
};

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimit(Rate rate)
        : rate_(rate) {}

    // None when the request may go, else the whole seconds to wait.
    std::optional<long> Take(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point filled;
    };
    // Buckets left full for long are dropped, so the map stays the size of
    // the clients writing now.
    void Forget(Clock::time_point now);

    Rate rate_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t forgetAt_ = 4096;
};

} // namespace tallowick::server
