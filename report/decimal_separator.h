// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace tallowick {

// The decimal separator of the user's regional settings as they are at the
// moment of the call (on POSIX systems LC_ALL, LC_NUMERIC, then LANG), in
// UTF-8. Falls back to "." when those settings name no installed locale.
std::string CurrentDecimalSeparator();

} // namespace tallowick
