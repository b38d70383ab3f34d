// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick: the desktop program.

#include "app/window_icon.h"
#include "ui/tfmabout.h"
#include "ui/tfmluck.h"
#include "ui/tfmtallowick.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLOWICK_APP_ID));
    QApplication::setWindowIcon(tallowick::WindowIcon());

    // The main window first, then the hidden Authors and luck windows; all
    // live until the event loop ends with the main window.
    tallowick::ui::TFmTallowick FmTallowick;
    tallowick::ui::TFmAbout FmAbout;
    tallowick::ui::TFmLuck FmLuck;
    QObject::connect(&FmTallowick, &tallowick::ui::TFmTallowick::authorsRequested, &FmAbout,
                     &tallowick::ui::TFmAbout::ShowInFront);
    QObject::connect(&FmTallowick, &tallowick::ui::TFmTallowick::luckRequested, &FmLuck,
                     &tallowick::ui::TFmLuck::ShowFor);

    FmTallowick.show();
    return QApplication::exec();
}
