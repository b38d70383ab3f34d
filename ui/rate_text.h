// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

namespace tallowick::ui {

// The rate a field's text stands for: a signed decimal integer within the
// 32-bit range, or 0 for any text that is not one.
std::int32_t RateFromFieldText(const QString& text);

} // namespace tallowick::ui
