// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace tallowick::ui {

// Tells Qt's accessibility layer what the program's own widgets are: both
// windows are windows (not plain panels) named by their titles, and a link
// label is a link named by the text it shows, with a press action. Safe to
// call more than once.
void InstallAccessibleInterfaces();

} // namespace tallowick::ui
