// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// ParseRate against the fuzzers' own reading of the same text.

#include "report/rate.h"
#include "spelled_rate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (tallowick::ParseRate(text) != tallowick::fuzz::SpelledRate(text)) {
        std::abort();
    }
    return 0;
}
