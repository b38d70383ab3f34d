// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "site_files.h"

#include "pool_keys.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tallowick::server {
namespace {

// Loads a built site into memory and looks requests up in it. The constructor parses _headers
// first, then walks the folder and stores each regular file under its URL path with its content,
// type, tag and matching headers. Find only searches that map, so a change on disk shows once a
// new SiteFiles is made, and a pointer it returns is good as long as its SiteFiles lives.
std::string TypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string, std::less<>> Types{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const auto found = Types.find(file.extension().string());
    return found == Types.end() ? "application/octet-stream" : found->second;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // `in` is in a failed state when the file could not be opened. An empty file sets the fail bit
    // on `content` instead, so it is read as an empty string and not taken for an error.
    if (!in && !in.eof()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return content.str();
}

// Takes the carriage return off too, so a _headers file with Windows line ends reads the same. A
// text of blanks alone gives an empty string.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// _headers as static hosts read it: a line naming a path ("/*" for every
// one), then its headers indented below it.
std::map<std::string, std::vector<std::pair<std::string, std::string>>>
HeadersOf(const std::string& text) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> headers;
    std::string path;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        if (line.front() != ' ' && line.front() != '\t') {
            path = Trimmed(line);
        } else if (const std::size_t colon = line.find(':');
                   colon != std::string::npos && !path.empty()) {
            // Only the first colon splits, so a value may hold more of them: "Link: <https:..."
            // keeps its second. A path named twice gathers the headers of both places.
            headers[path].emplace_back(Trimmed(line.substr(0, colon)),
                                       Trimmed(line.substr(colon + 1)));
        }
    }
    return headers;
}

} // namespace

SiteFiles::SiteFiles(const std::filesystem::path& folder) {
    if (!std::filesystem::is_regular_file(folder / "index.html")) {
        throw std::runtime_error(folder.string() + " holds no index.html: not a built site");
    }
    const std::filesystem::path headersFile = folder / "_headers";
    const auto headers =
        std::filesystem::exists(headersFile)
            ? HeadersOf(Read(headersFile))
            : std::map<std::string, std::vector<std::pair<std::string, std::string>>>{};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // _headers is an instruction to the server and is not served itself.
        if (!entry.is_regular_file() || entry.path() == headersFile) {
            continue;
        }
        // Forward slashes on every platform, to match a request: "assets/app.js" in the folder is
        // kept as "/assets/app.js".
        const std::string path =
            "/" + std::filesystem::relative(entry.path(), folder).generic_string();
        SiteFile file{Read(entry.path()), TypeOf(entry.path()), {}, {}};
        // The tag hangs on the content alone, so an unchanged file keeps it over a restart. The
        // quotes are part of an HTTP entity tag.
        file.etag = "\"" + DigestOf(file.content).substr(0, 32) + "\"";
        for (const std::string& pattern :
             {std::string("/*"), path, path == "/index.html" ? "/" : path}) {
            if (const auto found = headers.find(pattern); found != headers.end()) {
                for (const auto& header : found->second) {
                    if (std::find(file.headers.begin(), file.headers.end(), header) ==
                        file.headers.end()) {
                        file.headers.push_back(header);
                    }
                }
            }
        }
        files_.emplace(path, std::move(file));
    }
}

const SiteFile* SiteFiles::Find(std::string_view target) const {
    // "/app.js?v=2" is looked up as "/app.js". Without a '?' or '#', find gives npos and substr
    // keeps the whole text.
    std::string_view path = target.substr(0, target.find('?'));
    path = path.substr(0, path.find('#'));
    if (path == "/") {
        path = "/index.html";
    }
    // Only the names read at start are served: nothing a path makes up
    // ("/../", "%2e%2e") can reach another file.
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second;
}

} // namespace tallowick::server
