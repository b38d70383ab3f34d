// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>

namespace tallowick::ui {

// Runs a window's slow computations off the GUI thread, one at a time: a
// job asked for while one runs waits, in place of any that waited before,
// and the answer of any job but the newest is dropped. So what a window
// shows is always the answer to what it holds now.
class NewestWins {
public:
    // Runs on the GUI thread, with what the job made.
    using Answer = std::function<void()>;
    // Runs off it.
    using Job = std::function<Answer()>;

    // Answers go to `owner`'s thread, and none once it is gone.
    explicit NewestWins(QObject& owner);
    // Waits for a job still running.
    ~NewestWins();

    NewestWins(const NewestWins&) = delete;
    NewestWins& operator=(const NewestWins&) = delete;

    void Ask(Job job);

    // Drops whatever was asked: its caller answers for itself now.
    void Forget();

    // Whether an answer is on its way.
    bool IsBusy() const { return running_ || next_.has_value(); }

private:
    void Start(Job job);
    void Finished(const Answer& answer, quint64 asked);

    QObject& owner_;
    QThreadPool pool_;
    bool running_ = false;
    std::optional<Job> next_;
    // Counts the requests; an answer for any but the last one is stale.
    quint64 asked_ = 0;
};

} // namespace tallowick::ui
