// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The companion as a client of tallowick-pool: a pool's players read from
// the server, a player's totals sent to it under a key kept in a file.
// Every failure is a PoolClientError that says what went wrong, and
// whether the server was reached at all.

#include "pool/pool_player.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::cli {

class PoolClientError : public std::runtime_error {
public:
    PoolClientError(const std::string& what, bool reached)
        : std::runtime_error(what)
        , reached_(reached) {}
    // False where no answer came: a name that does not resolve, a refused
    // connection, a timeout, a TLS handshake that failed.
    bool Reached() const { return reached_; }

private:
    bool reached_;
};

// Which addresses this build reaches: "http:// and https://", or "http://".
std::string_view PoolServerSchemes();

// The pool at `address` ("https://host/api/pools/ID"): its players, in order.
std::vector<luck::PoolPlayer> ReadServerPool(std::string_view address);

// Sends a player's totals to the pool at `address` under the key in
// `keyFile`, made (mode 0600) with 256 random bits when it does not exist.
void SendServerTotals(std::string_view address, const luck::PoolPlayer& player,
                      const std::string& keyFile);

} // namespace tallowick::cli
