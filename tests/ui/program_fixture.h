// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/program_windows.h"
#include "ui/rate_spin_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

namespace tallowick::test {

// The program's windows, made and wired as the program makes them, the
// luck window built at once; it keeps its fields in `settingsFile`, a file
// of this program's own unless a test gives one (to start a program again
// on what another kept).
struct Program {
    Program();
    explicit Program(const QString& keptIn);

    QTemporaryDir settingsFolder;
    QString settingsFile;
    ui::ProgramWindows windows;
    ui::TFmTallowick& FmTallowick;
    ui::TFmAbout& FmAbout;
    ui::TFmLuck& FmLuck;

    QPlainTextEdit& report() const;
    QPushButton& generateButton() const;
    ui::RateSpinEdit& rateField() const;
    QLabel& aboutLink() const;
    QStringList reportLines() const;
};

// A program as it starts: its main window shown and active. Exits the test
// when the window never becomes active.
std::unique_ptr<Program> StartProgram(const QString& keptIn = QString());

// A window's child by its object name; a test without it stops there.
template <typename Widget = QLineEdit> Widget& ChildOf(const QWidget& window, const char* name) {
    auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               Widget::staticMetaObject.className(), name);
    }
    return *child;
}

// Stands in for the desktop's mail program and web browser.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

    ~UrlRecorder() override;

    // Takes over mailto, http and https from the desktop for this process.
    void HandleLinks();

public slots:
    void open(const QUrl& url) { urls << url; }
};

// What the error box showed before the test pressed its OK button.
struct ErrorBoxReading {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs `action`, which is expected to open the error box; reads the box and
// presses OK as a user would.
ErrorBoxReading ReadErrorBoxDuring(const std::function<void()>& action);

} // namespace tallowick::test
