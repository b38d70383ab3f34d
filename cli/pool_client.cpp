// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_client.h"

#include "pool/pool_address.h"
#include "private_file.h"
#include "utf8_path.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#ifdef TALLOWICK_POOL_CLIENT_TLS
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#endif

#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>

namespace tallowick::cli {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using nlohmann::json;

// Each step (resolving, connecting, the handshake, writing, reading) must
// end within this, or the server counts as not reached.
constexpr std::chrono::seconds StepDeadline{15};
// A pool's answer is a few KB; more is no pool.
constexpr std::size_t MostAnswerBytes = 1 << 20;

// Where a pool lives, taken apart by AddressOf and read by Step and Ask. The host is bare, without
// the brackets of an IPv6 literal, and the port is always filled in, from the scheme when the
// address names none. The secure flag decides whether Ask wraps the connection in TLS.
struct Address {
    bool secure = false;
    std::string host;
    std::string port;
    // "/api/pools/ID"
    std::string pool;
};

Address AddressOf(std::string_view text) {
    Address address;
    std::string_view rest = text;
    if (rest.starts_with("https://")) {
        address.secure = true;
        rest.remove_prefix(8);
    } else if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else {
        throw PoolClientError("not a pool's address: " + std::string(text) + " (expected " +
                                  std::string(PoolServerSchemes()) + "HOST/api/pools/ID)",
                              true);
    }
#ifndef TALLOWICK_POOL_CLIENT_TLS
    if (address.secure) {
        throw PoolClientError("this build reaches http:// addresses only, not " + std::string(text),
                              true);
    }
#endif
    // With no slash the authority is the whole rest and the path is empty, which the check for the
    // pool's prefix below then refuses.
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    const bool bracketed = authority.starts_with('[');
    // The last colon starts a port unless it belongs to an IPv6 literal. In "[::1]" the character
    // before it is another colon, not ']', so the default port is used; in "[::1]:80" it is ']',
    // so "80" is the port. Looking one character back stays in range, since a bracketed authority
    // has '[' before any colon.
    if (colon != std::string_view::npos && (!bracketed || authority[colon - 1] == ']')) {
        address.host = std::string(authority.substr(0, colon));
        address.port = std::string(authority.substr(colon + 1));
    } else {
        address.host = std::string(authority);
        address.port = address.secure ? "443" : "80";
    }
    // The resolver and the certificate's name check take the address without its brackets.
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    constexpr std::string_view Pools = "/api/pools/";
    const std::string_view id =
        path.starts_with(Pools) ? path.substr(Pools.size()) : std::string_view();
    if (address.host.empty() || address.port.empty() || !luck::IsPoolId(id)) {
        throw PoolClientError("not a pool's address: " + std::string(text) + " (expected " +
                                  std::string(PoolServerSchemes()) + "HOST/api/pools/ID)",
                              true);
    }
    // Kept as the request target: ReadServerPool asks for it as it is, SendServerTotals appends
    // the player to it.
    address.pool = std::string(path);
    return address;
}

// Escapes a player's name for use as one path segment, byte by byte. A slash becomes "%2F" and so
// cannot begin another segment, and "é" in UTF-8, the bytes C3 A9, becomes "%C3%A9".
std::string Percent(std::string_view name) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : name) {
        // Where char is signed, a byte above 7F would be negative: undefined for isalnum, and a
        // negative index into Digits after the shift.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += Digits[byte >> 4];
            escaped += Digits[byte & 0x0f];
        }
    }
    return escaped;
}

struct Answer {
    unsigned status = 0;
    std::string body;
};

// Runs one asynchronous step to its end, or to the stream's deadline.
template <typename Start>
void Step(asio::io_context& io, const char* what, const Address& address, Start start) {
    beast::error_code failure;
    // The handler takes whatever follows the error code, since each operation passes something
    // different: a byte count, an endpoint or nothing. It writes to a local by reference, which
    // holds because run() below does not return before the operation has completed.
    start([&failure](beast::error_code error, auto&&...) { failure = error; });
    // The run of the step before left the context stopped for want of work; without a restart,
    // run() would return at once and the step would seem to have succeeded.
    io.restart();
    io.run();
    if (failure) {
        throw PoolClientError("the pool server " + address.host + ":" + address.port +
                                  " could not be reached (" + what + ": " + failure.message() + ")",
                              false);
    }
}

// Sends the request and reads the whole answer over a stream already connected, plain or TLS. The
// timer belongs to the TCP layer, hence get_lowest_layer, and is set afresh for each step, so a
// slow send takes nothing from the time to read.
template <typename Stream>
Answer Exchange(asio::io_context& io, Stream& stream, const Address& address,
                http::request<http::string_body>& request) {
    Step(io, "sending", address, [&](auto handler) {
        beast::get_lowest_layer(stream).expires_after(StepDeadline);
        http::async_write(stream, request, handler);
    });
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // A longer body ends the read with an error, which Step reports like any failed read.
    parser.body_limit(MostAnswerBytes);
    Step(io, "reading the answer", address, [&](auto handler) {
        beast::get_lowest_layer(stream).expires_after(StepDeadline);
        http::async_read(stream, buffer, parser, handler);
    });
    return {parser.get().result_int(), parser.get().body()};
}

// One request over one new connection, each step run to its end before the next starts. An HTTP
// error status is no failure here: it comes back in the Answer, and the caller decides which
// statuses it accepts.
Answer Ask(const Address& address, http::verb method, const std::string& target,
           const std::string& body, const std::string& key) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::ip::tcp::resolver::results_type found;
    Step(io, "resolving", address, [&](auto handler) {
        resolver.async_resolve(address.host, address.port,
                               [&found, handler](beast::error_code error,
                                                 asio::ip::tcp::resolver::results_type results) {
                                   // Stored before the handler runs, for the connecting step tries
                                   // these endpoints in turn.
                                   found = std::move(results);
                                   handler(error);
                               });
    });
    http::request<http::string_body> request(method, target, 11);
    request.set(http::field::host, address.host);
    request.set(http::field::user_agent, "tallowick-report");
    request.set(http::field::accept, "application/json");
    // Reading a pool passes no key, and then no Authorization header is sent.
    if (!key.empty()) {
        request.set(http::field::authorization, "Bearer " + key);
    }
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
    // Derives Content-Length from the body, so it has to come after the body is set.
    request.prepare_payload();
    if (!address.secure) {
        beast::tcp_stream stream(io);
        Step(io, "connecting", address, [&](auto handler) {
            stream.expires_after(StepDeadline);
            stream.async_connect(found, handler);
        });
        return Exchange(io, stream, address, request);
    }
#ifdef TALLOWICK_POOL_CLIENT_TLS
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_default_verify_paths();
    // Without this the handshake would accept a certificate that no trusted authority signed. The
    // authorities are those of OpenSSL's default locations.
    tls.set_verify_mode(asio::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, tls);
    // Names the host inside the handshake, so that a server with several sites on one address can
    // choose the right certificate; it must be set before the handshake starts.
    SSL_set_tlsext_host_name(stream.native_handle(), address.host.c_str());
    // A valid chain alone would let a certificate issued for some other host pass; this ties it to
    // the host asked for.
    stream.set_verify_callback(asio::ssl::host_name_verification(address.host));
    Step(io, "connecting", address, [&](auto handler) {
        beast::get_lowest_layer(stream).expires_after(StepDeadline);
        beast::get_lowest_layer(stream).async_connect(found, handler);
    });
    Step(io, "the TLS handshake", address, [&](auto handler) {
        beast::get_lowest_layer(stream).expires_after(StepDeadline);
        stream.async_handshake(asio::ssl::stream_base::client, handler);
    });
    return Exchange(io, stream, address, request);
#else
    throw PoolClientError("this build reaches http:// addresses only", true);
#endif
}

// The server's own words for a refusal, or its status.
[[noreturn]] void Refused(const Answer& answer) {
    // Parsed without exceptions: a body that is not JSON, such as a proxy's HTML page, gives a
    // discarded value that is no object, and the message falls back to the status.
    const json body = json::parse(answer.body, nullptr, false);
    const std::string said = body.is_object() && body.contains("error") && body["error"].is_string()
                                 ? body["error"].get<std::string>()
                                 : "";
    throw PoolClientError("the pool server answered " + std::to_string(answer.status) +
                              (said.empty() ? std::string(" without a reason") : ": " + said),
                          true);
}

// Eight words of 32 bits, four bits to a digit, make 64 hexadecimal digits. Each word is written
// lowest digit first, so 0x1234abcd gives "dcba4321"; the order does not matter for a random key.
std::string NewKeyText() {
    // The system's own source, as the server's keys are made from, never a
    // processor instruction alone: getrandom(2) behind getentropy on Linux,
    // RtlGenRandom behind rand_s on Windows.
#if defined(_WIN32)
    std::random_device random("rand_s");
#else
    std::random_device random("getentropy");
#endif
    std::string key;
    static constexpr char Digits[] = "0123456789abcdef";
    for (int word = 0; word < 8; ++word) {
        std::uint32_t bits = random();
        for (int digit = 0; digit < 8; ++digit) {
            key += Digits[bits & 0x0f];
            bits >>= 4;
        }
    }
    return key;
}

// The key kept in the file; a new one when there is no file, made so that
// only its owner may read it and never over a file made meanwhile.
std::string KeyIn(const std::string& file) {
    // A file that exists but cannot be opened also goes on to the making of a new one, where
    // MakePrivateFile refuses because the file is there. A key in use is thus not overwritten.
    std::ifstream kept(PathOfUtf8(file));
    if (kept) {
        std::string key;
        std::getline(kept, key);
        // Tolerates a file saved with CRLF ends or trailing spaces; getline has removed only the
        // LF.
        while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) {
            key.pop_back();
        }
        if (!luck::IsWellFormedKey(key)) {
            throw PoolClientError("the key file " + file + " holds no key (a line of " +
                                      std::to_string(luck::FewestKeyCharacters) + " to " +
                                      std::to_string(luck::MostKeyCharacters) +
                                      " letters, digits, '-' and '_')",
                                  true);
        }
        return key;
    }
    const std::string key = NewKeyText();
    try {
        // On disk before the key is returned, so no totals are sent under a key that could not be
        // kept.
        MakePrivateFile(PathOfUtf8(file), key + "\n");
    } catch (const PrivateFileError& failure) {
        throw PoolClientError("cannot make the key file " + file + ": " + failure.what(), true);
    }
    return key;
}

} // namespace

std::string_view PoolServerSchemes() {
#ifdef TALLOWICK_POOL_CLIENT_TLS
    return "http:// or https://";
#else
    return "http://";
#endif
}

std::vector<luck::PoolPlayer> ReadServerPool(std::string_view text) {
    const Address address = AddressOf(text);
    const Answer answer = Ask(address, http::verb::get, address.pool, "", "");
    if (answer.status != 200) {
        Refused(answer);
    }
    const json body = json::parse(answer.body, nullptr, false);
    std::vector<luck::PoolPlayer> players;
    // An answer that is no object never gets as far as the comparison of iterators below, as
    // is_object is tested first.
    const auto listed = body.is_object() ? body.find("players") : body.end();
    if (!body.is_object() || listed == body.end() || !listed->is_array()) {
        throw PoolClientError("the pool server's answer holds no players", true);
    }
    for (const json& player : *listed) {
        // A missing field reads as null and fails its type check like a field of the wrong type.
        // One such player refuses the whole answer, rather than leaving a pool silently short.
        if (!player.is_object() || !player.value("name", json()).is_string() ||
            !player.value("mobs", json()).is_number_integer() ||
            !player.value("collected", json()).is_number_integer()) {
            throw PoolClientError("the pool server's answer holds a player that cannot be read",
                                  true);
        }
        players.push_back({player["name"].get<std::string>(), player["mobs"].get<std::int64_t>(),
                           player["collected"].get<std::int64_t>()});
    }
    return players;
}

// The address is parsed before the key is touched, so a mistyped one leaves no key file behind. A
// key made here stays when the server then cannot be reached, and the next call sends the same
// one.
void SendServerTotals(std::string_view text, const luck::PoolPlayer& player,
                      const std::string& keyFile) {
    const Address address = AddressOf(text);
    const std::string key = KeyIn(keyFile);
    const std::string body = json{{"mobs", player.killed}, {"collected", player.collected}}.dump();
    const Answer answer =
        Ask(address, http::verb::put, address.pool + "/players/" + Percent(player.name), body, key);
    // Success is either 200 or 201, the status HTTP gives to something newly created.
    if (answer.status != 200 && answer.status != 201) {
        Refused(answer);
    }
}

} // namespace tallowick::cli
