// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

namespace tallowick {

// The program's icon, drawn from its SVG at the sizes desktops ask for.
QIcon WindowIcon();

} // namespace tallowick
