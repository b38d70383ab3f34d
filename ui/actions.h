// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace tallowick::ui {

// The error box's caption: the program's file name without folder and
// without anything from its first ".", every letter but the first in lower
// case ("/usr/bin/TALLOWICK.bin" gives "Tallowick").
QString ApplicationTitle(const QString& executablePath);

// The failure's text as the error box shows it.
QString FailureText(const std::exception& failure);

// Runs one user action. Qt must never see an exception leave a slot, so a
// failure stops here: the error box shows it and the event loop goes on.
void RunAction(const std::function<void()>& action);

// A slot for connect() that runs `handler` on `window` as an action.
template <typename Window> auto Action(Window* window, void (Window::*handler)()) {
    return [window, handler] { RunAction([window, handler] { (window->*handler)(); }); };
}

} // namespace tallowick::ui
