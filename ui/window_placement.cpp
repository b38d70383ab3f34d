// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_placement.h"

#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tallowick::ui {
namespace {

// What Qt knows of the frame: nothing before the window was first mapped.
QMargins FrameKnownToQt(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

void CentreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QMargins frame = FrameFromWindowManager(window).value_or(FrameKnownToQt(window));
    const QRect screenArea = screen->geometry();
    const QSize outerSize = window.size().grownBy(frame);
    const QPoint frameTopLeft(screenArea.left() + screenArea.width() / 2 - outerSize.width() / 2,
                              screenArea.top() + screenArea.height() / 2 - outerSize.height() / 2);
    // The client's own position: Qt would otherwise guess whether the frame
    // is included, and before the first mapping it guesses without one.
    window.setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace tallowick::ui
