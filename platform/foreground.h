// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace tallowick {

// Lets the process `pid` bring its window to the front. Windows refuses
// the foreground to a program the player is not using unless the one they
// are using allows it; elsewhere the window manager decides, and this does
// nothing.
void AllowForegroundTo(qint64 pid);

} // namespace tallowick
