// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace tallowick::test {

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string standardOutput;
    std::string standardError;
};

// Runs a program with the given arguments. The environment is the test's own,
// without any locale variable, plus `environment` ("NAME=value" entries).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// Builds the locale `name` (for example "ru_RU.UTF-8") from the system's
// locale sources into a fresh folder and returns that folder, to be passed as
// LOCPATH. Fails the calling test when localedef cannot build it.
std::string MakeLocale(const std::string& name);

} // namespace tallowick::test
