// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace tallowick::ui {

// Places the window, frame included, in the middle of the primary screen,
// halving the screen and the window separately with truncation.
void CentreOnPrimaryScreen(QWidget& window);

// Places the window, frame included, in the middle of `owner`'s frame, kept
// inside the owner's screen so that its title bar stays within reach.
void CentreOver(QWidget& window, const QWidget& owner);

} // namespace tallowick::ui
