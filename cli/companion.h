// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>
#include <vector>

namespace tallowick::cli {

// The companion from its arguments (without the program's name) to its exit
// status: 0, 1 when the report or a write failed, 2 for a usage error.
// Whatever goes wrong is printed as "tallowick-report: <what>"; nothing
// escapes.
int RunCompanion(const std::vector<std::string_view>& arguments);

} // namespace tallowick::cli
