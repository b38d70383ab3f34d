#pragma once

#include "luck/luck_input.h"
#include "luck/luck_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowick::cli {

inline constexpr std::int32_t DefaultRate = 41;

inline constexpr std::string_view Usage =
    "Usage: tallowick-report [--decimal-separator SEP] [RATE]\n"
    "       tallowick-report --chance CHANCE (--materials N | --level L)\n"
    "                        [--kk-per-minute K] [--decimal-separator SEP] [RATE]\n"
    "Print the Quenmar drop-chance report for RATE mobs killed per minute\n"
    "(a whole number, default 41; negative rates are allowed).\n"
    "With --chance, print instead how many mobs, minutes and kk it takes to\n"
    "collect the materials: on average, and with 50, 90 and 99 % luck.\n"
    "\n"
    "  --chance CHANCE          the drop chance per mob: a percent (0,46 or 0.46;\n"
    "                           above 0, at most 100) or odds such as 1/250\n"
    "  --materials N            materials to collect, 1 to 100000\n"
    "  --level L                the materials of a level of the report: 110, 200,\n"
    "                           300, 400, 500, 600, 700, 800, 900, 995 or 1000\n"
    "  --kk-per-minute K        income in kk per minute, 5 when left out\n"
    "  --decimal-separator SEP  write decimals with SEP instead of the decimal\n"
    "                           separator of the locale (LC_ALL, LC_NUMERIC, LANG)\n"
    "  --help                   show this help and exit\n"
    "\n"
    "With --chance, RATE must be at least 1.\n";

// What --chance asks for, read and checked.
struct LuckRequest {
    std::string typedChance;
    std::optional<int> level;
    luck::LuckInputs inputs;
};

struct Options {
    std::int32_t rate = DefaultRate;
    std::optional<std::string> decimalSeparator;
    bool showHelp = false;
    std::optional<LuckRequest> luck; // set by --chance
};

// A command line that cannot be obeyed; the text names the bad argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the companion's arguments (without the program name). Throws
// UsageError for an unknown option, a missing or unusable value, a rate that
// is not a whole 32-bit number, or a second rate; with --chance, also for
// a missing or doubled --materials/--level and a rate below 1.
Options ParseArguments(std::span<const std::string_view> arguments);

// The usage error for a luck input that turned out unusable, naming the
// value as the user typed it.
UsageError LuckUsageError(const luck::LuckInputError& error, const LuckRequest& request);

} // namespace tallowick::cli
