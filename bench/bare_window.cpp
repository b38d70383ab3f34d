// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The yardstick for start-up: the least a Qt Widgets program does before its
// window shows, built with the same Qt as the program.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    window.resize(493, 528);
    window.show();
    return QApplication::exec();
}
