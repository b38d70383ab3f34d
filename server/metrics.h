// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What /metrics says, in Prometheus' text format: requests by status, how
// long they took, requests the store failed, connections open and turned
// away. Counted from every thread without a lock.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace tallowick::server {

class Metrics {
public:
    void CountRequest(unsigned status, std::chrono::steady_clock::duration took);
    void ConnectionOpened() { ++open_; }
    void ConnectionClosed() { --open_; }
    void ConnectionRefused() { ++refused_; }
    std::int64_t OpenConnections() const { return open_.load(); }

    // `storageFailures` as the service counts them.
    std::string Text(std::uint64_t storageFailures) const;

private:
    static constexpr std::array<double, 11> BucketSeconds{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                          0.05,   0.1,   0.25,   1,     5};
    std::array<std::atomic<std::uint64_t>, 600> byStatus_{};
    std::array<std::atomic<std::uint64_t>, BucketSeconds.size()> buckets_{};
    std::atomic<std::uint64_t> count_{0};
    std::atomic<std::uint64_t> microseconds_{0};
    std::atomic<std::int64_t> open_{0};
    std::atomic<std::uint64_t> refused_{0};
};

} // namespace tallowick::server
