// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "test_stores.h"

#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <utility>

namespace tallowick::server {
// Gives a test a store of its own by engine name: the constructor drops the PostgreSQL tables or
// makes a temporary folder, Open builds a storage object on that data, and the destructor deletes
// the folder. MissingFor must be asked before a "postgres" store is built, since PostgresAddress
// is null when its variable is unset. A name other than "postgres" gets SQLite.
std::filesystem::path FreshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallowick-storage-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given and returns a pointer into it, so
    // pattern must be writable and outlive the return.
    const char* made = mkdtemp(pattern.data());
    if (!made) {
        throw std::runtime_error("mkdtemp failed");
    }
    return made;
}

std::string MissingFor(const std::string& engine) {
    if (engine == "postgres" && !TestStore::PostgresAddress()) {
        return "no PostgreSQL (TALLOWICK_TEST_POSTGRES): run under "
               "tests/server/throwaway_postgres.sh";
    }
    return {};
}

bool EngineRequired() {
    return std::getenv("TALLOWICK_REQUIRE_POSTGRES") != nullptr;
}

const char* TestStore::PostgresAddress() {
    return std::getenv("TALLOWICK_TEST_POSTGRES");
}

void TestStore::RunOnPostgres(const char* sql) {
    PGconn* connection = PQconnectdb(PostgresAddress());
    PGresult* result = PQexec(connection, sql);
    const bool ran = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied out first, because PQfinish frees the connection that owns the message.
    const std::string why = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ran) {
        throw std::runtime_error(why);
    }
}

TestStore::TestStore(std::string engine)
    : engine_(std::move(engine)) {
    if (engine_ == "postgres") {
        RunOnPostgres("DROP TABLE IF EXISTS history, players, pools, tallowick_layout");
    } else {
        folder_ = FreshFolder();
    }
}

TestStore::~TestStore() {
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

std::unique_ptr<PoolStorage> TestStore::Open() const {
    if (engine_ == "postgres") {
        return std::make_unique<PostgresStorage>(PostgresAddress());
    }
    return std::make_unique<SqliteStorage>(SqliteStorage::FileIn(folder_));
}

} // namespace tallowick::server
