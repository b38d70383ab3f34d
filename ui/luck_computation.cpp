// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_computation.h"

#include "report/error_text.h"

namespace tallowick::ui {
namespace {

// Whatever the computation throws becomes the view's message: the window
// shows it and goes on.
luck::LuckReadout Saying(std::string message) {
    luck::LuckReadout view;
    view.message = std::move(message);
    return view;
}

luck::LuckReadout Guarded(const LuckComputation::Compute& compute,
                          const luck::LuckFieldTexts& fields, const std::string& separator) {
    try {
        return compute(fields, separator);
    } catch (const std::exception& failure) {
        return Saying(WithFullStop(failure.what()));
    } catch (...) {
        return Saying("Unknown error.");
    }
}

} // namespace

LuckComputation::LuckComputation(QObject* parent)
    : QObject(parent)
    , compute_([](const luck::LuckFieldTexts& fields, const std::string& separator) {
        return luck::ReadOutLuck(fields, separator);
    }) {}

void LuckComputation::Ask(luck::LuckFieldTexts fields, std::string decimalSeparator) {
    newest_.Ask([this, compute = compute_, fields = std::move(fields),
                 separator = std::move(decimalSeparator)]() -> NewestWins::Answer {
        luck::LuckReadout view = Guarded(compute, fields, separator);
        return [this, view = std::move(view)] { emit answered(view); };
    });
}

luck::LuckReadout LuckComputation::ComputeNow(const luck::LuckFieldTexts& fields,
                                              const std::string& decimalSeparator) {
    newest_.Forget();
    return Guarded(compute_, fields, decimalSeparator);
}

} // namespace tallowick::ui
