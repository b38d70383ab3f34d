// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/diary_numbers.h"
#include "luck/luck_table.h"
#include "luck/outlook.h"
#include "luck/standing.h"
#include "luck_view/luck_input.h"
#include "pool/pool.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::cli {

inline constexpr std::int32_t DefaultRate = 41;

// The help text, with where the decimal separator comes from on this system.
std::string UsageText();

// What --chance asks for, read and checked.
struct LuckRequest {
    std::string typedChance;
    std::optional<int> level;
    luck::LuckInputs inputs;
    std::optional<luck::Progress> progress; // set by --killed, or from --diary
    luck::DecisionInputs decisions;         // set by --price and --evening
    // With --diary, its sums: said right after the inputs line.
    std::optional<luck::DiarySums> diary;
};

// A --pool value: NAME:MOBS:COLLECTED as counts, anything else a diary's
// CSV file, its player named by its file name.
struct PoolArgument {
    std::string text;
    std::optional<luck::PoolPlayer> counts;
};

struct Options {
    std::int32_t rate = DefaultRate;
    std::optional<std::string> decimalSeparator;
    bool showHelp = false;
    std::optional<LuckRequest> luck; // set by --chance
    // --killed without --chance: only the range the chance lies in.
    std::optional<luck::Progress> ownKills;
    // --diary: the file whose sums stand for --killed and --collected, read
    // once the arguments are.
    std::optional<std::string> diaryFile;
    // --pool, each as given: a player's counts, or a diary's file read once
    // the arguments are.
    std::vector<PoolArgument> pool;
    // --pool-server: a pool kept by tallowick-pool, printed as --pool's;
    // with --send, a player's totals sent to it first under --key-file's key.
    std::optional<std::string> poolServer;
    std::optional<luck::PoolPlayer> send;
    std::optional<std::string> keyFile;
};

// A command line that cannot be obeyed; the text names the bad argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the companion's arguments (without the program name). Throws
// UsageError for an unknown option, a missing or unusable value, a rate that
// is not a whole 32-bit number, or a second rate; with --chance, also for
// a missing or doubled --materials/--level, a rate below 1, --collected
// without --killed and more collected than killed.
Options ParseArguments(std::span<const std::string_view> arguments);

// The usage error of --killed MOBS without --chance and fewer than one kill.
UsageError TooFewOwnKills(std::string_view killed);

// The usage error for a luck input that turned out unusable, naming the
// value as the user typed it.
UsageError LuckUsageError(const luck::LuckInputError& error, const LuckRequest& request);

} // namespace tallowick::cli
