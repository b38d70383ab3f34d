// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace tallowick {

// Gives every window of the program its icon.
void UseWindowIcon();

} // namespace tallowick
