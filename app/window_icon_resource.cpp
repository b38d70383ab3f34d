// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_icon.h"

namespace tallowick {

void UseWindowIcon() {
    // Windows draws the icon that the program carries as a resource, at the
    // size each place wants; Qt gives it to every window that has none.
}

} // namespace tallowick
