// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The rate field's text, as any UTF-16 the user could type or paste: the
// rate it reads as must be the one the text spells, or 0.

#include "spelled_rate.h"
#include "ui/rate_text.h"

#include <QString>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                            static_cast<qsizetype>(size / 2));
    std::string ascii;
    bool onlyAscii = true;
    for (const QChar character : text) {
        onlyAscii = onlyAscii && character.unicode() < 0x80;
        ascii += static_cast<char>(character.unicode() & 0x7f);
    }
    const std::int32_t expected = onlyAscii ? tallowick::fuzz::SpelledRate(ascii).value_or(0) : 0;
    if (tallowick::ui::RateFromFieldText(text) != expected) {
        std::abort();
    }
    return 0;
}
