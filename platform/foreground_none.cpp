// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "foreground.h"

namespace tallowick {

void AllowForegroundTo(qint64 /*pid*/) {}

} // namespace tallowick
