// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The server's HTTP side on Boost.Beast: a session per connection, a
// deadline on every read and write, limits on headers and bodies checked
// before a body is read, a cap on connections, and a rate per client
// address for writes. The API's work runs on a pool of its own threads, so
// a store that takes its time holds no connection's I/O. Stopping answers
// the requests under way and closes the rest.

#include "metrics.h"
#include "pool_service.h"
#include "rate_limits.h"
#include "site_files.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace tallowick::server {

struct ServerLimits {
    std::size_t mostBodyBytes = 4096;
    std::size_t mostHeaderBytes = 8192;
    // From the first byte awaited to the last read of one request, idle
    // keep-alive included; and for writing an answer.
    std::chrono::milliseconds readDeadline{10000};
    std::chrono::milliseconds writeDeadline{10000};
    std::size_t mostConnections = 20000;
    Rate writes{5, 60};
    Rate poolsMade{36.0 / 3600, 10};
    // Proxies whose X-Forwarded-For names the client.
    std::vector<boost::asio::ip::address> proxies;
};

class PoolServer {
public:
    PoolServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& listen,
               PoolService& service, const SiteFiles* site, ServerLimits limits,
               std::size_t workers);
    ~PoolServer();
    PoolServer(const PoolServer&) = delete;
    PoolServer& operator=(const PoolServer&) = delete;

    // Where it listens, the port chosen when 0 was asked.
    boost::asio::ip::tcp::endpoint Endpoint() const;
    void Start();
    // Accepts no more, closes idle connections, lets requests under way be
    // answered; the io_context runs out of work when they are.
    void Stop();
    // Waits for the API's threads.
    void Join();

    class Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace tallowick::server
