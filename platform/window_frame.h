// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace tallowick::ui {

// The frame that the window manager draws around `window`, asked of the
// window manager itself, so that it is known before the window is first
// mapped. Empty where no window manager tells it (no X11, no window manager,
// or one that does not answer in time).
std::optional<QMargins> FrameFromWindowManager(QWidget& window);

} // namespace tallowick::ui
