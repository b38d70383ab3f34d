// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "actions.h"

#include "report/error_text.h"

#include <QApplication>
#include <QMessageBox>

namespace tallowick::ui {
namespace {

// Keeps failures of user actions inside the program: RunAction catches whatever the action throws
// and shows it here in a modal box, which blocks until the user closes it.
void ShowErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical,
                    ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

QString ApplicationTitle(const QString& executablePath) {
    // Without a "/" this is -1, so mid(0) below keeps the whole name.
    const qsizetype folderEnd = executablePath.lastIndexOf(u'/');
    const QString fileName = executablePath.mid(folderEnd + 1);
    const QString stem = fileName.section(u'.', 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QString FailureText(const std::exception& failure) {
    return QString::fromStdString(WithFullStop(failure.what()));
}

void RunAction(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        ShowErrorBox(FailureText(failure));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error."));
    }
}

} // namespace tallowick::ui
