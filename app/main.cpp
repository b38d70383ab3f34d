// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick: the desktop program. A second start brings the running one to
// the front and ends.

#include "app/single_program.h"
#include "app/window_icon.h"
#include "ui/program_windows.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace {

void BringToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLOWICK_APP_ID));
    tallowick::UseWindowIcon();

    tallowick::SingleProgram single(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    std::unique_ptr<tallowick::ui::ProgramWindows> windows;
    switch (single.Begin([&windows] {
        if (windows) {
            BringToFront(windows->FmTallowick);
        }
    })) {
    case tallowick::SingleProgram::Start::HandedOver:
        return 0;
    case tallowick::SingleProgram::Start::NotAnswering:
        QMessageBox::warning(nullptr, QStringLiteral("Tallowick"),
                             QString::fromUtf8(tallowick::NotAnsweringText));
        return 1;
    case tallowick::SingleProgram::Start::First:
        break;
    }
    if (!single.Trouble().isEmpty()) {
        // The program goes on as the only one; the log says why a second
        // start may not find it.
        std::fprintf(stderr, "tallowick: %s\n", qUtf8Printable(single.Trouble()));
    }
    windows =
        std::make_unique<tallowick::ui::ProgramWindows>(tallowick::store::KeptFarm::UserSettings());
    windows->FmTallowick.show();
    return QApplication::exec();
}
