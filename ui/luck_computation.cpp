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
    }) {
    pool_.setMaxThreadCount(1);
}

LuckComputation::~LuckComputation() {
    pool_.waitForDone();
}

void LuckComputation::Ask(luck::LuckFieldTexts fields, std::string decimalSeparator) {
    ++asked_;
    Request request{std::move(fields), std::move(decimalSeparator)};
    if (running_) {
        next_ = std::move(request);
    } else {
        Start(std::move(request));
    }
}

luck::LuckReadout LuckComputation::ComputeNow(const luck::LuckFieldTexts& fields,
                                              const std::string& decimalSeparator) {
    ++asked_;
    next_.reset();
    return Guarded(compute_, fields, decimalSeparator);
}

void LuckComputation::Start(Request request) {
    running_ = true;
    pool_.start([this, asked = asked_, compute = compute_, request = std::move(request)] {
        luck::LuckReadout view = Guarded(compute, request.fields, request.decimalSeparator);
        // Back on the GUI thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, view = std::move(view), asked] { Finished(view, asked); },
            Qt::QueuedConnection);
    });
}

void LuckComputation::Finished(const luck::LuckReadout& view, quint64 asked) {
    running_ = false;
    if (next_) {
        // The fields changed while this one ran: its view is stale.
        Request next = std::move(*next_);
        next_.reset();
        Start(std::move(next));
        return;
    }
    if (asked == asked_) {
        emit answered(view);
    }
}

} // namespace tallowick::ui
