// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Any bytes as an HTTP request to the pool server: read by Beast's parser
// with the server's limits, then answered by the API over a real store
// holding one pool. No input may crash it, answer 500, or answer anything
// but {"error": "…"} or the JSON of a success.

#include "server/pool_keys.h"
#include "server/pool_service.h"
#include "server/sqlite_storage.h"

#include <boost/beast/http.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace tallowick::server;
namespace http = boost::beast::http;

// The pool every seed names: /api/pools/00000000000000000000000000000001.
const std::string FuzzPool = "00000000000000000000000000000001";

PoolService& Service() {
    static std::unique_ptr<SqliteStorage> storage;
    static std::unique_ptr<PoolService> service;
    if (!service) {
        // In memory's file system where there is one: the store syncs each write.
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tallowick-fuzz-XXXXXX").string();
        const std::filesystem::path folder = mkdtemp(pattern.data());
        storage = std::make_unique<SqliteStorage>(SqliteStorage::FileIn(folder));
        storage->CreatePool(DigestOf(FuzzPool), "Шахта", DigestOf(std::string(40, 'o')));
        service = std::make_unique<PoolService>(*storage);
    }
    return *service;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(8192);
    parser.body_limit(4096);
    parser.eager(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (!error && !parser.is_done()) {
        parser.put_eof(error);
    }
    if (error || !parser.is_done()) {
        return 0;
    }
    const http::request<http::string_body>& request = parser.get();
    const ApiRequest asked{request.method_string(), request.target(),
                           request[http::field::authorization], request[http::field::if_none_match],
                           request.body()};
    const ApiResponse answer = Service().Answer(asked);
    if (answer.status < 200 || answer.status >= 500) {
        std::abort();
    }
    if (!answer.body.empty()) {
        const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() ||
            (answer.status >= 400 && !body["error"].is_string())) {
            std::abort();
        }
    }
    return 0;
}
