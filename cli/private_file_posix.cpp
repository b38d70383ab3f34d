// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "private_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tallowick::cli {

// Creates the file exclusively, writes the content in one call, syncs and closes it, and holds on
// to an error met on the way so that the file can be unlinked before that error is thrown.
void MakePrivateFile(const std::filesystem::path& file, std::string_view content) {
    // Mode 0600 from the start, never a moment readable by others.
    const int made =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (made < 0) {
        throw PrivateFileError(std::strerror(errno));
    }
    int failure = 0;
    if (::write(made, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        failure = errno != 0 ? errno : EIO;
    }
    if (failure == 0 && ::fsync(made) != 0) {
        failure = errno;
    }
    // Closed whatever happened before; an error from close counts only when nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(made) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(file.c_str());
        throw PrivateFileError(std::strerror(failure));
    }
}

} // namespace tallowick::cli
