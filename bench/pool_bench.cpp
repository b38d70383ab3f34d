// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Times a clan's pool read out: the pooled interval, each player's interval,
// share and verdict against the others, and the test of one chance, for the
// largest pools a player can type: 50 rows of small counts, 50 rows of
// 10^12 kills, and 50 whose verdicts sum the most terms.

#include "pool/pool.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tallowick::luck::PoolPlayer;

std::vector<PoolPlayer> FiftyPlayers(std::int64_t killed, std::int64_t collected) {
    std::vector<PoolPlayer> players;
    for (int row = 0; row < 50; ++row) {
        // Counts a little apart, as a clan's are.
        players.push_back({"Игрок " + std::to_string(row + 1), killed + row * (killed / 100),
                           collected + row * (collected / 50)});
    }
    return players;
}

void ReadOut(benchmark::State& state, std::int64_t killed, std::int64_t collected) {
    const std::vector<PoolPlayer> players = FiftyPlayers(killed, collected);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallowick::luck::ReadOutPool(players, ","));
    }
}

} // namespace

BENCHMARK_CAPTURE(ReadOut, fifty_of_9000_30, 9000, 30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadOut, fifty_of_1e6_3000, 1000000, 3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadOut, fifty_of_1e12_3e9, 1000000000000, 3000000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadOut, fifty_of_1e12_30, 1000000000000, 30)->Unit(benchmark::kMillisecond);
// The most work the verdicts take: 49 of 50 players stand out one after
// another, each step's tails summed over a spread of about 4 400 drops.
void StandingOutOneByOne(benchmark::State& state) {
    std::vector<PoolPlayer> players;
    double drops = 20000000;
    for (int row = 0; row < 50; ++row) {
        players.push_back(
            {"Игрок " + std::to_string(row + 1), 4000000000, static_cast<std::int64_t>(drops)});
        drops *= 1.004;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallowick::luck::ReadOutPool(players, ","));
    }
}
BENCHMARK(StandingOutOneByOne)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
