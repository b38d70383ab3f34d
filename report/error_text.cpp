// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "error_text.h"

namespace tallowick {

std::string WithFullStop(std::string_view text) {
    std::string shown(text);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        shown += '.';
    }
    return shown;
}

} // namespace tallowick
