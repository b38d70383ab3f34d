#pragma once

#include "luck/luck_table.h"

class QChart;

namespace tallowick::ui {

// Draws the probability of having all the materials (0 to 100 %) against
// minutes of farming, with the mean and each luck of the table marked and
// labelled. Replaces whatever the chart showed.
void DrawLuckChart(QChart& chart, const luck::LuckInputs& inputs, const luck::LuckTable& table);

// Leaves the chart empty: no series, no axes.
void ClearLuckChart(QChart& chart);

} // namespace tallowick::ui
