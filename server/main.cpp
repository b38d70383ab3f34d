// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick-pool: clans' pools on a server of their own.

#include "http_server.h"
#include "pool_service.h"
#include "postgres_storage.h"
#include "server_options.h"
#include "site_files.h"
#include "sqlite_storage.h"

#include <algorithm>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace tallowick::server;

// The cores this process may run on (taskset's, a container's), not all
// the machine's.
std::size_t CoresToRunOn() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

std::unique_ptr<PoolStorage> OpenStorage(const ServerOptions& options) {
    if (!options.database.empty()) {
        return std::make_unique<PostgresStorage>(options.database);
    }
    std::filesystem::create_directories(options.data);
    return std::make_unique<SqliteStorage>(SqliteStorage::FileIn(options.data));
}

// As many descriptors as the system lets this process have: each client
// holds one, and the soft limit is often 1024.
void AllowAllDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Serve(const ServerOptions& options) {
    AllowAllDescriptors();
    std::unique_ptr<PoolStorage> storage = OpenStorage(options);
    std::optional<SiteFiles> site;
    if (options.site) {
        site.emplace(*options.site);
    }
    PoolService service(*storage);
    const std::size_t cores = CoresToRunOn();
    const std::size_t threads = options.threads ? options.threads : cores;
    boost::asio::io_context io(static_cast<int>(threads));
    const boost::asio::ip::tcp::endpoint listen(boost::asio::ip::make_address(options.host),
                                                options.port);
    // The store's work may wait on a disk or a database: more threads than
    // cores for it, and enough that the changes of many pools wait together
    // and are written in one commit.
    PoolServer server(io, listen, service, site ? &*site : nullptr, options.limits,
                      std::min<std::size_t>(64, std::max<std::size_t>(16, cores * 4)));
    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    signals.async_wait([&server](const boost::system::error_code& error, int) {
        if (!error) {
            server.Stop();
        }
    });
    server.Start();
    const auto endpoint = server.Endpoint();
    const std::string host = endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]"
                                                        : endpoint.address().to_string();
    std::cout << "tallowick-pool: serving on http://" << host << ":" << endpoint.port() << "/ ("
              << (options.database.empty()
                      ? "SQLite in " + SqliteStorage::FileIn(options.data).string()
                      : std::string("PostgreSQL"))
              << ")" << std::endl;
    std::vector<std::thread> running;
    for (std::size_t index = 1; index < threads; ++index) {
        running.emplace_back([&io] { io.run(); });
    }
    io.run();
    for (std::thread& thread : running) {
        thread.join();
    }
    server.Join();
    std::cout << "tallowick-pool: stopped" << std::endl;
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto read = ReadServerOptions(arguments, [](const char* name) { return std::getenv(name); });
    if (const auto* why = std::get_if<std::string>(&read)) {
        std::cerr << "tallowick-pool: " << *why << "\n";
        return 2;
    }
    const ServerOptions& options = std::get<ServerOptions>(read);
    if (options.help) {
        std::cout << ServerHelpText();
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::cout << "tallowick-pool " << TALLOWICK_VERSION << "\n";
        return EXIT_SUCCESS;
    }
    // A client gone mid-write is an error on its socket, not the server's end.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (options.backup) {
            SqliteStorage::Backup(SqliteStorage::FileIn(options.data), *options.backup);
            std::cout << "tallowick-pool: copied " << SqliteStorage::FileIn(options.data).string()
                      << " to " << options.backup->string() << "\n";
            return EXIT_SUCCESS;
        }
        return Serve(options);
    } catch (const std::exception& failure) {
        std::cerr << "tallowick-pool: " << failure.what() << "\n";
        return EXIT_FAILURE;
    }
}
