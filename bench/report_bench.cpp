// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Times one whole report into a sink that keeps nothing, computed exactly and,
// for comparison, with the processor's long double.

#include "report/report.h"
#include "support/hardware_chance.h"

#include <benchmark/benchmark.h>

namespace {

class DiscardingSink : public tallowick::ILineSink {
public:
    void AddLine(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

void WholeReport(benchmark::State& state, tallowick::ChanceFormatter formatChance) {
    DiscardingSink sink;
    for (auto _ : state) {
        tallowick::GenerateReport(41, sink, ",", formatChance);
    }
    state.counters["lines"] = static_cast<double>(tallowick::ReportLineCount);
}

void ExactReport(benchmark::State& state) {
    WholeReport(state, &tallowick::ExactChanceText);
}
void HardwareReport(benchmark::State& state) {
    WholeReport(state, &tallowick::test::HardwareChanceText);
}

} // namespace

BENCHMARK(ExactReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(HardwareReport)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
