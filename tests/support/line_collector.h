// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "report/report.h"

#include <string>
#include <vector>

namespace tallowick::test {

class LineCollector : public ILineSink {
public:
    void AddLine(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

} // namespace tallowick::test
