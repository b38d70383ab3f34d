// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "postgres_storage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <libpq-fe.h>
#include <unordered_map>
#include <utility>

namespace tallowick::server {
namespace {

// 2: a pool's row holds the number of its last change.
constexpr int LayoutVersion = 2;

constexpr const char* Layout = R"(
CREATE TABLE IF NOT EXISTS tallowick_layout (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pools (
    id_digest TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    owner_digest TEXT NOT NULL,
    created TEXT NOT NULL,
    last_change BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS players (
    pool TEXT NOT NULL REFERENCES pools (id_digest),
    position BIGINT NOT NULL,
    name TEXT NOT NULL,
    mobs BIGINT NOT NULL,
    collected BIGINT NOT NULL,
    key_digest TEXT NOT NULL,
    PRIMARY KEY (pool, position),
    UNIQUE (pool, name)
);
CREATE TABLE IF NOT EXISTS history (
    pool TEXT NOT NULL REFERENCES pools (id_digest),
    number BIGINT NOT NULL,
    at TEXT NOT NULL,
    changed_by TEXT NOT NULL,
    name TEXT NOT NULL,
    before_mobs BIGINT, before_collected BIGINT, before_key TEXT,
    after_mobs BIGINT, after_collected BIGINT, after_key TEXT,
    PRIMARY KEY (pool, number)
);
)";

// A database of layout 1 made its pools' tables without the number.
constexpr const char* FromLayout1 = R"(
ALTER TABLE pools ADD COLUMN last_change BIGINT NOT NULL DEFAULT 0;
UPDATE pools SET last_change = coalesce(
    (SELECT max(number) FROM history WHERE history.pool = pools.id_digest), 0);
)";

// A query's values, as text apart from the SQL; an empty optional is NULL.
using Values = std::vector<std::optional<std::string>>;

class Result {
public:
    explicit Result(PGresult* result)
        : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept
        : result_(std::exchange(other.result_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    PGresult* get() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const { return PQgetvalue(result_, row, column); }
    bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    std::int64_t Number(int row, int column) const {
        const std::string text = Text(row, column);
        std::int64_t number = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (failure != std::errc() || end != text.data() + text.size()) {
            throw StorageUnavailable("not a number in the database: " + text);
        }
        return number;
    }

private:
    PGresult* result_;
};

// The values as libpq takes them, a null pointer for NULL; they point into
// `values`, which must outlive them.
std::vector<const char*> TextsOf(const Values& values) {
    std::vector<const char*> texts;
    for (const auto& value : values) {
        texts.push_back(value ? value->c_str() : nullptr);
    }
    return texts;
}

void AddPlayer(Values& values, const std::optional<StoredPlayer>& player) {
    if (player) {
        values.emplace_back(std::to_string(player->mobs));
        values.emplace_back(std::to_string(player->collected));
        values.emplace_back(player->keyDigest);
    } else {
        values.insert(values.end(), 3, std::nullopt);
    }
}

std::optional<StoredPlayer> PlayerAt(const Result& rows, int row, const std::string& name,
                                     int first) {
    if (rows.IsNull(row, first)) {
        return std::nullopt;
    }
    return StoredPlayer{name, rows.Number(row, first), rows.Number(row, first + 1),
                        rows.Text(row, first + 2)};
}

} // namespace

class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& address) {
        // The address's own connect_timeout, if it gives one, comes later
        // and wins.
        const std::array<const char*, 3> keywords{"connect_timeout", "dbname", nullptr};
        const std::array<const char*, 3> values{"5", address.c_str(), nullptr};
        connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
    }
    ~PostgresConnection() { PQfinish(connection_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Made again when the server dropped it; 503 while it cannot be.
    void Reach() {
        if (PQstatus(connection_) != CONNECTION_OK) {
            // A connection made again has none of the old one's statements.
            prepared_.clear();
            PQreset(connection_);
        }
        if (PQstatus(connection_) != CONNECTION_OK) {
            throw StorageUnavailable(PQerrorMessage(connection_));
        }
    }

    // A statement with values is prepared once for the connection, as
    // pgbench's are: planning it again each time cost more than running it.
    // One without (BEGIN, COMMIT) goes as a simple query.
    Result Run(const char* sql, const Values& values = {}) {
        if (values.empty()) {
            return Checked(PQexec(connection_, sql));
        }
        const std::vector<const char*> texts = TextsOf(values);
        auto found = prepared_.find(sql);
        if (found == prepared_.end()) {
            const std::string name = NewName();
            Checked(
                PQprepare(connection_, name.c_str(), sql, static_cast<int>(texts.size()), nullptr));
            found = prepared_.emplace(sql, name).first;
        }
        return Checked(PQexecPrepared(connection_, found->second.c_str(),
                                      static_cast<int>(texts.size()), texts.data(), nullptr,
                                      nullptr, 0));
    }

    // Statements sent one after another without waiting for each answer,
    // in one round trip (libpq's pipeline mode); their results in order.
    // Each runs when the one before it has ended, a lock waited for
    // included, and sees what was committed by then.
    struct Sent {
        const char* sql;
        Values values;
    };
    std::vector<Result> RunTogether(const std::vector<Sent>& statements) {
        if (PQenterPipelineMode(connection_) != 1) {
            throw StorageUnavailable(PQerrorMessage(connection_));
        }
        // Whether each statement was prepared here first: its answer comes
        // before the statement's own.
        std::vector<std::pair<const char*, std::string>> preparing;
        std::vector<bool> prepares;
        bool sent = true;
        for (const Sent& statement : statements) {
            const std::vector<const char*> texts = TextsOf(statement.values);
            const int count = static_cast<int>(texts.size());
            auto found = prepared_.find(statement.sql);
            std::string name = found == prepared_.end() ? NewName() : found->second;
            const bool prepare = found == prepared_.end();
            if (prepare) {
                sent = sent &&
                       PQsendPrepare(connection_, name.c_str(), statement.sql, count, nullptr) == 1;
                preparing.emplace_back(statement.sql, name);
            }
            prepares.push_back(prepare);
            sent = sent && PQsendQueryPrepared(connection_, name.c_str(), count, texts.data(),
                                               nullptr, nullptr, 0) == 1;
        }
        sent = sent && PQpipelineSync(connection_) == 1;
        std::vector<Result> results;
        std::string failure = sent ? "" : PQerrorMessage(connection_);
        // Every answer is read, up to the sync, whatever failed: the
        // connection is left ready for the next statement.
        for (const bool prepare : prepares) {
            for (int answer = prepare ? 2 : 1; answer > 0 && sent; --answer) {
                Result result(PQgetResult(connection_));
                const ExecStatusType status = PQresultStatus(result.get());
                if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && failure.empty()) {
                    failure = PQerrorMessage(connection_);
                    if (failure.empty()) {
                        failure = PQresStatus(status);
                    }
                }
                // The end of this statement's answers.
                Result end(PQgetResult(connection_));
                if (answer == 1) {
                    results.push_back(std::move(result));
                }
            }
        }
        if (sent) {
            Result sync(PQgetResult(connection_));
            if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC && failure.empty()) {
                failure = PQerrorMessage(connection_);
            }
        }
        PQexitPipelineMode(connection_);
        if (!failure.empty()) {
            throw StorageUnavailable(failure);
        }
        for (auto& [sql, name] : preparing) {
            prepared_.emplace(sql, std::move(name));
        }
        return results;
    }

    // Several statements, no values: the layout.
    void RunScript(const char* sql) { Checked(PQexec(connection_, sql)); }

private:
    // Never the name of a statement prepared before, even one whose
    // preparing failed half-way.
    std::string NewName() { return "tallowick_" + std::to_string(++named_); }

    Result Checked(PGresult* answered) {
        Result result(answered);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw StorageUnavailable(PQerrorMessage(connection_));
        }
        return result;
    }

    PGconn* connection_ = nullptr;
    // The name each statement of this file's was prepared under.
    std::unordered_map<const char*, std::string> prepared_;
    std::uint64_t named_ = 0;
};

class PostgresStorage::Lease {
public:
    Lease(PostgresStorage& owner, std::unique_ptr<PostgresConnection> connection)
        : owner_(owner)
        , connection_(std::move(connection)) {}
    ~Lease() { owner_.Give(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PostgresConnection& operator*() const { return *connection_; }
    PostgresConnection* operator->() const { return connection_.get(); }

private:
    PostgresStorage& owner_;
    std::unique_ptr<PostgresConnection> connection_;
};

namespace {

// Rolls back what is not committed when a decision or a write throws; a
// rollback on a connection gone changes nothing and is not waited on.
class Transaction {
public:
    // For a transaction the caller began with options of its own.
    enum AlreadyBegun { Begun };

    explicit Transaction(PostgresConnection& connection)
        : connection_(connection) {
        connection.Run("BEGIN");
    }
    Transaction(PostgresConnection& connection, AlreadyBegun)
        : connection_(connection) {}
    ~Transaction() {
        if (open_) {
            try {
                connection_.Run("ROLLBACK");
            } catch (const StorageUnavailable&) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        open_ = false;
        connection_.Run("COMMIT");
    }

    // COMMIT was sent with the last statement.
    void Committed() { open_ = false; }

private:
    PostgresConnection& connection_;
    bool open_ = true;
};

} // namespace

PostgresStorage::PostgresStorage(std::string address)
    : address_(std::move(address)) {
    auto first = std::make_unique<PostgresConnection>(address_);
    try {
        first->Reach();
    } catch (const StorageUnavailable& failure) {
        throw std::runtime_error(std::string("PostgreSQL cannot be reached: ") + failure.what());
    }
    // Two servers starting on one empty database make the tables once.
    Transaction making(*first);
    first->Run("SELECT pg_advisory_xact_lock(7240113)");
    first->RunScript(Layout);
    Result layout = first->Run("SELECT version FROM tallowick_layout");
    if (layout.Rows() == 0) {
        first->Run("INSERT INTO tallowick_layout (version) VALUES ($1)",
                   {std::to_string(LayoutVersion)});
    } else if (layout.Number(0, 0) > LayoutVersion) {
        throw std::runtime_error("the database was written by a newer tallowick-pool (layout " +
                                 layout.Text(0, 0) + "); it is left as it is");
    } else if (layout.Number(0, 0) == 1) {
        first->RunScript(FromLayout1);
        first->Run("UPDATE tallowick_layout SET version = $1", {std::to_string(LayoutVersion)});
    }
    making.Commit();
    Give(std::move(first));
}

PostgresStorage::~PostgresStorage() = default;

PostgresStorage::Lease PostgresStorage::Take() {
    std::unique_ptr<PostgresConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!connection) {
        connection = std::make_unique<PostgresConnection>(address_);
    }
    // One that cannot be made again is dropped; the next request makes a new one.
    connection->Reach();
    return Lease(*this, std::move(connection));
}

void PostgresStorage::Give(std::unique_ptr<PostgresConnection> connection) {
    if (connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
}

namespace {

std::int64_t LastChangeIn(PostgresConnection& connection, const std::string& idDigest) {
    Result last = connection.Run("SELECT last_change FROM pools WHERE id_digest = $1", {idDigest});
    return last.Rows() == 0 ? 0 : last.Number(0, 0);
}

// The pool, its players and its last change, as one snapshot has them.
std::optional<StoredPool> ReadPoolIn(PostgresConnection& connection, const std::string& idDigest) {
    Result rows = connection.Run("SELECT p.title, p.owner_digest, p.last_change, "
                                 "pl.name, pl.mobs, pl.collected, pl.key_digest "
                                 "FROM pools p LEFT JOIN players pl ON pl.pool = p.id_digest "
                                 "WHERE p.id_digest = $1 ORDER BY pl.position",
                                 {idDigest});
    if (rows.Rows() == 0) {
        return std::nullopt;
    }
    StoredPool read{rows.Text(0, 0), rows.Text(0, 1), {}, rows.Number(0, 2)};
    for (int row = 0; row < rows.Rows(); ++row) {
        // A pool with no player is one row, the player's part null.
        if (!rows.IsNull(row, 3)) {
            read.players.push_back(
                {rows.Text(row, 3), rows.Number(row, 4), rows.Number(row, 5), rows.Text(row, 6)});
        }
    }
    return read;
}

// For a change, in one round trip: the transaction begun, the pool's row
// locked, and only then its players read. Read in the locking statement,
// they would be as they were before the lock was waited for, and a change
// made meanwhile lost (the contract test's eight writers catch it).
std::optional<StoredPool> LockPoolIn(PostgresConnection& connection, const std::string& idDigest) {
    std::vector<Result> read = connection.RunTogether(
        {{"BEGIN", {}},
         {"SELECT title, owner_digest, last_change FROM pools WHERE id_digest = $1 FOR UPDATE",
          {idDigest}},
         {"SELECT name, mobs, collected, key_digest FROM players WHERE pool = $1 ORDER BY position",
          {idDigest}}});
    const Result& pool = read.at(1);
    const Result& players = read.at(2);
    if (pool.Rows() == 0) {
        return std::nullopt;
    }
    StoredPool locked{pool.Text(0, 0), pool.Text(0, 1), {}, pool.Number(0, 2)};
    for (int row = 0; row < players.Rows(); ++row) {
        locked.players.push_back({players.Text(row, 0), players.Number(row, 1),
                                  players.Number(row, 2), players.Text(row, 3)});
    }
    return locked;
}

} // namespace

void PostgresStorage::CreatePool(const std::string& idDigest, const std::string& title,
                                 const std::string& ownerDigest) {
    Lease lease = Take();
    lease->Run(
        "INSERT INTO pools (id_digest, title, owner_digest, created) VALUES ($1, $2, $3, $4)",
        {idDigest, title, ownerDigest, UtcNowText()});
}

std::optional<StoredPool> PostgresStorage::ReadPool(const std::string& idDigest) {
    Lease lease = Take();
    // One statement: one snapshot for the pool, its players and its last change.
    std::optional<StoredPool> read = ReadPoolIn(*lease, idDigest);
    if (read) {
        Remember(idDigest, *read, Seen::Lately);
    }
    return read;
}

namespace {

// A change written only if the pool is still at the change it was decided
// on ($11), in one statement: the pool's row moved on to the next number,
// the player's row, and the history's entry under that number. When the
// pool has moved, nothing is written and no row comes back. Each of the
// three texts is made once, so that each is prepared once: $1 the pool,
// $4 the name, $5 to $7 the row before, $8 to $10 after.
const std::string& WritingOf(const PlayerChange& change) {
    static const std::string Moved =
        "WITH moved AS (UPDATE pools SET last_change = last_change + 1 "
        "WHERE id_digest = $1 AND last_change = $11 RETURNING last_change), written AS (";
    static const std::string Recorded =
        ") INSERT INTO history (pool, number, at, changed_by, name, before_mobs, before_collected, "
        "before_key, after_mobs, after_collected, after_key) "
        "SELECT $1, last_change, $2, $3, $4, $5, $6, $7, $8, $9, $10 FROM moved RETURNING number";
    static const std::string Mended =
        Moved +
        "UPDATE players SET mobs = $8, collected = $9, key_digest = $10 "
        "WHERE pool = $1 AND name = $4 AND EXISTS (SELECT FROM moved)" +
        Recorded;
    static const std::string Added =
        Moved +
        "INSERT INTO players (pool, position, name, mobs, collected, key_digest) "
        "SELECT $1, coalesce(max(position), 0) + 1, $4, $8, $9, $10 FROM players WHERE pool = $1 "
        "HAVING EXISTS (SELECT FROM moved)" +
        Recorded;
    static const std::string Removed =
        Moved + "DELETE FROM players WHERE pool = $1 AND name = $4 AND EXISTS (SELECT FROM moved)" +
        Recorded;
    return change.before && change.after ? Mended : change.after ? Added : Removed;
}

Values ValuesOf(const PlayerChange& change, const std::string& idDigest, std::int64_t decidedAt) {
    Values values{idDigest, UtcNowText(), std::string(ChangedByName(change.by)), change.name};
    AddPlayer(values, change.before);
    AddPlayer(values, change.after);
    values.emplace_back(std::to_string(decidedAt));
    return values;
}

// The pool as the change leaves it, as the store now holds it.
StoredPool Applied(StoredPool pool, const PlayerChange& change) {
    const auto found =
        std::find_if(pool.players.begin(), pool.players.end(),
                     [&](const StoredPlayer& row) { return row.name == change.name; });
    if (change.after) {
        StoredPlayer row = *change.after;
        row.name = change.name;
        if (found == pool.players.end()) {
            pool.players.push_back(std::move(row));
        } else {
            *found = std::move(row);
        }
    } else if (found != pool.players.end()) {
        pool.players.erase(found);
    }
    ++pool.lastChange;
    return pool;
}

} // namespace

PostgresStorage::KnownPool& PostgresStorage::Entry(const std::string& idDigest) {
    // Kept for the pools seen lately; the rest are read as they come. A
    // change under way keeps its turn, so one more may write beside it.
    if (known_.size() >= MostKnownPools && !known_.contains(idDigest)) {
        known_.clear();
    }
    return known_[idDigest];
}

std::optional<StoredPool> PostgresStorage::Known(const std::string& idDigest) {
    std::lock_guard lock(knownMutex_);
    const auto found = known_.find(idDigest);
    return found == known_.end() ? std::nullopt : found->second.pool;
}

std::shared_ptr<std::mutex> PostgresStorage::TurnOf(const std::string& idDigest) {
    std::lock_guard lock(knownMutex_);
    return Entry(idDigest).turn;
}

void PostgresStorage::Remember(const std::string& idDigest, const StoredPool& pool, Seen seen) {
    std::lock_guard lock(knownMutex_);
    std::optional<StoredPool>& known = Entry(idDigest).pool;
    if (seen == Seen::Now || !known || known->lastChange < pool.lastChange) {
        known = pool;
    }
}

bool PostgresStorage::WriteDecided(const std::string& idDigest, const PlayerChange& change,
                                   std::int64_t decidedAt) {
    Decided mine{
        idDigest, WritingOf(change).c_str(), ValuesOf(change, idDigest, decidedAt), {}, {}};
    std::unique_lock lock(groupMutex_);
    waiting_.push_back(&mine);
    while (!mine.written && !mine.failure) {
        if (writingGroup_) {
            groupWritten_.wait(lock);
            continue;
        }
        // This thread writes the group that waits, its own change among them.
        writingGroup_ = true;
        const std::vector<Decided*> group = std::exchange(waiting_, {});
        lock.unlock();
        std::vector<bool> written;
        std::exception_ptr failure;
        try {
            written = WriteGroup(group);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Told under the lock: the others read it there as they wake.
        for (std::size_t index = 0; index < group.size(); ++index) {
            if (failure) {
                group[index]->failure = failure;
            } else {
                group[index]->written = written[index];
            }
        }
        writingGroup_ = false;
        groupWritten_.notify_all();
    }
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
    return *mine.written;
}

std::vector<bool> PostgresStorage::WriteGroup(const std::vector<Decided*>& group) {
    // Each change locks its pool's row: taken in the order of the pools'
    // digests, no two groups wait on each other.
    std::vector<std::size_t> order(group.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    std::sort(order.begin(), order.end(), [&group](std::size_t one, std::size_t other) {
        return group[one]->idDigest < group[other]->idDigest;
    });
    Lease lease = Take();
    std::vector<PostgresConnection::Sent> statements{{"BEGIN", {}}};
    for (const std::size_t index : order) {
        statements.push_back({group[index]->sql, group[index]->values});
    }
    statements.push_back({"COMMIT", {}});
    // Nothing is written unless all is: one failure fails every change.
    const std::vector<Result> results = lease->RunTogether(statements);
    std::vector<bool> written(group.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        written[order[place]] = results.at(place + 1).Rows() == 1;
    }
    return written;
}

ChangeOutcome PostgresStorage::Change(const std::string& idDigest, const Decide& decide) {
    const std::shared_ptr<std::mutex> turn = TurnOf(idDigest);
    const std::lock_guard inTurn(*turn);
    // A pool this server knows is decided on as it knows it, and written if
    // no other change came between, with the changes of other pools decided
    // meanwhile: one transaction, one round trip and one commit for them
    // all. A decision to write nothing is made again on the pool as it is
    // now, so that no answer rests on what another server has changed since.
    if (const std::optional<StoredPool> known = Known(idDigest)) {
        if (const std::optional<PlayerChange> change = decide(*known)) {
            if (WriteDecided(idDigest, *change, known->lastChange)) {
                Remember(idDigest, Applied(*known, *change), Seen::Now);
                return ChangeOutcome::Committed;
            }
        }
    }
    // Otherwise the pool is locked, read and decided on in a transaction.
    Lease lease = Take();
    PostgresConnection& connection = *lease;
    // Rolled back if anything below throws, BEGIN's own failure included.
    Transaction writing(connection, Transaction::Begun);
    const std::optional<StoredPool> pool = LockPoolIn(connection, idDigest);
    if (!pool) {
        return ChangeOutcome::NoPool;
    }
    Remember(idDigest, *pool, Seen::Now);
    const std::optional<PlayerChange> change = decide(*pool);
    if (!change) {
        return ChangeOutcome::Unchanged;
    }
    // The write and its COMMIT in one round trip; the pool, locked, is still
    // at the change it was read at.
    const std::vector<Result> written = connection.RunTogether(
        {{WritingOf(*change).c_str(), ValuesOf(*change, idDigest, pool->lastChange)},
         {"COMMIT", {}}});
    writing.Committed();
    if (written.at(0).Rows() != 1) {
        throw StorageUnavailable("a locked pool changed under its lock");
    }
    Remember(idDigest, Applied(*pool, *change), Seen::Now);
    return ChangeOutcome::Committed;
}

std::optional<std::vector<HistoryEntry>> PostgresStorage::History(const std::string& idDigest) {
    Lease lease = Take();
    lease->Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    Transaction reading(*lease, Transaction::Begun);
    if (lease->Run("SELECT 1 FROM pools WHERE id_digest = $1", {idDigest}).Rows() == 0) {
        return std::nullopt;
    }
    Result rows = lease->Run(
        "SELECT number, at, changed_by, name, before_mobs, before_collected, before_key, "
        "after_mobs, after_collected, after_key FROM history WHERE pool = $1 ORDER BY number",
        {idDigest});
    std::vector<HistoryEntry> entries;
    for (int row = 0; row < rows.Rows(); ++row) {
        const std::string name = rows.Text(row, 3);
        entries.push_back({rows.Number(row, 0),
                           rows.Text(row, 1),
                           {name, PlayerAt(rows, row, name, 4), PlayerAt(rows, row, name, 7),
                            ChangedByNamed(rows.Text(row, 2)).value_or(ChangedBy::Player)}});
    }
    reading.Commit();
    return entries;
}

std::int64_t PostgresStorage::LastChange(const std::string& idDigest) {
    Lease lease = Take();
    return LastChangeIn(*lease, idDigest);
}

bool PostgresStorage::Answers() {
    try {
        Lease lease = Take();
        lease->Run("SELECT 1");
        return true;
    } catch (const StorageUnavailable&) {
        return false;
    }
}

} // namespace tallowick::server
