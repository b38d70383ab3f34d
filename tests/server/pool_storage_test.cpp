// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// One contract for both stores: what a change reads, writes and keeps in
// the history, that writers of one pool take turns, and that a decision
// that refuses or throws leaves nothing. The PostgreSQL half runs beside a
// throwaway cluster (throwaway_postgres.sh), which it empties first.

#include "server/pool_keys.h"
#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tallowick::server {
namespace {

std::filesystem::path FreshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallowick-storage-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) {
        throw std::runtime_error("mkdtemp failed");
    }
    return made;
}

const char* PostgresAddress() {
    return std::getenv("TALLOWICK_TEST_POSTGRES");
}

void EmptyPostgres(const char* address) {
    PGconn* connection = PQconnectdb(address);
    PGresult* result =
        PQexec(connection, "DROP TABLE IF EXISTS history, players, pools, tallowick_layout");
    const bool dropped = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string why = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!dropped) {
        throw std::runtime_error(why);
    }
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class StorageContract : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgres") {
            if (!PostgresAddress()) {
                if (std::getenv("TALLOWICK_REQUIRE_POSTGRES")) {
                    FAIL() << "TALLOWICK_TEST_POSTGRES is not set";
                }
                GTEST_SKIP() << "no PostgreSQL: run under tests/server/throwaway_postgres.sh";
            }
            EmptyPostgres(PostgresAddress());
        } else {
            folder_ = FreshFolder();
        }
        storage_ = Open();
    }
    void TearDown() override {
        storage_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    std::unique_ptr<PoolStorage> Open() {
        if (GetParam() == "postgres") {
            return std::make_unique<PostgresStorage>(PostgresAddress());
        }
        return std::make_unique<SqliteStorage>(SqliteStorage::FileIn(folder_));
    }

    PlayerChange Put(const StoredPool& pool, const std::string& name, std::int64_t mobs,
                     std::int64_t collected) {
        std::optional<StoredPlayer> before;
        for (const StoredPlayer& player : pool.players) {
            if (player.name == name) {
                before = player;
            }
        }
        return {name, before, StoredPlayer{name, mobs, collected, DigestOf("key of " + name)},
                ChangedBy::Player};
    }

    std::filesystem::path folder_;
    std::unique_ptr<PoolStorage> storage_;
};

const std::string Pool = DigestOf("pool");
const std::string Owner = DigestOf("owner");

TEST_P(StorageContract, APoolIsFoundByItsDigestOnly) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    const std::optional<StoredPool> read = storage_->ReadPool(Pool);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "Шахта");
    EXPECT_EQ(read->ownerDigest, Owner);
    EXPECT_TRUE(read->players.empty());
    EXPECT_FALSE(storage_->ReadPool(DigestOf("another")));
    EXPECT_FALSE(storage_->History(DigestOf("another")));
    EXPECT_TRUE(storage_->Answers());
}

TEST_P(StorageContract, ChangesKeepTheOrderOfFirstPutAndTheirHistory) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    for (const auto& [name, mobs] : std::vector<std::pair<std::string, std::int64_t>>{
             {"anna", 100}, {"Олег", 200}, {"anna", 150}, {"zed", 5}}) {
        ASSERT_EQ(storage_->Change(
                      Pool, [&](const StoredPool& pool) { return Put(pool, name, mobs, 1); }),
                  ChangeOutcome::Committed);
    }
    ASSERT_EQ(storage_->Change(
                  Pool,
                  [](const StoredPool& pool) {
                      return PlayerChange{"Олег", pool.players[1], std::nullopt, ChangedBy::Owner};
                  }),
              ChangeOutcome::Committed);
    const StoredPool pool = *storage_->ReadPool(Pool);
    ASSERT_EQ(pool.players.size(), 2U);
    EXPECT_EQ(pool.players[0], (StoredPlayer{"anna", 150, 1, DigestOf("key of anna")}));
    EXPECT_EQ(pool.players[1].name, "zed");

    const std::vector<HistoryEntry> history = *storage_->History(Pool);
    ASSERT_EQ(history.size(), 5U);
    EXPECT_EQ(storage_->LastChange(Pool), 5);
    EXPECT_EQ(storage_->ReadPool(Pool)->lastChange, 5);
    EXPECT_EQ(storage_->LastChange(DigestOf("another")), 0);
    for (std::size_t index = 0; index < history.size(); ++index) {
        EXPECT_EQ(history[index].number, static_cast<std::int64_t>(index + 1));
        EXPECT_TRUE(
            std::regex_match(history[index].at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
            << history[index].at;
    }
    EXPECT_FALSE(history[0].change.before);
    EXPECT_EQ(history[2].change.before->mobs, 100);
    EXPECT_EQ(history[2].change.after->mobs, 150);
    EXPECT_EQ(history[4].change.name, "Олег");
    EXPECT_EQ(history[4].change.before->mobs, 200);
    EXPECT_FALSE(history[4].change.after);
    EXPECT_EQ(history[4].change.by, ChangedBy::Owner);
    EXPECT_EQ(history[0].change.by, ChangedBy::Player);
}

TEST_P(StorageContract, ARefusalOrAThrowLeavesNothing) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 10, 1); });
    EXPECT_EQ(
        storage_->Change(Pool, [](const StoredPool&) { return std::optional<PlayerChange>(); }),
        ChangeOutcome::Unchanged);
    // The write is made, then the decision's own failure comes after it.
    EXPECT_THROW(storage_->Change(Pool,
                                  [&](const StoredPool& pool) -> std::optional<PlayerChange> {
                                      Put(pool, "anna", 99, 1);
                                      throw std::runtime_error("refused late");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0).mobs, 10);
    EXPECT_EQ(storage_->History(Pool)->size(), 1U);
    bool decided = false;
    EXPECT_EQ(storage_->Change(DigestOf("none"),
                               [&](const StoredPool&) {
                                   decided = true;
                                   return std::optional<PlayerChange>();
                               }),
              ChangeOutcome::NoPool);
    EXPECT_FALSE(decided);
}

// Each writer adds one to what it read: a change decided on rows another
// writer changed meanwhile would lose an addition.
TEST_P(StorageContract, WritersOfOnePoolTakeTurns) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 0, 0); });
    constexpr int Writers = 8;
    constexpr int Each = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer) {
        writers.emplace_back([&] {
            for (int change = 0; change < Each; ++change) {
                try {
                    storage_->Change(Pool, [&](const StoredPool& pool) {
                        return Put(pool, "anna", pool.players.at(0).mobs + 1, 0);
                    });
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0).mobs, Writers * Each);
    const std::vector<HistoryEntry> history = *storage_->History(Pool);
    ASSERT_EQ(history.size(), static_cast<std::size_t>(Writers * Each + 1));
    for (std::size_t index = 1; index < history.size(); ++index) {
        EXPECT_EQ(history[index].change.after->mobs, history[index].change.before->mobs + 1);
        EXPECT_EQ(history[index].change.before->mobs, history[index - 1].change.after->mobs);
    }
}

TEST_P(StorageContract, WhatIsCommittedIsThereWhenOpenedAgain) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 7, 2); });
    storage_ = Open();
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0),
              (StoredPlayer{"anna", 7, 2, DigestOf("key of anna")}));
    EXPECT_EQ(storage_->History(Pool)->size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Engines, StorageContract, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) {
                             return engine.param;
                         });

// --- SQLite's own

class SqliteFile : public testing::Test {
protected:
    void SetUp() override { folder_ = FreshFolder(); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(SqliteFile, AFileOfSomethingElseIsRefusedAndLeftAsItIs) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not a database", "Это не база данных, а заметки игрока.\n"},
        {"another program's", ""},
    };
    for (const auto& [what, content] : cases) {
        const std::filesystem::path file = folder_ / (what + ".sqlite3");
        if (content.empty()) {
            // A database of tables this program never made.
            SqliteStorage made(folder_ / "scratch.sqlite3");
            std::filesystem::remove(file);
            sqlite3* database = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
            ASSERT_EQ(
                sqlite3_exec(database, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(database);
        } else {
            std::ofstream(file, std::ios::binary) << content;
        }
        const std::string before = ReadWhole(file);
        try {
            SqliteStorage refused(file);
            ADD_FAILURE() << what << " was opened";
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find("left as it is"), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(ReadWhole(file), before) << what;
    }
}

TEST_F(SqliteFile, ANewerLayoutIsRefused) {
    const std::filesystem::path file = SqliteStorage::FileIn(folder_);
    { SqliteStorage made(file); }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    sqlite3_exec(database, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    EXPECT_THROW(SqliteStorage newer(file), std::runtime_error);
}

// The copy is made while writers go on, and holds a moment's whole pool:
// as many history entries as the player's mobs say.
TEST_F(SqliteFile, ABackupWhileWritingIsOfOneMoment) {
    const std::filesystem::path file = SqliteStorage::FileIn(folder_);
    SqliteStorage storage(file);
    storage.CreatePool(Pool, "Шахта", Owner);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        std::int64_t mobs = 0;
        while (writing) {
            ++mobs;
            storage.Change(Pool, [&](const StoredPool& pool) {
                return PlayerChange{
                    "anna", pool.players.empty() ? std::nullopt : std::optional(pool.players[0]),
                    StoredPlayer{"anna", mobs, 0, Owner}, ChangedBy::Player};
            });
        }
    });
    // Some writes made before the copy, whatever the machine's pace.
    while (storage.History(Pool)->size() < 20) {
        std::this_thread::yield();
    }
    const std::filesystem::path copy = folder_ / "copy.sqlite3";
    SqliteStorage::Backup(file, copy);
    writing = false;
    writer.join();
    EXPECT_THROW(SqliteStorage::Backup(file, copy), std::runtime_error);
    SqliteStorage copied(copy);
    const StoredPool pool = *copied.ReadPool(Pool);
    EXPECT_GE(pool.players.at(0).mobs, 20);
    EXPECT_EQ(static_cast<std::int64_t>(copied.History(Pool)->size()), pool.players.at(0).mobs);
}

} // namespace
} // namespace tallowick::server
