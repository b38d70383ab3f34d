// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A new file only its owner may read or write, such as a key: made only
// where no file is (never over one made meanwhile) and on disk before this
// returns.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::cli {

class PrivateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PrivateFileError, saying why, where the file is there already or
// cannot be made; a file half written is removed.
void MakePrivateFile(const std::filesystem::path& file, std::string_view content);

#if defined(_WIN32)
// The access a private file is made with, in SDDL: this user's alone, none
// taken from the folder.
std::wstring PrivateFileAccess();
#endif

} // namespace tallowick::cli
