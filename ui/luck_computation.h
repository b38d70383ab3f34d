// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck_view/readout.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <string>

namespace tallowick::ui {

// Computes the luck window's view off the GUI thread: some valid inputs take
// a good part of a second. Requests made while one runs coalesce into the
// newest, and a result for fields that have changed since is dropped, so
// `answered` always carries the view of the fields as they are.
class LuckComputation : public QObject {
    Q_OBJECT

public:
    using Compute =
        std::function<luck::LuckReadout(const luck::LuckFieldTexts&, const std::string& separator)>;

    explicit LuckComputation(QObject* parent = nullptr);
    // Waits for a computation still running.
    ~LuckComputation() override;

    LuckComputation(const LuckComputation&) = delete;
    LuckComputation& operator=(const LuckComputation&) = delete;

    // The computation itself; a test may put one in that fails.
    void UseCompute(Compute compute) { compute_ = std::move(compute); }

    void Ask(luck::LuckFieldTexts fields, std::string decimalSeparator);

    // The view at once, on this thread; whatever was asked before is dropped.
    luck::LuckReadout ComputeNow(const luck::LuckFieldTexts& fields,
                                 const std::string& decimalSeparator);

    // Whether a view is on its way.
    bool IsBusy() const { return running_ || next_.has_value(); }

signals:
    void answered(const luck::LuckReadout& view);

private:
    struct Request {
        luck::LuckFieldTexts fields;
        std::string decimalSeparator;
    };

    void Start(Request request);
    void Finished(const luck::LuckReadout& view, quint64 asked);

    Compute compute_;
    QThreadPool pool_;
    bool running_ = false;
    std::optional<Request> next_;
    // Counts the requests; a result for any but the last one is stale.
    quint64 asked_ = 0;
};

} // namespace tallowick::ui
