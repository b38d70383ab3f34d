// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A key's file: made with its content, readable by its owner alone, and
// never made over a file that is there.

#include "cli/private_file.h"
#include "cli/utf8_path.h"
#include "support/whole_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on
#else
#include <sys/stat.h>
#endif

namespace tallowick::cli {
namespace {

class PrivateFile : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tallowick-private-" +
                   std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(PrivateFile, IsMadeWithItsContentUnderAUtf8Name) {
    const std::filesystem::path file = folder_ / PathOfUtf8("ключ Анны.key");
    MakePrivateFile(file, "0123456789abcdef\n");
    EXPECT_EQ(test::WholeFile(file), "0123456789abcdef\n");
}

TEST_F(PrivateFile, IsNeverMadeOverAFileThere) {
    const std::filesystem::path file = folder_ / "anna.key";
    std::ofstream(file, std::ios::binary) << "the key kept before\n";
    EXPECT_THROW(MakePrivateFile(file, "another\n"), PrivateFileError);
    EXPECT_EQ(test::WholeFile(file), "the key kept before\n");
    EXPECT_THROW(MakePrivateFile(folder_ / "no such folder" / "anna.key", "key\n"),
                 PrivateFileError);
}

TEST_F(PrivateFile, IsReadableByItsOwnerAlone) {
#if defined(_WIN32)
    // The list the file is made with: one entry, for this user, and none
    // taken from the folder. (Wine keeps a file's list as Unix permissions,
    // so the file's own list read back would not say.)
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        PrivateFileAccess().c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL access = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &access, &defaulted));
    ASSERT_TRUE(present && access);
    ASSERT_EQ(access->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(access, 0, &entry));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Mask, static_cast<DWORD>(FILE_ALL_ACCESS));
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    alignas(TOKEN_USER) unsigned char user[256];
    DWORD size = sizeof(user);
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, size, &size));
    CloseHandle(token);
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart),
                         reinterpret_cast<TOKEN_USER*>(user)->User.Sid));
    LocalFree(descriptor);
#else
    const std::filesystem::path file = folder_ / "anna.key";
    MakePrivateFile(file, "key\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
#endif
}

} // namespace
} // namespace tallowick::cli
