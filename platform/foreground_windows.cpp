// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "foreground.h"

#include <windows.h>

namespace tallowick {

void AllowForegroundTo(qint64 pid) {
    AllowSetForegroundWindow(static_cast<DWORD>(pid));
}

} // namespace tallowick
