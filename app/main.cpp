// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick: the desktop program.

#include "app/window_icon.h"
#include "ui/program_windows.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLOWICK_APP_ID));
    tallowick::UseWindowIcon();

    tallowick::ui::ProgramWindows windows(tallowick::ui::KeptFarm::UserSettings());
    windows.FmTallowick.show();
    return QApplication::exec();
}
