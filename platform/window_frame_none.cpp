// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_frame.h"

namespace tallowick::ui {

std::optional<QMargins> FrameFromWindowManager(QWidget& /*window*/) {
    return std::nullopt;
}

} // namespace tallowick::ui
