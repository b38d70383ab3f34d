// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace tallowick {

// A failure's text as the user sees it: a full stop is added when the last
// character sorts after ".", so "… by zero" ends as a sentence.
std::string WithFullStop(std::string_view text);

} // namespace tallowick
