// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_file.h"

#include "diary/diary_csv.h"
#include "utf8_path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tallowick::cli {
namespace {

// A bigger file is no diary, and is not read whole into memory to find that
// out.
constexpr std::uintmax_t LargestDiaryBytes = luck::MostDiaryCsvBytes;

} // namespace

luck::Diary ReadDiaryFile(std::string_view utf8Path) {
    // Appended piece by piece: "'" + std::string(...) trips g++ 12's
    // -Wrestrict false positive at -O3.
    std::string named = "'";
    named.append(utf8Path);
    named += '\'';
    const std::filesystem::path path = PathOfUtf8(utf8Path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > LargestDiaryBytes) {
        throw DiaryFileUnusable(named + ": not a farm diary: larger than 4 MB");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw DiaryFileUnusable("cannot read " + named + ": " +
                                (error ? error.message() : std::strerror(errno)));
    }
    // At most one byte more than a diary can be: a pipe has no size to ask.
    std::string bytes(LargestDiaryBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        throw DiaryFileUnusable("cannot read " + named);
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > LargestDiaryBytes) {
        throw DiaryFileUnusable(named + ": not a farm diary: larger than 4 MB");
    }
    try {
        return luck::ReadDiaryCsv(bytes);
    } catch (const luck::DiaryFileError& unusable) {
        throw DiaryFileUnusable(named + ": " + unusable.what());
    }
}

} // namespace tallowick::cli
