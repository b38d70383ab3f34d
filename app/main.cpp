// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick: the desktop program.

#include "app/window_icon.h"
#include "ui/tfmabout.h"
#include "ui/tfmluck.h"
#include "ui/tfmtallowick.h"

#include <QApplication>
#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLOWICK_APP_ID));
    tallowick::UseWindowIcon();

    // The main window first, then the hidden Authors window; both live until
    // the event loop ends with the main window.
    tallowick::ui::TFmTallowick FmTallowick;
    tallowick::ui::TFmAbout FmAbout;
    QObject::connect(&FmTallowick, &tallowick::ui::TFmTallowick::authorsRequested, &FmAbout,
                     &tallowick::ui::TFmAbout::ShowInFront);
    // The luck window is built when the player first asks for it, so that
    // the main window shows without waiting for it.
    std::unique_ptr<tallowick::ui::TFmLuck> FmLuck;
    QObject::connect(&FmTallowick, &tallowick::ui::TFmTallowick::luckRequested, &FmTallowick,
                     [&FmLuck, &FmTallowick](const std::optional<tallowick::luck::ReportRow>& row,
                                             const QString& mainRateText) {
                         if (!FmLuck) {
                             FmLuck = std::make_unique<tallowick::ui::TFmLuck>();
                             FmLuck->CentreOverAtFirstShow(FmTallowick);
                         }
                         FmLuck->ShowFor(row, mainRateText);
                     });

    FmTallowick.show();
    return QApplication::exec();
}
