// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace tallowick::luck {

// A row of a pool: a player by name, and their counts.
struct PoolPlayer {
    std::string name;
    std::int64_t killed = 0;
    std::int64_t collected = 0;

    friend bool operator==(const PoolPlayer&, const PoolPlayer&) = default;
};

} // namespace tallowick::luck
