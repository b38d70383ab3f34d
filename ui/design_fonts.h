// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace tallowick::ui {

// The windows are designed in "MS Sans Serif", which few systems outside
// Windows have; a metric-compatible face keeps their captions fitting.
// Safe to call more than once.
void UseDesignFonts();

} // namespace tallowick::ui
