// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/luck_table.h"

#include <array>

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tallowick::ui {

// The luck window's picture: the probability of having all the materials
// (0 to 100 %) against minutes of farming, with the mean and each luck of
// the table marked and labelled. Its series are made once and refilled, as
// Qt Charts lays a chart out anew whenever a series comes or goes.
class LuckChart {
public:
    explicit LuckChart(QChart& chart);

    void Draw(const luck::LuckInputs& inputs, const luck::LuckTable& table);

    // Leaves every series without points and hides the axes.
    void Clear();

private:
    QLineSeries* curve_;
    QLineSeries* meanLine_;
    std::array<QScatterSeries*, luck::LuckPercents.size()> luckMarks_;
    QValueAxis* minutes_;
    QValueAxis* percent_;
};

} // namespace tallowick::ui
