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
#include "support/whole_file.h"
#include "test_stores.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace tallowick::server {
namespace {

// Holds the storage of both engines to the same behaviour, then checks what belongs to one engine.
// A test makes a pool under a digest and calls Change with a decision: a function that gets the
// pool as read and returns the change to write, or none. What came of it is read back through
// ReadPool, History and LastChange, which must agree with each other. Tests of several servers
// open a second storage on the same TestStore and write from many threads. The engines' own tests
// prepare a database by hand before the storage opens it.
class StorageContract : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TALLOWICK_NEED_ENGINE(GetParam());
        store_ = std::make_unique<TestStore>(GetParam());
        storage_ = Open();
    }
    // The storage is closed before the store it was opened from.
    void TearDown() override {
        storage_.reset();
        store_.reset();
    }

    // Every call gives another storage on the same store, which is how a test gets a second server
    // or opens the store again.
    std::unique_ptr<PoolStorage> Open() { return store_->Open(); }

    // Builds a change and writes nothing; only returning it from a decision does. The row before
    // is taken from the pool the decision was given, so it is right only for that pool. A name
    // that is not there yet leaves it empty, which makes the change a first put. The key's digest
    // depends on the name alone and so stays the same over a player's changes.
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

    // Declared before the storage, so it is also destroyed after it.
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<PoolStorage> storage_;
};

// The storage is given digests only and never sees the id or key behind them, so the tests use
// these as the names of pool and owner.
const std::string Pool = DigestOf("pool");
const std::string Owner = DigestOf("owner");

// Runs `writers` threads at once, each calling `write(writer, change)` for
// `each` changes; says how many of the calls threw.
int FailuresOfWriters(int writers, int each, const std::function<void(int, int)>& write) {
    // Atomic, because the threads may add to it at the same moment.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        // The writer's number is copied, since the loop goes on changing it while the threads run.
        // The rest is taken by reference and lives until the joins below.
        threads.emplace_back([&, writer] {
            for (int change = 0; change < each; ++change) {
                // An exception leaving a thread would end the whole program, so it is counted here
                // and the writer goes on with its next change.
                try {
                    write(writer, change);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    // Every thread must be done before the count is read and the captured references go out of
    // scope.
    for (std::thread& thread : threads) {
        thread.join();
    }
    return failures.load();
}

TEST_P(StorageContract, APoolIsFoundByItsDigestOnly) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    const std::optional<StoredPool> read = storage_->ReadPool(Pool);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "Шахта");
    EXPECT_EQ(read->ownerDigest, Owner);
    EXPECT_TRUE(read->players.empty());
    // An unknown pool is an empty result and not an exception, from both reads.
    EXPECT_FALSE(storage_->ReadPool(DigestOf("another")));
    EXPECT_FALSE(storage_->History(DigestOf("another")));
    EXPECT_TRUE(storage_->Answers());
}

TEST_P(StorageContract, ChangesKeepTheOrderOfFirstPutAndTheirHistory) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    // Three names in four puts: the second "anna" must change her row where it stands, not add
    // another.
    for (const auto& [name, mobs] : std::vector<std::pair<std::string, std::int64_t>>{
             {"anna", 100}, {"Олег", 200}, {"anna", 150}, {"zed", 5}}) {
        ASSERT_EQ(storage_->Change(
                      Pool, [&](const StoredPool& pool) { return Put(pool, name, mobs, 1); }),
                  ChangeOutcome::Committed);
    }
    ASSERT_EQ(storage_->Change(
                  Pool,
                  [](const StoredPool& pool) {
                      // The player at index 1 is "Олег", the second name put. Nothing after the
                      // change means his removal.
                      return PlayerChange{"Олег", pool.players[1], std::nullopt, ChangedBy::Owner};
                  }),
              ChangeOutcome::Committed);
    // With him gone "zed" moves up to index 1, while anna keeps the first place though she was
    // changed after "Олег" came.
    const StoredPool pool = *storage_->ReadPool(Pool);
    ASSERT_EQ(pool.players.size(), 2U);
    EXPECT_EQ(pool.players[0], (StoredPlayer{"anna", 150, 1, DigestOf("key of anna")}));
    EXPECT_EQ(pool.players[1].name, "zed");

    const std::vector<HistoryEntry> history = *storage_->History(Pool);
    ASSERT_EQ(history.size(), 5U);
    // Four puts and a removal. The number is given both by itself and with the pool, and the two
    // must agree; an unknown pool gives 0.
    EXPECT_EQ(storage_->LastChange(Pool), 5);
    EXPECT_EQ(storage_->ReadPool(Pool)->lastChange, 5);
    EXPECT_EQ(storage_->LastChange(DigestOf("another")), 0);
    for (std::size_t index = 0; index < history.size(); ++index) {
        // Numbers start at 1 and have no gaps.
        EXPECT_EQ(history[index].number, static_cast<std::int64_t>(index + 1));
        EXPECT_TRUE(
            std::regex_match(history[index].at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
            << history[index].at;
    }
    EXPECT_FALSE(history[0].change.before);
    // The third entry is anna's second put, so its two sides are 100 and 150: the history keeps
    // the row as it was at that change, not as it is now.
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
    // The one change that stands; everything below must leave 10 mobs and one entry.
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 10, 1); });
    // A decision that returns nothing is an ordinary outcome, not a failure.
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
    // The exception came through Change to its caller, and neither the row nor the history moved.
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0).mobs, 10);
    EXPECT_EQ(storage_->History(Pool)->size(), 1U);
    // Tells whether the decision was called at all: for a pool that is not there it must not be,
    // as there is no pool to give it.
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
    // Puts the row that the writers count on, since each of them reads the player at index 0.
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 0, 0); });
    constexpr int Writers = 8;
    constexpr int Each = 40;
    // No call may throw: writers that meet have to be brought into turn inside Change, not left to
    // the caller.
    EXPECT_EQ(FailuresOfWriters(Writers, Each,
                                [&](int, int) {
                                    storage_->Change(Pool, [&](const StoredPool& pool) {
                                        return Put(pool, "anna", pool.players.at(0).mobs + 1, 0);
                                    });
                                }),
              0);
    // 8 writers of 40 changes make 320; one lost addition would leave 319.
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0).mobs, Writers * Each);
    const std::vector<HistoryEntry> history = *storage_->History(Pool);
    // 321 entries, the first put included. Starting from the second, each entry adds one and
    // begins where the entry before it ended, so the history is one unbroken chain.
    ASSERT_EQ(history.size(), static_cast<std::size_t>(Writers * Each + 1));
    for (std::size_t index = 1; index < history.size(); ++index) {
        EXPECT_EQ(history[index].change.after->mobs, history[index].change.before->mobs + 1);
        EXPECT_EQ(history[index].change.before->mobs, history[index - 1].change.after->mobs);
    }
}

// Two servers on one store, each knowing the pool as it last saw it: a
// change the other made meanwhile is never decided over.
TEST_P(StorageContract, TwoServersOnOneStoreTakeTurnsToo) {
    // Opened before the pool is made, so it has to find a pool it could not have seen at its
    // opening.
    std::unique_ptr<PoolStorage> other = Open();
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 0, 0); });
    constexpr int Writers = 8;
    constexpr int Each = 30;
    EXPECT_EQ(FailuresOfWriters(Writers, Each,
                                [&](int writer, int change) {
                                    // Even writers go to one server and odd ones to the other,
                                    // four threads each, all on the same row.
                                    PoolStorage& store = writer % 2 == 0 ? *storage_ : *other;
                                    store.Change(Pool, [&](const StoredPool& pool) {
                                        return Put(pool, "anna", pool.players.at(0).mobs + 1, 0);
                                    });
                                    // A read between changes, as a server's GET: it
                                    // too is what the next change may be decided on.
                                    if (change % 5 == 0) {
                                        store.ReadPool(Pool);
                                    }
                                }),
              0);
    // 8 times 30 is 240 on both servers, and the last change is number 241 because of the first
    // put.
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0).mobs, Writers * Each);
    EXPECT_EQ(other->ReadPool(Pool)->players.at(0).mobs, Writers * Each);
    EXPECT_EQ(storage_->History(Pool)->size(), static_cast<std::size_t>(Writers * Each + 1));
    EXPECT_EQ(other->LastChange(Pool), Writers * Each + 1);
}

// Writers of many pools at once on two servers, whose changes are written
// together: each pool's own count and numbering, as if each wrote alone.
TEST_P(StorageContract, WritersOfManyPoolsAtOnceKeepEachPoolsOwn) {
    std::unique_ptr<PoolStorage> other = Open();
    constexpr int Pools = 8;
    constexpr int Each = 30;
    for (int pool = 0; pool < Pools; ++pool) {
        storage_->CreatePool(DigestOf("pool " + std::to_string(pool)), "Шахта", Owner);
    }
    // Two writers a pool, anna on this server and boris on the other.
    EXPECT_EQ(FailuresOfWriters(2 * Pools, Each,
                                [&](int writer, int) {
                                    PoolStorage& store = writer % 2 == 0 ? *storage_ : *other;
                                    const std::string name = writer % 2 == 0 ? "anna" : "boris";
                                    store.Change(
                                        DigestOf("pool " + std::to_string(writer / 2)),
                                        [&](const StoredPool& now) {
                                            // A player not there yet starts at 1; otherwise the
                                            // loop finds the own row and adds one to it, leaving
                                            // the other writer's row out of the count.
                                            std::int64_t mobs = 1;
                                            for (const StoredPlayer& player : now.players) {
                                                mobs = player.name == name ? player.mobs + 1 : mobs;
                                            }
                                            return Put(now, name, mobs, 0);
                                        });
                                }),
              0);
    for (int index = 0; index < Pools; ++index) {
        const std::string pool = DigestOf("pool " + std::to_string(index));
        const StoredPool read = *storage_->ReadPool(pool);
        ASSERT_EQ(read.players.size(), 2U);
        // Which of the two came first depends on the threads, so the names are not checked; both
        // must reach 30.
        EXPECT_EQ(read.players[0].mobs, Each);
        EXPECT_EQ(read.players[1].mobs, Each);
        const std::vector<HistoryEntry> history = *other->History(pool);
        // No put was made beforehand, so a pool has exactly the 60 entries of its two writers,
        // numbered 1 to 60 however the pools' writes were mixed.
        ASSERT_EQ(history.size(), static_cast<std::size_t>(2 * Each));
        for (std::size_t number = 0; number < history.size(); ++number) {
            EXPECT_EQ(history[number].number, static_cast<std::int64_t>(number + 1));
        }
        EXPECT_EQ(read.lastChange, 2 * Each);
    }
}

// A server that last saw the pool before another added a player: its
// decision that there is nothing to change is made again on the pool as it
// is, and that one stands.
TEST_P(StorageContract, ADecisionOfNoneIsMadeAgainOnThePoolAsItIs) {
    std::unique_ptr<PoolStorage> other = Open();
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 5, 1); });
    // More than a check: by this read the first storage has seen the pool with anna alone, just
    // before the other adds boris.
    ASSERT_EQ(storage_->ReadPool(Pool)->players.size(), 1U);
    other->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "boris", 9, 2); });
    // The decision may be made more than once, so it notes every pool it was given. Both 1 then 2
    // and a single 2 are right; only the last is required to be 2.
    std::vector<std::size_t> seen;
    const ChangeOutcome outcome =
        storage_->Change(Pool, [&](const StoredPool& pool) -> std::optional<PlayerChange> {
            seen.push_back(pool.players.size());
            // On the old view there is nothing to change. If that were accepted, the outcome would
            // be Unchanged and boris would stay at 9.
            if (pool.players.size() < 2) {
                return std::nullopt;
            }
            return Put(pool, "boris", 10, 2);
        });
    EXPECT_EQ(outcome, ChangeOutcome::Committed);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 2U);
    EXPECT_EQ(other->ReadPool(Pool)->players.at(1).mobs, 10);
    // The same totals again: nothing written, wherever the pool was seen.
    EXPECT_EQ(other->Change(Pool,
                            [&](const StoredPool& pool) -> std::optional<PlayerChange> {
                                return pool.players.at(1).mobs == 10
                                           ? std::nullopt
                                           : std::optional(Put(pool, "boris", 10, 2));
                            }),
              ChangeOutcome::Unchanged);
    // Three entries: anna, boris with 9 and boris with 10. The repeated totals added none.
    EXPECT_EQ(storage_->History(Pool)->size(), 3U);
}

TEST_P(StorageContract, WhatIsCommittedIsThereWhenOpenedAgain) {
    storage_->CreatePool(Pool, "Шахта", Owner);
    storage_->Change(Pool, [&](const StoredPool& pool) { return Put(pool, "anna", 7, 2); });
    // The new storage is opened first and the old one closed by the assignment, so what is read
    // next does not come from the one that wrote it.
    storage_ = Open();
    EXPECT_EQ(storage_->ReadPool(Pool)->players.at(0),
              (StoredPlayer{"anna", 7, 2, DigestOf("key of anna")}));
    EXPECT_EQ(storage_->History(Pool)->size(), 1U);
}

// The same contract for both engines, each test carrying its engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, StorageContract, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) {
                             return engine.param;
                         });

// --- PostgreSQL's own

// A database as the first layout made it: the pools' rows had no number of
// their last change, the history alone did.
TEST(PostgresLayout, AFirstLayoutDatabaseIsBroughtOnWithItsHistory) {
    TALLOWICK_NEED_ENGINE("postgres");
    const TestStore store("postgres");
    // Runs before any storage is opened, as opening is what brings the layout on. Anna's row
    // agrees with her last entry, 20 and 2, boris came and went within the history, and the second
    // pool has no entries at all.
    ASSERT_NO_THROW(TestStore::RunOnPostgres(R"(
CREATE TABLE tallowick_layout (version INTEGER NOT NULL);
INSERT INTO tallowick_layout VALUES (1);
CREATE TABLE pools (id_digest TEXT PRIMARY KEY, title TEXT NOT NULL,
    owner_digest TEXT NOT NULL, created TEXT NOT NULL);
CREATE TABLE players (pool TEXT NOT NULL REFERENCES pools (id_digest),
    position BIGINT NOT NULL, name TEXT NOT NULL, mobs BIGINT NOT NULL,
    collected BIGINT NOT NULL, key_digest TEXT NOT NULL,
    PRIMARY KEY (pool, position), UNIQUE (pool, name));
CREATE TABLE history (pool TEXT NOT NULL REFERENCES pools (id_digest),
    number BIGINT NOT NULL, at TEXT NOT NULL, changed_by TEXT NOT NULL, name TEXT NOT NULL,
    before_mobs BIGINT, before_collected BIGINT, before_key TEXT,
    after_mobs BIGINT, after_collected BIGINT, after_key TEXT, PRIMARY KEY (pool, number));
INSERT INTO pools VALUES ('pool', 'Шахта', 'owner', '2026-12-30T10:00:00Z'),
    ('empty', 'Пусто', 'owner', '2026-12-30T10:00:00Z');
INSERT INTO players VALUES ('pool', 1, 'anna', 20, 2, 'key');
INSERT INTO history VALUES
    ('pool', 1, '2026-12-30T10:01:00Z', 'player', 'anna', NULL, NULL, NULL, 10, 1, 'key'),
    ('pool', 2, '2026-12-30T10:02:00Z', 'player', 'boris', NULL, NULL, NULL, 5, 0, 'other'),
    ('pool', 3, '2026-12-30T10:03:00Z', 'owner', 'boris', 5, 0, 'other', NULL, NULL, NULL),
    ('pool', 4, '2026-12-30T10:04:00Z', 'player', 'anna', 10, 1, 'key', 20, 2, 'key');
)"));

    std::unique_ptr<PoolStorage> storage = store.Open();
    // The number comes from the history, four entries, and not from the players, of whom one is
    // left. A pool without history gets 0.
    EXPECT_EQ(storage->LastChange("pool"), 4);
    EXPECT_EQ(storage->LastChange("empty"), 0);
    const StoredPool read = *storage->ReadPool("pool");
    EXPECT_EQ(read.lastChange, 4);
    EXPECT_EQ(read.players, (std::vector<StoredPlayer>{{"anna", 20, 2, "key"}}));
    // The next change must go on from the number found: starting again from 1 would meet an entry
    // that is there, and pool and number together are the table's primary key.
    storage->Change("pool", [](const StoredPool& pool) {
        return PlayerChange{"anna", pool.players.at(0), StoredPlayer{"anna", 30, 3, "key"},
                            ChangedBy::Player};
    });
    const std::vector<HistoryEntry> history = *storage->History("pool");
    ASSERT_EQ(history.size(), 5U);
    EXPECT_EQ(history.back().number, 5);
    EXPECT_EQ(history.back().change.before->mobs, 20);
    // Opened again, it is the new layout already.
    storage = store.Open();
    // A second opening must keep the number 5 and not fail on tables already brought on.
    EXPECT_EQ(storage->ReadPool("pool")->lastChange, 5);
}

// --- SQLite's own

class SqliteFile : public testing::Test {
protected:
    // Each test has a folder of its own, removed with whatever files it made.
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
            // Removed if present, so that SQLite begins a new file here.
            std::filesystem::remove(file);
            sqlite3* database = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
            // Creating a table is what puts content in the file; opening alone would leave nothing
            // to compare.
            ASSERT_EQ(
                sqlite3_exec(database, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            // Closed before the bytes are read, so that this connection no longer holds the file.
            sqlite3_close(database);
        } else {
            // The stream is a temporary and closes at the end of the statement, so the text is
            // written before the file is read below.
            std::ofstream(file, std::ios::binary) << content;
        }
        // The bytes as they were, since a refusal that had already added tables or changed the
        // header would still be a refusal.
        const std::string before = test::WholeFile(file);
        try {
            // The constructor must throw; reaching the next line means the file was accepted.
            SqliteStorage refused(file);
            ADD_FAILURE() << what << " was opened";
        } catch (const std::runtime_error& failure) {
            // The message has to tell the user that the file was not touched, and the comparison
            // after it shows that this is so.
            EXPECT_NE(std::string(failure.what()).find("left as it is"), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(test::WholeFile(file), before) << what;
    }
}

TEST_F(SqliteFile, ANewerLayoutIsRefused) {
    const std::filesystem::path file = SqliteStorage::FileIn(folder_);
    { SqliteStorage made(file); }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    // Only the version number in the file changes. The tables stay those this program made, so the
    // number alone must be enough to refuse it.
    sqlite3_exec(database, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    // The storage is made inside the check, because it is the constructor that throws.
    EXPECT_THROW(SqliteStorage newer(file), std::runtime_error);
}

// The copy is made while writers go on, and holds a moment's whole pool:
// as many history entries as the player's mobs say.
TEST_F(SqliteFile, ABackupWhileWritingIsOfOneMoment) {
    const std::filesystem::path file = SqliteStorage::FileIn(folder_);
    SqliteStorage storage(file);
    storage.CreatePool(Pool, "Шахта", Owner);
    // Atomic, as the writer's thread reads it while this one clears it.
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        // Goes up by one with every change, and each change adds one entry, so after any commit
        // anna's mobs equal the length of the history. The check of the copy rests on this.
        std::int64_t mobs = 0;
        while (writing) {
            ++mobs;
            storage.Change(Pool, [&](const StoredPool& pool) {
                // The first change finds no player and so has nothing before it; later ones take
                // the row just read.
                return PlayerChange{
                    "anna", pool.players.empty() ? std::nullopt : std::optional(pool.players[0]),
                    StoredPlayer{"anna", mobs, 0, Owner}, ChangedBy::Player};
            });
        }
    });
    // Some writes made before the copy, whatever the machine's pace.
    while (storage.History(Pool)->size() < 20) {
        // Lets the writer run while the count is still short of twenty.
        std::this_thread::yield();
    }
    const std::filesystem::path copy = folder_ / "copy.sqlite3";
    // The writer is stopped only after this returns, so the copy is made with changes still coming
    // in.
    SqliteStorage::Backup(file, copy);
    writing = false;
    // Joined before the test goes on, since the thread uses this function's variables.
    writer.join();
    // The copy is there now, and a backup is never made over a file.
    EXPECT_THROW(SqliteStorage::Backup(file, copy), std::runtime_error);
    // The copy opens as an ordinary store, with nothing to restore first.
    SqliteStorage copied(copy);
    const StoredPool pool = *copied.ReadPool(Pool);
    // At least the twenty changes that were waited for.
    EXPECT_GE(pool.players.at(0).mobs, 20);
    // Players and history taken at different moments would differ here: with a change between the
    // two, the copy might have 35 mobs and 34 entries.
    EXPECT_EQ(static_cast<std::int64_t>(copied.History(Pool)->size()), pool.players.at(0).mobs);
}

} // namespace
} // namespace tallowick::server
