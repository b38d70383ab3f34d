// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_storage.h"

#include <array>
#include <chrono>
#include <ctime>

namespace tallowick::server {

// Makes the texts that stored rows hold, the time in UTC to the second and who made a change, and
// reads the latter back.
std::string UtcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    // The length leaves out the terminating null: 20 characters for a four-digit year, well within
    // 32.
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text.data(), length);
}

const char* ChangedByName(ChangedBy by) {
    return by == ChangedBy::Owner ? "owner" : "player";
}

std::optional<ChangedBy> ChangedByNamed(std::string_view name) {
    if (name == "owner") {
        return ChangedBy::Owner;
    }
    if (name == "player") {
        return ChangedBy::Player;
    }
    // Any other spelling, "Owner" included, gives none, which PostgresStorage::History reads as
    // Player.
    return std::nullopt;
}

} // namespace tallowick::server
