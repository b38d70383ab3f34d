// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_icon.h"

#include <QApplication>
#include <QIcon>

namespace tallowick {

void UseWindowIcon() {
    // Drawn at build time, at the sizes cmake/icon_pictures.cmake lists for
    // windows: QIcon reads a picture only when a size is asked for.
    QIcon icon;
    for (const int size : {TALLOWICK_WINDOW_ICON_SIZES}) {
        icon.addFile(QStringLiteral(":/icon/icon-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

} // namespace tallowick
