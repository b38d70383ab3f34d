// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The companion's test seam: its computations can be replaced by ones that
// fail, as Boost's mathematics might. Not for the program itself, which
// calls RunCompanion (cli/companion.h).

#include "cli/arguments.h"
#include "report/report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::cli {

// What the companion computes; the luck view's and the report's own
// unless a test puts in one that fails.
struct Computations {
    std::function<void(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator)>
        report;
    std::function<std::vector<std::string>(const LuckRequest& request,
                                           const std::string& decimalSeparator)>
        luck;
};
Computations LibraryComputations();

// RunCompanion with the given computations.
int RunCompanionWith(const std::vector<std::string_view>& arguments,
                     const Computations& computations);

} // namespace tallowick::cli
