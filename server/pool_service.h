// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The pool server's API, apart from HTTP's transport: a request's method,
// target, key and body in, a status and a JSON body out. The pool's own
// rules decide every change, inside the store's transaction; a refusal is
// said in Russian as {"error": "…"} with its status, the store unchanged.

#include "pool_storage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tallowick::server {

// The most mobs one player may report; collected is at most mobs.
inline constexpr std::int64_t MostServerMobs = 1'000'000'000'000;

struct ApiRequest {
    std::string_view method;
    // The path and query, as the request line has them.
    std::string_view target;
    // The Authorization header, whole: "Bearer KEY".
    std::string_view authorization;
    std::string_view ifNoneMatch;
    std::string_view body;
};

struct ApiResponse {
    unsigned status = 200;
    // Empty for 204 and 304.
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What a request asks, before it is answered: a write or a pool's making
// is limited per client address.
enum class RequestKind { Read, Write, CreatePool };
RequestKind KindOf(std::string_view method, std::string_view target);

// Whether the API answers the target (the rest is the page's).
bool IsApiTarget(std::string_view target);

// {"error": text}
std::string ErrorBody(std::string_view text);

class PoolService {
public:
    explicit PoolService(PoolStorage& storage)
        : storage_(storage) {}

    // Never throws: a store that fails is 503, anything unforeseen 500.
    ApiResponse Answer(const ApiRequest& request);

    // A GET of a pool whose answer is made already and still true, where
    // the store reads without waiting: answered on the caller's thread.
    // None for every other request, to be given to Answer.
    std::optional<ApiResponse> AnswerAtOnce(const ApiRequest& request);

    // Requests the store could not answer, for /metrics.
    std::uint64_t StorageFailures() const { return storageFailures_.load(); }

private:
    ApiResponse Route(const ApiRequest& request);

    // A pool's answer to GET as last made, and the change it was made at.
    struct MadeRead {
        std::int64_t lastChange = 0;
        std::string body;
        std::string etag;
    };
    // The answer to GET: made again only when the pool has changed since,
    // for the readout of 50 players takes most of a millisecond.
    std::shared_ptr<const MadeRead> ReadOf(const std::string& idDigest);
    static ApiResponse ReadAnswer(const MadeRead& made, std::string_view ifNoneMatch);
    // The pool's answer made earlier, if any.
    std::shared_ptr<const MadeRead> MadeBefore(const std::string& idDigest);
    // That answer, while the pool's last change is still the one it was made at.
    std::shared_ptr<const MadeRead> StillTrue(const std::string& idDigest);

    PoolStorage& storage_;
    std::atomic<std::uint64_t> storageFailures_{0};
    std::mutex readsMutex_;
    std::unordered_map<std::string, std::shared_ptr<const MadeRead>> reads_;
};

} // namespace tallowick::server
