// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The pools in one SQLite file: WAL, so readers never wait on the writer;
// synchronous=FULL, so a commit survives a power cut; every write begun
// IMMEDIATE, so it waits its turn rather than fail on a snapshot another
// writer moved on.

#include "pool_storage.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace tallowick::server {

class SqliteStorage final : public PoolStorage {
public:
    // Opens the store, making it when the file does not exist. A file that
    // is no store of this program's, or of a newer one, is left as it is
    // and refused with a std::runtime_error saying so.
    explicit SqliteStorage(std::filesystem::path file);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    void CreatePool(const std::string& idDigest, const std::string& title,
                    const std::string& ownerDigest) override;
    std::optional<StoredPool> ReadPool(const std::string& idDigest) override;
    ChangeOutcome Change(const std::string& idDigest, const Decide& decide) override;
    std::optional<std::vector<HistoryEntry>> History(const std::string& idDigest) override;
    std::int64_t LastChange(const std::string& idDigest) override;
    bool Answers() override;
    // In WAL mode a reader never waits on the writer.
    bool ReadsAtOnce() const override { return true; }

    // A consistent copy of the store as it is now, written to `copy` while
    // others go on reading and writing.
    static void Backup(const std::filesystem::path& file, const std::filesystem::path& copy);

    // The store's file in a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& folder);

    // One of its connections, with the statements it keeps prepared.
    class Connection;

private:
    // A connection of its own for each caller at a time: SQLite's are not
    // to be shared between threads at once.
    class Lease;
    Lease Take();
    void Give(std::unique_ptr<Connection> connection);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace tallowick::server
