// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "decimal_separator.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

namespace tallowick {
namespace {

constexpr const char* FallbackSeparator = ".";

} // namespace

#if defined(_WIN32)

std::string CurrentDecimalSeparator() {
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 1) {
        return FallbackSeparator;
    }
    char utf8[32] = {};
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, separator, -1, utf8, sizeof utf8, nullptr, nullptr);
    return bytes > 1 ? std::string(utf8) : std::string(FallbackSeparator);
}

#else

std::string CurrentDecimalSeparator() {
    // A private locale object: the environment is read afresh on each call
    // and the process-wide locale stays untouched.
    const locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        return FallbackSeparator;
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, userLocale);
    std::string separator = (radix != nullptr && *radix != '\0') ? radix : FallbackSeparator;
    freelocale(userLocale);
    return separator;
}

#endif

} // namespace tallowick
