// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_fixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>

namespace tallowick::test {
// Builds the whole program over a settings file for the interface tests, and gives them its
// windows and main controls. StartProgram() is the usual way in: it returns once the main window
// is active. Beside it stand a recorder that takes links in place of the desktop and a reader that
// answers a modal error box while an action is blocked on it.
Program::Program()
    : Program(QString()) {}

// Members are initialised in the order they are declared, and each step here uses the one before:
// the folder, the file's path, the windows over it, then the references to them.
Program::Program(const QString& keptIn)
    : settingsFile(keptIn.isEmpty() ? settingsFolder.filePath(QStringLiteral("tallowick.ini"))
                                    : keptIn)
    , windows(store::KeptFarm(settingsFile))
    , FmTallowick(windows.FmTallowick)
    , FmAbout(windows.FmAbout())
    , FmLuck(windows.FmLuck()) {}

std::unique_ptr<Program> StartProgram(const QString& keptIn) {
    auto program = std::make_unique<Program>(keptIn);
    program->FmTallowick.show();
    // Focus and key checks need an active window, so the process is ended here if it never becomes
    // one.
    if (!QTest::qWaitForWindowActive(&program->FmTallowick)) {
        qFatal("the main window did not become active");
    }
    return program;
}

QPlainTextEdit& Program::report() const {
    return ChildOf<QPlainTextEdit>(FmTallowick, "MMobsCount");
}

QPushButton& Program::generateButton() const {
    return ChildOf<QPushButton>(FmTallowick, "BtnGenerate");
}

ui::RateSpinEdit& Program::rateField() const {
    return ChildOf<ui::RateSpinEdit>(FmTallowick, "SEMobsPerMin");
}

QLabel& Program::aboutLink() const {
    return ChildOf<QLabel>(FmTallowick, "LblAbout");
}

QStringList Program::reportLines() const {
    // Empty parts are kept, so an empty report gives one empty line, not an empty list.
    return report().toPlainText().split(u'\n');
}

namespace {
constexpr const char* kLinkSchemes[] = {"mailto", "http", "https"};
} // namespace

UrlRecorder::~UrlRecorder() {
    // The handlers are set for the whole application and would outlive this object, so they are
    // taken off here.
    for (const char* scheme : kLinkSchemes) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

void UrlRecorder::HandleLinks() {
    // QDesktopServices calls the handler's slot by name.
    for (const char* scheme : kLinkSchemes) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
}

// The action may block in the box's own event loop, so a timer running inside that loop reads the
// box and presses Ok. If no box appears, shown keeps its initial value.
ErrorBoxReading ReadErrorBoxDuring(const std::function<void()>& action) {
    ErrorBoxReading reading;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll.stop();
        // Everything is read before the click, which closes the box and lets the action go on.
        reading.shown = true;
        reading.title = box->windowTitle();
        reading.text = box->text();
        reading.icon = box->icon();
        reading.buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTimer::singleShot(5000, &poll, &QTimer::stop); // never wait for ever
    action();
    poll.stop();
    return reading;
}

} // namespace tallowick::test
