// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_frame.h"

#include <QWidget>
#include <windows.h>

namespace tallowick::ui {

// Windows knows the frame as soon as the window exists: its outer rectangle
// (what the user drags and Windows centres) around the client area.
std::optional<QMargins> FrameFromWindowManager(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    RECT client{};
    POINT clientOrigin{0, 0};
    if (GetWindowRect(handle, &outer) == FALSE || GetClientRect(handle, &client) == FALSE ||
        ClientToScreen(handle, &clientOrigin) == FALSE) {
        return std::nullopt;
    }
    // Windows counts device pixels, Qt device-independent ones.
    const qreal scale = window.devicePixelRatioF();
    const auto toQt = [scale](LONG pixels) { return qRound(static_cast<qreal>(pixels) / scale); };
    return QMargins(toQt(clientOrigin.x - outer.left), toQt(clientOrigin.y - outer.top),
                    toQt(outer.right - (clientOrigin.x + client.right)),
                    toQt(outer.bottom - (clientOrigin.y + client.bottom)));
}

} // namespace tallowick::ui
