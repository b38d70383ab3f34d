// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "private_file.h"

#include <string>
#include <vector>

// windows.h first: sddl.h takes its declarations from it.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

namespace tallowick::cli {
namespace {

// Makes a new file whose access list names only the current user. The user's SID is read from the
// process token and put into an SDDL string, which becomes the security descriptor given to
// CreateFileW, so the file has that access from its creation. Each failed call is turned into text
// from the thread's last error, which has to be read before any clean-up call can change it.
std::string LastErrorText() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
        nullptr);
    std::string said = length > 0 && text ? std::string(text, length) : "";
    LocalFree(text);
    // System messages end in a full stop and a line break, which would cut a longer message in
    // two.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.')) {
        said.pop_back();
    }
    return said.empty() ? "Windows error " + std::to_string(code) : said;
}

// The user this program runs as, as SDDL names a user: "S-1-5-21-…".
std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        throw PrivateFileError(LastErrorText());
    }
    DWORD size = 0;
    // Asked without a buffer, this call fails but reports the size needed; the second call fills a
    // buffer of that size.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    // Read before CloseHandle, which may set an error of its own.
    const std::string why = read ? "" : LastErrorText();
    CloseHandle(token);
    if (!read) {
        throw PrivateFileError(why);
    }
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid,
                                &text)) {
        throw PrivateFileError(LastErrorText());
    }
    // Copied, since the string belongs to the system's local heap and is freed next.
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

} // namespace

std::wstring PrivateFileAccess() {
    // A protected list of one entry: all rights for this user.
    return L"D:P(A;;FA;;;" + UserSid() + L")";
}

void MakePrivateFile(const std::filesystem::path& file, std::string_view content) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            PrivateFileAccess().c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        throw PrivateFileError(LastErrorText());
    }
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    // CREATE_NEW fails when the file exists, and a share mode of 0 keeps others from opening it
    // while it is being written.
    const HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string madeError = made == INVALID_HANDLE_VALUE ? LastErrorText() : "";
    // The descriptor is needed only for the creation, and is freed on both outcomes.
    LocalFree(descriptor);
    if (made == INVALID_HANDLE_VALUE) {
        throw PrivateFileError(madeError);
    }
    DWORD written = 0;
    const bool whole =
        WriteFile(made, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
        written == content.size();
    const bool flushed = whole && FlushFileBuffers(made);
    const std::string why = flushed ? "" : LastErrorText();
    // Has to come before DeleteFileW: the handle shares nothing, so the file could not be deleted
    // while it is open.
    CloseHandle(made);
    if (!flushed) {
        DeleteFileW(file.c_str());
        throw PrivateFileError(why);
    }
}

} // namespace tallowick::cli
