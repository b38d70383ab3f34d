// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The pools in a PostgreSQL database, for a community's server. Every value
// goes apart from the SQL text (PQexecParams); a pool's row is locked for
// the length of a change, so its writers take turns. A connection the
// server dropped is made again at the next request: while it cannot be,
// requests are answered 503, and the server goes on.

#include "pool_storage.h"

#include <memory>
#include <mutex>
#include <string>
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

    std::string address_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
};

} // namespace tallowick::server
