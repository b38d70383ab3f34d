// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "sqlite_storage.h"

#include <sqlite3.h>
#include <unordered_map>
#include <utility>

namespace tallowick::server {
namespace {

// The store's layout; a file of a higher number a newer server made.
constexpr int LayoutVersion = 1;

// Run once, on a file with nothing in it. The user_version set at its end marks the file as a
// store of this server and has to agree with LayoutVersion. WITHOUT ROWID stores rows in the order
// of their primary key, so a pool's players and its history each lie together. The three before_
// columns, and likewise the three after_ ones, are null together when there was no such player on
// that side of a change.
constexpr const char* Layout = R"(
CREATE TABLE pools (
    id_digest TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    owner_digest TEXT NOT NULL,
    created TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE players (
    pool TEXT NOT NULL REFERENCES pools (id_digest),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    mobs INTEGER NOT NULL,
    collected INTEGER NOT NULL,
    key_digest TEXT NOT NULL,
    PRIMARY KEY (pool, position),
    UNIQUE (pool, name)
) WITHOUT ROWID;
CREATE TABLE history (
    pool TEXT NOT NULL REFERENCES pools (id_digest),
    number INTEGER NOT NULL,
    at TEXT NOT NULL,
    changed_by TEXT NOT NULL,
    name TEXT NOT NULL,
    before_mobs INTEGER, before_collected INTEGER, before_key TEXT,
    after_mobs INTEGER, after_collected INTEGER, after_key TEXT,
    PRIMARY KEY (pool, number)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)";

// One SQL statement with its bindings and current row, turning SQLite's failures into
// StorageUnavailable. It either owns its sqlite3_stmt or borrows one its connection keeps. A
// borrowed one has a single set of bindings and a single position, so two Statements must not use
// the same kept text on one connection at the same time.
class Statement {
public:
    Statement(sqlite3* database, const char* sql)
        : database_(database) {
        if (sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            // No destructor runs after this throw, and none is needed: a failed prepare leaves the
            // statement null.
            throw StorageUnavailable(sqlite3_errmsg(database));
        }
    }
    // One its connection keeps prepared: reset after use, not finalized.
    Statement(sqlite3* database, sqlite3_stmt* kept)
        : database_(database)
        , statement_(kept)
        , kept_(true) {}
    ~Statement() {
        if (kept_) {
            // Without the reset a statement left on a row would keep its read open, and SQLite
            // would refuse the next user's bindings. Clearing them also keeps old values out of a
            // later use.
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        } else {
            sqlite3_finalize(statement_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite copies the text (SQLITE_TRANSIENT), so a temporary may be bound and be gone before
    // Step. Parameters count from 1, while the columns read below count from 0.
    Statement& Bind(int index, const std::string& text) {
        Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        Check(sqlite3_bind_int64(statement_, index, number));
        return *this;
    }
    Statement& BindNull(int index) {
        Check(sqlite3_bind_null(statement_, index));
        return *this;
    }

    // Whether a row came; false once done.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            throw StorageUnavailable(sqlite3_errmsg(database_));
        }
        return false;
    }

    // A null column reads as an empty string; use IsNull where the difference matters. The length
    // comes from SQLite, so a zero byte inside the text does not cut it short.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(
                          text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    std::int64_t Number(int column) const { return sqlite3_column_int64(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    void Check(int result) {
        if (result != SQLITE_OK) {
            throw StorageUnavailable(sqlite3_errmsg(database_));
        }
    }

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    bool kept_ = false;
};

void Execute(sqlite3* database, const char* sql) {
    char* failure = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &failure) != SQLITE_OK) {
        // The message is SQLite's own allocation, so it is copied before it is freed. sqlite3_free
        // takes a null without harm.
        std::string why = failure ? failure : sqlite3_errmsg(database);
        sqlite3_free(failure);
        throw StorageUnavailable(why);
    }
}

// Fills three parameters in a row from `first`: mobs, collected, key digest. In the history
// insert, 5 fills 5 to 7 with the player before, and 8 fills 8 to 10 with the one after.
void BindPlayer(Statement& statement, int first, const std::optional<StoredPlayer>& player) {
    if (player) {
        statement.Bind(first, player->mobs)
            .Bind(first + 1, player->collected)
            .Bind(first + 2, player->keyDigest);
    } else {
        statement.BindNull(first).BindNull(first + 1).BindNull(first + 2);
    }
}

// The reverse of BindPlayer. Looking at the first column is enough, since the three are written
// null together.
std::optional<StoredPlayer> PlayerAt(const Statement& row, const std::string& name, int first) {
    if (row.IsNull(first)) {
        return std::nullopt;
    }
    return StoredPlayer{name, row.Number(first), row.Number(first + 1), row.Text(first + 2)};
}

} // namespace

// One SQLite handle and the statements prepared on it. It is opened with SQLITE_OPEN_NOMUTEX, so
// SQLite does no locking of its own for it and only one thread may use it at a time; a Lease sees
// to that.
class SqliteStorage::Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        const int opened = sqlite3_open_v2(
            file.c_str(), &database_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (opened != SQLITE_OK) {
            // A failed open usually still gives a handle, which holds the message and has to be
            // closed. The message is copied first, as closing frees it.
            std::string why = database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(opened);
            sqlite3_close(database_);
            throw std::runtime_error(why);
        }
        // A writer waits its turn behind another for this long before the
        // request is answered 503.
        sqlite3_busy_timeout(database_, 10000);
        try {
            // Both settings belong to the connection and not to the file, so each new one needs
            // them. FULL has SQLite sync at each commit, so that a committed change outlasts a
            // loss of power; foreign keys go unchecked unless switched on.
            Execute(database_, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
        } catch (const StorageUnavailable&) {
            // No destructor runs for what a constructor did not finish.
            sqlite3_close(database_);
            throw;
        }
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a handle that still has some, and
        // would leave it open.
        for (const auto& [sql, statement] : prepared_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(database_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return database_; }

    // The statement of `sql`, a text of this file's own, prepared once for
    // this connection: preparing costs more than a read by key.
    sqlite3_stmt* Prepared(const char* sql) {
        // The key is the pointer, not the characters. That works for string literals, which stay
        // in place for the whole run; a text built at run time could leave its address to another
        // one and bring back the wrong statement.
        if (const auto found = prepared_.find(sql); found != prepared_.end()) {
            return found->second;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(database_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            throw StorageUnavailable(sqlite3_errmsg(database_));
        }
        prepared_.emplace(sql, statement);
        return statement;
    }

private:
    sqlite3* database_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> prepared_;
};

namespace {

// Statement cannot be copied or moved; the return works because the object is built directly in
// the caller's place.
Statement Kept(SqliteStorage::Connection& connection, const char* sql) {
    return Statement(connection.get(), connection.Prepared(sql));
}

} // namespace

// Holds a connection for one caller and gives it back when it ends. Declare it before the
// Transaction and the Statements that use it: they are then destroyed first, so the connection
// goes back with its statements reset and no transaction open. In another order the next thread
// could get it in the middle of someone's transaction.
class SqliteStorage::Lease {
public:
    Lease(SqliteStorage& owner, std::unique_ptr<Connection> connection)
        : owner_(owner)
        , connection_(std::move(connection)) {}
    ~Lease() { owner_.Give(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    sqlite3* get() const { return connection_->get(); }
    Connection& connection() const { return *connection_; }

private:
    SqliteStorage& owner_;
    std::unique_ptr<Connection> connection_;
};

namespace {

// Rolls back what is not committed when a decision or a write throws.
class Transaction {
public:
    explicit Transaction(sqlite3* database, const char* begin)
        : database_(database) {
        Execute(database, begin);
    }
    ~Transaction() {
        if (open_) {
            // The result is ignored, since a destructor that may run during an exception must not
            // throw.
            sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        // If the commit throws, `open_` is still true and the destructor rolls back.
        Execute(database_, "COMMIT");
        open_ = false;
    }

private:
    sqlite3* database_;
    bool open_ = true;
};

// max over no rows is null, which coalesce makes 0, so a pool without changes and an unknown pool
// both give 0. An aggregate gives one row in either case, which is why Step's answer is not looked
// at.
std::int64_t LastChangeIn(SqliteStorage::Connection& connection, const std::string& idDigest) {
    Statement last =
        Kept(connection, "SELECT coalesce(max(number), 0) FROM history WHERE pool = ?");
    last.Bind(1, idDigest);
    last.Step();
    return last.Number(0);
}

// Reads with three statements, so the caller has to hold a transaction; otherwise a change could
// land between them, and the players would not belong to `lastChange`.
std::optional<StoredPool> ReadPoolIn(SqliteStorage::Connection& connection,
                                     const std::string& idDigest) {
    Statement pool = Kept(connection, "SELECT title, owner_digest FROM pools WHERE id_digest = ?");
    pool.Bind(1, idDigest);
    if (!pool.Step()) {
        return std::nullopt;
    }
    StoredPool read{pool.Text(0), pool.Text(1), {}, 0};
    Statement players = Kept(
        connection,
        "SELECT name, mobs, collected, key_digest FROM players WHERE pool = ? ORDER BY position");
    players.Bind(1, idDigest);
    while (players.Step()) {
        read.players.push_back(
            {players.Text(0), players.Number(1), players.Number(2), players.Text(3)});
    }
    read.lastChange = LastChangeIn(connection, idDigest);
    return read;
}

} // namespace

// Looks before it writes: the version and the tables are checked first, and the journal mode and
// layout are set only on a file that passed, so a refused one keeps its content. The connection
// used for this becomes the first idle one.
SqliteStorage::SqliteStorage(std::filesystem::path file)
    : file_(std::move(file)) {
    std::unique_ptr<Connection> first;
    int version = 0;
    try {
        first = std::make_unique<Connection>(file_);
        Statement layout(first->get(), "PRAGMA user_version");
        layout.Step();
        version = static_cast<int>(layout.Number(0));
        // SQLite reports 0 for a new file, but also for a database whose maker set no version.
        // Only one without tables is taken as new.
        if (version == 0) {
            Statement tables(first->get(), "SELECT count(*) FROM sqlite_schema");
            tables.Step();
            if (tables.Number(0) != 0) {
                throw std::runtime_error("it holds tables of something else");
            }
        }
    } catch (const std::exception& failure) {
        throw std::runtime_error(file_.string() +
                                 " cannot be opened as a store of tallowick-pool (" +
                                 failure.what() + "); it is left as it is");
    }
    sqlite3* database = first->get();
    if (version > LayoutVersion) {
        throw std::runtime_error(file_.string() +
                                 " was written by a newer tallowick-pool (layout " +
                                 std::to_string(version) + "); it is left as it is");
    }
    // With a write-ahead log, readers go on while one connection writes. The mode is stored in the
    // file, so setting it once here serves later connections, and SQLite will not change it inside
    // a transaction, so it comes before BEGIN.
    Execute(database, "PRAGMA journal_mode = WAL");
    if (version == 0) {
        // The tables and the version appear together or not at all. Tables left behind with
        // version 0 would be refused at the next start as something else's.
        Transaction making(database, "BEGIN IMMEDIATE");
        Execute(database, Layout);
        making.Commit();
    }
    Give(std::move(first));
}

// Defined here because destroying the idle connections needs the whole of Connection, which this
// file defines.
SqliteStorage::~SqliteStorage() = default;

std::filesystem::path SqliteStorage::FileIn(const std::filesystem::path& folder) {
    return folder / "pools.sqlite3";
}

// The connection given back last goes out first. When none is idle a new one is opened, after the
// lock is released, so that a slow open does not hold up others. There are thus as many
// connections as leases were ever held at once.
SqliteStorage::Lease SqliteStorage::Take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<Connection>(file_));
}

void SqliteStorage::Give(std::unique_ptr<Connection> connection) {
    if (connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
}

// An id that exists already breaks the primary key: Step throws StorageUnavailable and the
// transaction is rolled back.
void SqliteStorage::CreatePool(const std::string& idDigest, const std::string& title,
                               const std::string& ownerDigest) {
    Lease lease = Take();
    Transaction writing(lease.get(), "BEGIN IMMEDIATE");
    Statement insert =
        Kept(lease.connection(),
             "INSERT INTO pools (id_digest, title, owner_digest, created) VALUES (?, ?, ?, ?)");
    insert.Bind(1, idDigest).Bind(2, title).Bind(3, ownerDigest).Bind(4, UtcNowText()).Step();
    writing.Commit();
}

std::optional<StoredPool> SqliteStorage::ReadPool(const std::string& idDigest) {
    Lease lease = Take();
    // One snapshot for the pool and its players.
    Transaction reading(lease.get(), "BEGIN");
    std::optional<StoredPool> pool = ReadPoolIn(lease.connection(), idDigest);
    reading.Commit();
    return pool;
}

// BEGIN IMMEDIATE takes the write lock before the pool is read, so no other writer can come
// between the read, the decision and the write. The lock covers the whole file: while `decide`
// runs, changes of other pools wait as well, so it should be quick.
ChangeOutcome SqliteStorage::Change(const std::string& idDigest, const Decide& decide) {
    Lease lease = Take();
    Connection& connection = lease.connection();
    sqlite3* database = connection.get();
    Transaction writing(database, "BEGIN IMMEDIATE");
    const std::optional<StoredPool> pool = ReadPoolIn(connection, idDigest);
    if (!pool) {
        // Leaving without a commit rolls back, which here only releases the lock, as nothing has
        // been written. The same holds for an unchanged pool below.
        return ChangeOutcome::NoPool;
    }
    const std::optional<PlayerChange> change = decide(*pool);
    if (!change) {
        return ChangeOutcome::Unchanged;
    }
    // The two sides tell the kind of change: both is an update, only `after` a new player, only
    // `before` a removal.
    if (change->before && change->after) {
        Statement update =
            Kept(connection, "UPDATE players SET mobs = ?, collected = ?, key_digest = ? "
                             "WHERE pool = ? AND name = ?");
        BindPlayer(update, 1, change->after);
        update.Bind(4, idDigest).Bind(5, change->name).Step();
    } else if (change->after) {
        // A new player goes after the highest position: with 1 and 3 taken it gets 4, and in an
        // empty pool 1, since the aggregate gives a row even when the pool has no players.
        Statement insert = Kept(
            connection, "INSERT INTO players (pool, position, name, mobs, collected, key_digest) "
                        "SELECT ?1, coalesce(max(position), 0) + 1, ?2, ?3, ?4, ?5 FROM players "
                        "WHERE pool = ?1");
        insert.Bind(1, idDigest).Bind(2, change->name);
        BindPlayer(insert, 3, change->after);
        insert.Step();
    } else if (change->before) {
        Statement remove = Kept(connection, "DELETE FROM players WHERE pool = ? AND name = ?");
        remove.Bind(1, idDigest).Bind(2, change->name).Step();
    }
    // Numbered like the positions, one above the pool's highest, which makes it the pool's new
    // `lastChange`. Being in the same transaction, the player and the record of the change are
    // stored together or not at all.
    Statement history = Kept(
        connection,
        "INSERT INTO history (pool, number, at, changed_by, name, before_mobs, before_collected, "
        "before_key, after_mobs, after_collected, after_key) "
        "SELECT ?1, coalesce(max(number), 0) + 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 "
        "FROM history WHERE pool = ?1");
    history.Bind(1, idDigest).Bind(2, UtcNowText()).Bind(3, std::string(ChangedByName(change->by)));
    history.Bind(4, change->name);
    BindPlayer(history, 5, change->before);
    BindPlayer(history, 8, change->after);
    history.Step();
    writing.Commit();
    return ChangeOutcome::Committed;
}

// None for an unknown pool, an empty list for one that has had no changes.
std::optional<std::vector<HistoryEntry>> SqliteStorage::History(const std::string& idDigest) {
    Lease lease = Take();
    Transaction reading(lease.get(), "BEGIN");
    {
        // The block ends this statement while it still stands on its row; otherwise its read would
        // stay open past the commit below.
        Statement pool = Kept(lease.connection(), "SELECT 1 FROM pools WHERE id_digest = ?");
        pool.Bind(1, idDigest);
        if (!pool.Step()) {
            return std::nullopt;
        }
    }
    Statement rows =
        Kept(lease.connection(),
             "SELECT number, at, changed_by, name, before_mobs, before_collected, before_key, "
             "after_mobs, after_collected, after_key FROM history WHERE pool = ? ORDER BY number");
    rows.Bind(1, idDigest);
    std::vector<HistoryEntry> entries;
    while (rows.Step()) {
        const std::string name = rows.Text(3);
        // Columns 4 to 6 are the player before the change and 7 to 9 the one after. A changed_by
        // text that ChangedByNamed does not know is read as Player.
        entries.push_back({rows.Number(0),
                           rows.Text(1),
                           {name, PlayerAt(rows, name, 4), PlayerAt(rows, name, 7),
                            ChangedByNamed(rows.Text(2)).value_or(ChangedBy::Player)}});
    }
    reading.Commit();
    return entries;
}

std::int64_t SqliteStorage::LastChange(const std::string& idDigest) {
    Lease lease = Take();
    return LastChangeIn(lease.connection(), idDigest);
}

// Reads the real table instead of only opening the file. A failure to open, prepare or read gives
// false, not an exception.
bool SqliteStorage::Answers() {
    try {
        Lease lease = Take();
        Statement probe(lease.get(), "SELECT count(*) FROM pools");
        probe.Step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SqliteStorage::Backup(const std::filesystem::path& file, const std::filesystem::path& copy) {
    // A copy never goes over a file it has not read.
    if (std::filesystem::exists(copy)) {
        throw std::runtime_error(copy.string() + " exists already; name a file that does not");
    }
    // Checked first because Connection creates a missing file, and the backup would then be a copy
    // of an empty database.
    if (!std::filesystem::exists(file)) {
        throw std::runtime_error(file.string() + " does not exist");
    }
    Connection from(file);
    // Written beside it under another name, and named only once whole.
    std::filesystem::path partial = copy;
    partial += ".partial";
    // Clears what an interrupted backup may have left; a missing file is no error here.
    std::filesystem::remove(partial);
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(partial.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::string why = to ? sqlite3_errmsg(to) : "cannot open";
        sqlite3_close(to);
        throw std::runtime_error(copy.string() + ": " + why);
    }
    // All pages in one step: the copy is of one moment, however the
    // server writes meanwhile.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from.get(), "main");
    const int result = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup) {
        sqlite3_backup_finish(backup);
    }
    // A backup's errors are kept on the destination's handle, so the message is taken before that
    // is closed.
    std::string why = sqlite3_errmsg(to);
    // A copy is one file, as any SQLite tool opens it.
    const bool copied =
        result == SQLITE_DONE &&
        sqlite3_exec(to, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(to);
    if (!copied) {
        std::filesystem::remove(partial);
        throw std::runtime_error(copy.string() + ": " + why);
    }
    // Both names are in the same folder, so this only renames and copies no data: under its final
    // name the file is there whole or not at all.
    std::filesystem::rename(partial, copy);
}

} // namespace tallowick::server
