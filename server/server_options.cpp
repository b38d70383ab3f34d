// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "server_options.h"

#include <charconv>
#include <chrono>
#include <functional>

namespace tallowick::server {
namespace {

// Turns a list of arguments into either filled-in options or one sentence saying what is wrong
// with them. ReadServerOptions walks the list once, taking flags alone and other options with the
// value after them, and leaves at the first mistake. Numbers go through NumberOf, which takes a
// text only if the whole of it is a number in the type's range, and rates through RateOf, which
// builds on it. The data folder's default and the clash of --backup with --database are settled
// after the walk, so the order of the options does not matter there.
template <typename Number> std::optional<Number> NumberOf(std::string_view text) {
    Number number{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// "5:60": so many a second (an hour for pools), up to a burst of so many.
std::optional<Rate> RateOf(std::string_view text, double per) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto rate = NumberOf<double>(text.substr(0, colon));
    const auto burst = NumberOf<double>(text.substr(colon + 1));
    // Written as negations so that "nan", which from_chars reads as a number, is refused too. A
    // burst below 1 could never hold the whole token a request costs, and a rate of 0 would be a
    // divisor in the wait.
    if (!rate || !burst || !(*rate > 0) || !(*burst >= 1)) {
        return std::nullopt;
    }
    // "36:10" with `per` 3600 becomes 0.01 tokens a second and a burst of 10.
    return Rate{*rate / per, *burst};
}

// A variable that is set but empty counts as not set. $STATE_DIRECTORY is used as it stands, the
// other two get a folder of the server's own below them, and without a home the path starts at the
// current folder.
std::filesystem::path DefaultData(const std::function<const char*(const char*)>& environment) {
    if (const char* state = environment("STATE_DIRECTORY"); state && *state) {
        return state;
    }
    if (const char* data = environment("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "tallowick-pool";
    }
    const char* home = environment("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/tallowick-pool";
}

} // namespace

std::string ServerHelpText() {
    return R"(Usage: tallowick-pool [options]
Serves clans' pools over HTTP, and the Tallowick page beside them.

  --listen HOST:PORT     where to listen (127.0.0.1:8080; port 0 picks one)
  --data FOLDER          keep the pools in FOLDER/pools.sqlite3 (by default
                         $STATE_DIRECTORY, or $XDG_DATA_HOME/tallowick-pool,
                         or ~/.local/share/tallowick-pool)
  --database URL         keep them in PostgreSQL instead
                         (postgresql://user@host:port/database)
  --site FOLDER          serve the built page from FOLDER at /
  --backup FILE          write a consistent copy of the SQLite store to FILE
                         (a new file) and end; the server may go on serving
  --proxy ADDRESS        trust X-Forwarded-For from this proxy (repeatable)
  --threads N            threads for connections (by default one a core)
  --most-connections N   connections open at once (20000)
  --read-seconds S       time a client has to send a whole request, or to
                         send the next one on a connection kept open (10)
  --write-rate R:B       writes a client address may make: R a second, B at
                         once (5:60)
  --pool-rate R:B        pools a client address may make: R an hour, B at
                         once (36:10)
  --help, --version
It prints the address it serves on, and ends on SIGTERM or SIGINT once the
requests under way are answered.
)";
}

std::variant<ServerOptions, std::string>
ReadServerOptions(const std::vector<std::string>& arguments,
                  const std::function<const char*(const char*)>& environment) {
    ServerOptions options;
    bool dataGiven = false;
    // A repeated option overwrites what it set before, except --proxy, which adds to the list.
    // --help and --version do not end the walk, so a mistake after them is still reported.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& option = arguments[index];
        if (option == "--help") {
            options.help = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        if (index + 1 >= arguments.size()) {
            return option.starts_with("--") ? option + " needs a value"
                                            : "unexpected argument " + option;
        }
        // The next argument is taken whatever it looks like: "--site --help" names a folder called
        // "--help".
        const std::string& value = arguments[++index];
        if (option == "--listen") {
            // The last colon is the one before the port, since an IPv6 host holds colons of its
            // own: "[::1]:8080" splits into "[::1]" and "8080". Reading the port as an unsigned
            // short refuses 65536 and "-1".
            const std::size_t colon = value.rfind(':');
            const auto port = colon == std::string::npos
                                  ? std::nullopt
                                  : NumberOf<unsigned short>(value.substr(colon + 1));
            if (!port || colon == 0) {
                return "--listen wants HOST:PORT, such as 127.0.0.1:8080, not " + value;
            }
            options.host = value.substr(0, colon);
            // [::1]:8080
            if (options.host.size() > 2 && options.host.front() == '[' &&
                options.host.back() == ']') {
                // "[::1]" has 5 characters, so the 3 from index 1 are kept: "::1".
                options.host = options.host.substr(1, options.host.size() - 2);
            }
            options.port = *port;
        } else if (option == "--data") {
            options.data = value;
            dataGiven = true;
        } else if (option == "--database") {
            if (!value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
                return "--database wants a PostgreSQL address, postgresql://…, not " + value;
            }
            options.database = value;
        } else if (option == "--site") {
            options.site = value;
        } else if (option == "--backup") {
            options.backup = value;
        } else if (option == "--proxy") {
            boost::system::error_code error;
            options.limits.proxies.push_back(boost::asio::ip::make_address(value, error));
            // The address is already in the list here, but on failure the options are dropped as a
            // whole.
            if (error) {
                return "--proxy wants an IP address, not " + value;
            }
        } else if (option == "--threads") {
            const auto threads = NumberOf<std::size_t>(value);
            // 0 is refused here, so a 0 in the options still means that no --threads was given.
            if (!threads || *threads == 0 || *threads > 1024) {
                return "--threads wants a number from 1 to 1024, not " + value;
            }
            options.threads = *threads;
        } else if (option == "--most-connections") {
            const auto most = NumberOf<std::size_t>(value);
            if (!most || *most == 0) {
                return "--most-connections wants a number from 1, not " + value;
            }
            options.limits.mostConnections = *most;
        } else if (option == "--read-seconds") {
            const auto seconds = NumberOf<double>(value);
            if (!seconds || !(*seconds > 0) || *seconds > 3600) {
                return "--read-seconds wants seconds above 0, at most 3600, not " + value;
            }
            // "2.5" becomes 2500 milliseconds; the limit of 3600 seconds keeps the product at
            // 3,600,000 or less, well inside a long.
            options.limits.readDeadline =
                std::chrono::milliseconds(static_cast<long>(*seconds * 1000));
        } else if (option == "--write-rate" || option == "--pool-rate") {
            // Both rates are kept per second, so a pool rate, given by the hour, is divided by
            // 3600.
            const bool writes = option == "--write-rate";
            const std::optional<Rate> rate = RateOf(value, writes ? 1 : 3600);
            if (!rate) {
                return option + " wants RATE:BURST, such as " + (writes ? "5:60" : "36:10") +
                       ", not " + value;
            }
            (writes ? options.limits.writes : options.limits.poolsMade) = *rate;
        } else {
            return "unknown option " + option + " (tallowick-pool --help lists them)";
        }
    }
    // The environment is asked only when --data was not given; a flag records that, as the path
    // alone would not tell an empty value from none.
    if (!dataGiven) {
        options.data = DefaultData(environment);
    }
    if (options.backup && !options.database.empty()) {
        return "--backup copies the SQLite store; for PostgreSQL use pg_dump";
    }
    return options;
}

} // namespace tallowick::server
