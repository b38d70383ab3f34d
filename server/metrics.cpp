// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "metrics.h"

#include <cstdio>

namespace tallowick::server {
namespace {

// Counts requests and connections in atomics and writes them out as Prometheus text. CountRequest
// takes the status and duration of a request; Text later loads the counters one by one, without a
// lock, and joins them with a failure count handed in by its caller. Bucket bounds and the sum of
// seconds go through a formatter of six significant digits, whose longest result fits its 32
// characters.
std::string Number(double value) {
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.6g", value);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

} // namespace

void Metrics::CountRequest(unsigned status, std::chrono::steady_clock::duration took) {
    // The index is the status itself, so 600 and above has no slot; such a request still enters
    // the buckets, the count and the sum.
    if (status < byStatus_.size()) {
        ++byStatus_[status];
    }
    const double seconds = std::chrono::duration<double>(took).count();
    // Buckets are cumulative, as the histogram format wants: 0.003 s raises the bucket of 0.005
    // and those after it, and 7 s raises none. Text can then print them without adding up.
    for (std::size_t bucket = 0; bucket < BucketSeconds.size(); ++bucket) {
        if (seconds <= BucketSeconds[bucket]) {
            ++buckets_[bucket];
        }
    }
    ++count_;
    // Whole microseconds let the sum be an integer atomic; Text divides by 1e6 to give seconds.
    microseconds_ += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(took).count());
}

std::string Metrics::Text(std::uint64_t storageFailures) const {
    std::string text = "# HELP tallowick_pool_requests_total Requests answered, by status.\n"
                       "# TYPE tallowick_pool_requests_total counter\n";
    for (std::size_t status = 100; status < byStatus_.size(); ++status) {
        if (const std::uint64_t count = byStatus_[status].load(); count > 0) {
            text += "tallowick_pool_requests_total{status=\"" + std::to_string(status) + "\"} " +
                    std::to_string(count) + "\n";
        }
    }
    text +=
        "# HELP tallowick_pool_request_seconds Time from a request read to its answer written.\n"
        "# TYPE tallowick_pool_request_seconds histogram\n";
    for (std::size_t bucket = 0; bucket < BucketSeconds.size(); ++bucket) {
        text += "tallowick_pool_request_seconds_bucket{le=\"" + Number(BucketSeconds[bucket]) +
                "\"} " + std::to_string(buckets_[bucket].load()) + "\n";
    }
    // Loaded once, so that the +Inf bucket and the _count line below agree even while requests are
    // being counted.
    const std::uint64_t count = count_.load();
    text += "tallowick_pool_request_seconds_bucket{le=\"+Inf\"} " + std::to_string(count) + "\n";
    text += "tallowick_pool_request_seconds_sum " +
            Number(static_cast<double>(microseconds_.load()) / 1e6) + "\n";
    text += "tallowick_pool_request_seconds_count " + std::to_string(count) + "\n";
    text += "# HELP tallowick_pool_storage_errors_total Requests the store could not answer.\n"
            "# TYPE tallowick_pool_storage_errors_total counter\n"
            "tallowick_pool_storage_errors_total " +
            std::to_string(storageFailures) + "\n";
    text += "# HELP tallowick_pool_open_connections Connections open now.\n"
            "# TYPE tallowick_pool_open_connections gauge\n"
            "tallowick_pool_open_connections " +
            std::to_string(open_.load()) + "\n";
    text += "# HELP tallowick_pool_refused_connections_total Connections closed at once: too many "
            "open.\n"
            "# TYPE tallowick_pool_refused_connections_total counter\n"
            "tallowick_pool_refused_connections_total " +
            std::to_string(refused_.load()) + "\n";
    return text;
}

} // namespace tallowick::server
