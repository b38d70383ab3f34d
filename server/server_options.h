// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// tallowick-pool's command line, read apart from its running so that tests
// can read one.

#include "http_server.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tallowick::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    // SQLite in this folder, unless `database` names PostgreSQL.
    std::filesystem::path data;
    std::string database;
    std::optional<std::filesystem::path> site;
    // Writes a copy of the SQLite store and ends, rather than serve.
    std::optional<std::filesystem::path> backup;
    std::size_t threads = 0;
    ServerLimits limits;
    bool help = false;
    bool version = false;
};

// The options, or why not ("unknown option --x"). `environment` gives the
// data folder's default: $STATE_DIRECTORY (systemd's), else
// $XDG_DATA_HOME/tallowick-pool, else ~/.local/share/tallowick-pool.
std::variant<ServerOptions, std::string>
ReadServerOptions(const std::vector<std::string>& arguments,
                  const std::function<const char*(const char*)>& environment);

std::string ServerHelpText();

} // namespace tallowick::server
