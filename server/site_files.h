// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The built web page, served from memory: every file of the site's folder
// read once at start, with its type, its tag and the headers the site's
// _headers file gives it (the page's Content-Security-Policy among them),
// so one address serves the page and its pools.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallowick::server {

struct SiteFile {
    std::string content;
    std::string type;
    std::string etag;
    std::vector<std::pair<std::string, std::string>> headers;
};

class SiteFiles {
public:
    // Reads the folder whole; a folder that cannot be read throws.
    explicit SiteFiles(const std::filesystem::path& folder);

    // The file a request's path names ("/" is index.html); none for one the
    // site does not hold, or a path that is not one.
    const SiteFile* Find(std::string_view target) const;
    std::size_t size() const { return files_.size(); }

private:
    std::map<std::string, SiteFile, std::less<>> files_;
};

} // namespace tallowick::server
