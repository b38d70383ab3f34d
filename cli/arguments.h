#pragma once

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
    "Print the Quenmar drop-chance report for RATE mobs killed per minute\n"
    "(a whole number, default 41; negative rates are allowed).\n"
    "\n"
    "  --decimal-separator SEP  write chances with SEP instead of the decimal\n"
    "                           separator of the locale (LC_ALL, LC_NUMERIC, LANG)\n"
    "  --help                   show this help and exit\n";

struct Options {
    std::int32_t rate = DefaultRate;
    std::optional<std::string> decimalSeparator;
    bool showHelp = false;
};

// A command line that cannot be obeyed; the text names the bad argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the companion's arguments (without the program name). Throws
// UsageError for an unknown option, a missing or unusable value, a rate that
// is not a whole 32-bit number, or a second rate.
Options ParseArguments(std::span<const std::string_view> arguments);

} // namespace tallowick::cli
