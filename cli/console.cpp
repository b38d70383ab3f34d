// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace tallowick::cli {
namespace {

// Errors seen on the stream's last failed write or flush.
bool outputFailed = false;
int outputErrno = 0;
#if defined(_WIN32)
DWORD outputWindowsError = 0;
#endif

void NoteFailure(std::FILE* stream) {
    if (stream == stdout && !outputFailed) {
        outputFailed = true;
        outputErrno = errno;
#if defined(_WIN32)
        outputWindowsError = GetLastError();
#endif
    }
}

#if defined(_WIN32)

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.pop_back(); // the terminating NUL
    return utf8;
}

// The console behind a stream, or nullptr for a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    const bool isConsole = handle != INVALID_HANDLE_VALUE && handle != nullptr &&
                           GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
    return isConsole ? handle : nullptr;
}

#endif

void Write(std::FILE* stream, std::string_view text) {
#if defined(_WIN32)
    if (const HANDLE console = ConsoleOf(stream)) {
        std::fflush(stream); // keep the order of anything written before
        const std::wstring wide = Wide(text);
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr)) {
            NoteFailure(stream);
        }
        return;
    }
#endif
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        NoteFailure(stream);
    }
}

} // namespace

void PrepareStandardStreams() {
#if defined(_WIN32)
    // The same bytes as on Linux for files and pipes: UTF-8 with "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::vector<std::string> ArgumentsInUtf8(int argc, char** argv) {
#if defined(_WIN32)
    static_cast<void>(argc);
    static_cast<void>(argv);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; wide != nullptr && index < count; ++index) {
        arguments.push_back(Utf8(wide[index]));
    }
    LocalFree(wide);
    return arguments;
#else
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
#endif
}

void WriteOut(std::string_view text) {
    Write(stdout, text);
}

void WriteError(std::string_view text) {
    Write(stderr, text);
}

bool FlushOut() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        NoteFailure(stdout);
    }
    return !outputFailed;
}

std::string OutputFailureReason() {
#if defined(_WIN32)
    // The C library reports a reader that went away as a bad argument
    // (EINVAL); Windows itself says which pipe error it was.
    if (outputWindowsError == ERROR_NO_DATA || outputWindowsError == ERROR_BROKEN_PIPE ||
        outputWindowsError == ERROR_PIPE_NOT_CONNECTED) {
        return "the program reading the output has closed the pipe";
    }
#endif
    return std::strerror(outputErrno);
}

} // namespace tallowick::cli
