// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the server keeps of its pools, behind one interface with an engine
// for SQLite and one for PostgreSQL. The storage knows rows, not rules: a
// change is read and decided by the caller inside one transaction, so two
// writers of one pool never decide on the same old rows, and what a
// change returns as committed is on disk.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::server {

// The store cannot be reached or would not commit: the request is answered
// with 503 and may be sent again.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoredPlayer {
    std::string name;
    std::int64_t mobs = 0;
    std::int64_t collected = 0;
    // The digest of the key that put the name first; only it may change it.
    std::string keyDigest;

    friend bool operator==(const StoredPlayer&, const StoredPlayer&) = default;
};

struct StoredPool {
    std::string title;
    std::string ownerDigest;
    // In the order they were first put.
    std::vector<StoredPlayer> players;
    // The number of the pool's last change in its history, 0 for none: what
    // was read of it stays true while this stays the same.
    std::int64_t lastChange = 0;
};

// Who made a change: the player by their own key, or the pool's owner.
enum class ChangedBy { Player, Owner };

// A player's row as a change leaves it: `after` none when removed, `before`
// none when new. The history keeps both, so any change can be undone.
struct PlayerChange {
    std::string name;
    std::optional<StoredPlayer> before;
    std::optional<StoredPlayer> after;
    ChangedBy by = ChangedBy::Player;
};

struct HistoryEntry {
    std::int64_t number = 0;
    // UTC, as "2027-01-04T17:03:04Z".
    std::string at;
    PlayerChange change;
};

enum class ChangeOutcome {
    NoPool,
    // The decision was to change nothing (a refusal, or the same totals again).
    Unchanged,
    Committed,
};

class PoolStorage {
public:
    virtual ~PoolStorage() = default;

    // Pools are found by the digest of their address, never the address.
    virtual void CreatePool(const std::string& idDigest, const std::string& title,
                            const std::string& ownerDigest) = 0;
    virtual std::optional<StoredPool> ReadPool(const std::string& idDigest) = 0;

    // Writes what `decide` makes of the pool, with the change in the
    // history, only while the pool is as it was decided on; a decision of
    // none writes nothing. `decide` may be called again, on the pool as it
    // is by then: the last call's decision is the one that counts.
    using Decide = std::function<std::optional<PlayerChange>(const StoredPool&)>;
    virtual ChangeOutcome Change(const std::string& idDigest, const Decide& decide) = 0;

    // Oldest first; none for no such pool.
    virtual std::optional<std::vector<HistoryEntry>> History(const std::string& idDigest) = 0;

    // The number of the pool's last change, 0 for none or for no such pool:
    // a pool read before is as it was while this has not moved.
    virtual std::int64_t LastChange(const std::string& idDigest) = 0;

    // Whether the store answers now.
    virtual bool Answers() = 0;

    // Whether a read never waits on a writer or a network, so that it may
    // be made on a connection's own thread.
    virtual bool ReadsAtOnce() const { return false; }
};

// Now, as the history writes it.
std::string UtcNowText();

// The name of who made a change, as the store and the API write it.
const char* ChangedByName(ChangedBy by);
std::optional<ChangedBy> ChangedByNamed(std::string_view name);

} // namespace tallowick::server
