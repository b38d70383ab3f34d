// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The companion's argument reading: the input is a command line, arguments
// separated by NUL bytes. It must either refuse with UsageError or give
// options whose rate is spelled by one of the arguments.

#include "cli/arguments.h"
#include "spelled_rate.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view commandLine(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= commandLine.size();) {
        const std::size_t end = std::min(commandLine.find('\0', start), commandLine.size());
        arguments.push_back(commandLine.substr(start, end - start));
        start = end + 1;
    }
    try {
        const tallowick::cli::Options options = tallowick::cli::ParseArguments(arguments);
        bool rateSpelled = options.rate == tallowick::cli::DefaultRate;
        for (const std::string_view argument : arguments) {
            rateSpelled = rateSpelled || tallowick::fuzz::SpelledRate(argument) == options.rate;
        }
        if (!rateSpelled || (options.decimalSeparator && options.decimalSeparator->empty())) {
            std::abort();
        }
    } catch (const tallowick::cli::UsageError&) {
        // A refusal is a fine answer to nonsense.
    }
    return 0;
}
