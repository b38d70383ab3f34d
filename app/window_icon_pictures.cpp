// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_icon.h"

#include <QApplication>
#include <QIcon>

namespace tallowick {

void UseWindowIcon() {
    // Drawn at build time: QIcon reads a picture only when a size is asked
    // for, so nothing is decoded before the window shows.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icon/icon-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

} // namespace tallowick
