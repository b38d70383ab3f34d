// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_placement.h"

#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tallowick::ui {
namespace {

// What Qt knows of the frame: nothing before the window was first mapped.
QMargins FrameKnownToQt(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins Frame(QWidget& window) {
    return FrameFromWindowManager(window).value_or(FrameKnownToQt(window));
}

// The top-left of an `outer`-sized frame whose middle is `area`'s, halving
// each with truncation.
QPoint CentredIn(const QRect& area, const QSize& outer) {
    return {area.left() + area.width() / 2 - outer.width() / 2,
            area.top() + area.height() / 2 - outer.height() / 2};
}

void PlaceFrame(QWidget& window, const QMargins& frame, const QPoint& frameTopLeft) {
    // The client's own position: Qt would otherwise guess whether the frame
    // is included, and before the first mapping it guesses without one.
    window.setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace

void CentreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QMargins frame = Frame(window);
    PlaceFrame(window, frame, CentredIn(screen->geometry(), window.size().grownBy(frame)));
}

void CentreOver(QWidget& window, const QWidget& owner) {
    const QMargins frame = Frame(window);
    const QSize outer = window.size().grownBy(frame);
    QPoint topLeft = CentredIn(owner.frameGeometry(), outer);
    if (const QScreen* screen = owner.screen()) {
        const QRect area = screen->availableGeometry();
        // Right and bottom edges first: when the window is the larger, its
        // top-left corner with the title bar is what stays on the screen.
        topLeft.setX(
            std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - outer.width())));
        topLeft.setY(
            std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - outer.height())));
    }
    PlaceFrame(window, frame, topLeft);
}

} // namespace tallowick::ui
