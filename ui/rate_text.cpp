// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "rate_text.h"

#include "report/rate.h"

namespace tallowick::ui {

std::int32_t RateFromFieldText(const QString& text) {
    return ParseRate(text.toStdString()).value_or(0);
}

} // namespace tallowick::ui
