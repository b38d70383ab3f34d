// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck_view/readout.h"
#include "ui/newest_wins.h"

#include <QObject>
#include <functional>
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

    LuckComputation(const LuckComputation&) = delete;
    LuckComputation& operator=(const LuckComputation&) = delete;

    // The computation itself; a test may put one in that fails.
    void UseCompute(Compute compute) { compute_ = std::move(compute); }

    void Ask(luck::LuckFieldTexts fields, std::string decimalSeparator);

    // The view at once, on this thread; whatever was asked before is dropped.
    luck::LuckReadout ComputeNow(const luck::LuckFieldTexts& fields,
                                 const std::string& decimalSeparator);

    // Whether a view is on its way.
    bool IsBusy() const { return newest_.IsBusy(); }

signals:
    void answered(const luck::LuckReadout& view);

private:
    Compute compute_;
    NewestWins newest_{*this};
};

} // namespace tallowick::ui
