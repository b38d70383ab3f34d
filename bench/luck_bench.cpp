// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Times one luck table, from inputs a player types to the slowest valid ones
// there are: tiny chances with 100000 materials.

#include "luck/luck_table.h"
#include "luck_view/luck_input.h"

#include <benchmark/benchmark.h>

namespace {

void LuckTable(benchmark::State& state, const char* chance, std::int64_t materials) {
    const tallowick::luck::LuckInputs inputs{tallowick::luck::ParseDropChance(chance), materials,
                                             41, 5};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallowick::luck::MakeLuckTable(inputs));
    }
}

} // namespace

BENCHMARK_CAPTURE(LuckTable, level995_0_46pct, "0,46", 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LuckTable, one_in_three_100000, "1/3", 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LuckTable, tiny_0_0001pct_100000, "0,0001", 100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LuckTable, tiniest_1e_9pct_100000, "0,000000001", 100000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
