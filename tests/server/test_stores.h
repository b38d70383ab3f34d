// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A store of its own for each test, by engine: "sqlite" in a fresh folder,
// "postgres" in the throwaway cluster of throwaway_postgres.sh
// (TALLOWICK_TEST_POSTGRES), emptied first.

#include "server/pool_storage.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tallowick::server {

std::filesystem::path FreshFolder();

// Why a test of `engine` cannot run here, empty when it can.
std::string MissingFor(const std::string& engine);
// Whether a missing engine fails the test rather than skipping it.
bool EngineRequired();

class TestStore {
public:
    explicit TestStore(std::string engine);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // A store on the same data each time: two are two servers on one store.
    std::unique_ptr<PoolStorage> Open() const;
    // The PostgreSQL the tests run beside, for what only it has.
    static const char* PostgresAddress();
    // Runs SQL there, statements without values; throws what it said when
    // they fail.
    static void RunOnPostgres(const char* sql);

private:
    std::string engine_;
    std::filesystem::path folder_;
};

// Skips a test whose engine is missing, or fails it where it is required.
#define TALLOWICK_NEED_ENGINE(engine)                                                              \
    do {                                                                                           \
        if (const std::string missing = ::tallowick::server::MissingFor(engine);                   \
            !missing.empty()) {                                                                    \
            if (::tallowick::server::EngineRequired()) {                                           \
                FAIL() << missing;                                                                 \
            }                                                                                      \
            GTEST_SKIP() << missing;                                                               \
        }                                                                                          \
    } while (false)

} // namespace tallowick::server
