// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "cli/arguments.h"
#include "report/report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::cli {

// What the companion computes; the luck library's and the report's own
// unless a test puts in one that fails.
struct Computations {
    std::function<void(std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator)>
        report;
    std::function<std::vector<std::string>(const LuckRequest& request,
                                           const std::string& decimalSeparator)>
        luck;
};
Computations LibraryComputations();

// The companion from its arguments (without the program's name) to its exit
// status: 0, 1 when the report or a write failed, 2 for a usage error.
// Whatever goes wrong is printed as "tallowick-report: <what>"; nothing
// escapes.
int RunCompanion(const std::vector<std::string_view>& arguments,
                 const Computations& computations = LibraryComputations());

} // namespace tallowick::cli
