// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The pools in a PostgreSQL database, for a community's server. Every value
// goes apart from the SQL text (PQexecParams). A change of a pool the
// server knows at its last change is one statement, written only if no
// other change came between, and committed with the other pools' changes
// of the moment; otherwise the pool's row is locked, the pool read and the
// change decided on it, so that its writers take turns. A connection the
// server dropped is made again at the next request: while it cannot be,
// requests are answered 503, and the server goes on.

#include "pool_storage.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tallowick::server {

class PostgresConnection;

class PostgresStorage final : public PoolStorage {
public:
    // `address` as libpq takes it: "postgresql://user@host:port/database".
    // Makes the tables when missing; a database of a newer layout is
    // refused with a std::runtime_error.
    explicit PostgresStorage(std::string address);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    void CreatePool(const std::string& idDigest, const std::string& title,
                    const std::string& ownerDigest) override;
    std::optional<StoredPool> ReadPool(const std::string& idDigest) override;
    ChangeOutcome Change(const std::string& idDigest, const Decide& decide) override;
    std::optional<std::vector<HistoryEntry>> History(const std::string& idDigest) override;
    std::int64_t LastChange(const std::string& idDigest) override;
    bool Answers() override;

private:
    class Lease;
    Lease Take();
    void Give(std::unique_ptr<PostgresConnection> connection);

    // The pools as this server last read or wrote them, each at its last
    // change: a change decided on one is written only if it is still so.
    // This server's changes of one pool take turns before they reach the
    // store, so that they seldom find it moved.
    struct KnownPool {
        std::optional<StoredPool> pool;
        std::shared_ptr<std::mutex> turn = std::make_shared<std::mutex>();
    };
    std::optional<StoredPool> Known(const std::string& idDigest);
    std::shared_ptr<std::mutex> TurnOf(const std::string& idDigest);
    // A pool read under its lock, or as a change of this server left it, is
    // the pool as it is; one read without the lock may come back after a
    // later one, and is kept only if it is later.
    enum class Seen { Now, Lately };
    void Remember(const std::string& idDigest, const StoredPool& pool, Seen seen);
    KnownPool& Entry(const std::string& idDigest);
    static constexpr std::size_t MostKnownPools = 4096;

    // A change decided on a pool as this server knows it, waiting to be
    // written with the others decided meanwhile (a group commit).
    struct Decided {
        std::string idDigest;
        const char* sql;
        std::vector<std::optional<std::string>> values;
        // Whether it was written, or false when the pool had moved.
        std::optional<bool> written;
        std::exception_ptr failure;
    };
    bool WriteDecided(const std::string& idDigest, const PlayerChange& change,
                      std::int64_t decidedAt);
    // Whether each was written; throws when none was.
    std::vector<bool> WriteGroup(const std::vector<Decided*>& group);

    std::string address_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    std::mutex knownMutex_;
    std::unordered_map<std::string, KnownPool> known_;
    std::mutex groupMutex_;
    std::condition_variable groupWritten_;
    std::vector<Decided*> waiting_;
    bool writingGroup_ = false;
};

} // namespace tallowick::server
