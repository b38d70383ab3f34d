// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick-report: the drop-chance report, or a luck table, on standard output.

#include "cli/companion.h"
#include "cli/console.h"

#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    tallowick::cli::PrepareStandardStreams();
    const std::vector<std::string> texts = tallowick::cli::ArgumentsInUtf8(argc, argv);
    return tallowick::cli::RunCompanion({texts.begin(), texts.end()});
}
