// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "newest_wins.h"

#include <utility>

namespace tallowick::ui {

NewestWins::NewestWins(QObject& owner)
    : owner_(owner) {
    pool_.setMaxThreadCount(1);
}

NewestWins::~NewestWins() {
    pool_.waitForDone();
}

void NewestWins::Ask(Job job) {
    ++asked_;
    if (running_) {
        next_ = std::move(job);
    } else {
        Start(std::move(job));
    }
}

void NewestWins::Forget() {
    ++asked_;
    next_.reset();
}

void NewestWins::Start(Job job) {
    running_ = true;
    pool_.start([this, asked = asked_, job = std::move(job)] {
        Answer answer = job();
        // Back on the owner's thread; dropped if the owner is gone by then.
        QMetaObject::invokeMethod(
            &owner_, [this, answer = std::move(answer), asked] { Finished(answer, asked); },
            Qt::QueuedConnection);
    });
}

void NewestWins::Finished(const Answer& answer, quint64 asked) {
    running_ = false;
    if (next_) {
        // Asked again while this one ran: its answer is stale.
        Job next = std::move(*next_);
        next_.reset();
        Start(std::move(next));
        return;
    }
    if (asked == asked_) {
        answer();
    }
}

} // namespace tallowick::ui
