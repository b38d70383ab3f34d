// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The parts of the luck view's readout in the order they are shown: the
// lines under the fields, then the table's rows and columns. The window,
// the page (through the engine) and the companion all take their lines,
// rows and columns from these lists; adding a line is one entry here, its
// sentence in ReadOutLuck and, if the companion prints it, its line.

#include "luck/luck_table.h"
#include "luck/outlook.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

struct LuckReadout;

// The companion's line for a result, from the farm's outlook; none when
// there is nothing to say.
using CompanionLine = std::optional<std::string> (*)(const FarmOutlook& outlook,
                                                     const std::optional<Progress>& progress,
                                                     std::string_view decimalSeparator);

struct ResultLine {
    // Its name in the engine's answer, and the window's `resultLine` mark
    // on the label that shows it.
    std::string key;
    // The id of the page's element that shows it.
    std::string pageId;
    // Where the readout holds its text.
    std::string LuckReadout::*text = nullptr;
    // Shown in the message's colours.
    bool isMessage = false;
    // The companion's line for it; none for a line the companion says
    // elsewhere (a message goes to standard error) or within another's.
    CompanionLine companionLine = nullptr;
};

// Every line under the fields, in the order shown.
const std::vector<ResultLine>& ResultLines();

// The companion's result lines, in the result lines' order.
std::vector<std::string> CompanionResultLines(const FarmOutlook& outlook,
                                              const std::optional<Progress>& progress,
                                              std::string_view decimalSeparator);

// The table's column headings, after the rows' names.
const std::vector<std::string>& LuckTableColumns();

// A row's cells, in the columns' order.
std::vector<std::string> LuckRowCells(const LuckRow& row, std::string_view decimalSeparator);

} // namespace tallowick::luck
