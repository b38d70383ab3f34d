#include "arguments.h"

#include "report/rate.h"

#include <algorithm>

namespace tallowick::cli {
namespace {

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// Control characters are escaped so that the message stays on one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (IsControl(c)) {
            const auto byte = static_cast<unsigned char>(c);
            constexpr char Hex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Separators are single characters in practice; anything printable is let
// through, but a line break would split the report's lines.
bool IsUsableSeparator(std::string_view separator) {
    return !separator.empty() && std::none_of(separator.begin(), separator.end(), IsControl);
}

void SetSeparator(Options& options, std::string_view value) {
    if (!IsUsableSeparator(value)) {
        throw UsageError("invalid decimal separator " + Quoted(value) +
                         ": expected printable text, such as ',' or '.'");
    }
    options.decimalSeparator = std::string(value);
}

void SetRate(Options& options, std::string_view text, bool& rateSeen) {
    if (rateSeen) {
        throw UsageError("unexpected extra argument " + Quoted(text) + ": only one RATE is taken");
    }
    const std::optional<std::int32_t> rate = tallowick::ParseRate(text);
    if (!rate) {
        throw UsageError("invalid rate " + Quoted(text) +
                         ": expected a whole number from -2147483648 to 2147483647");
    }
    options.rate = *rate;
    rateSeen = true;
}

} // namespace

Options ParseArguments(std::span<const std::string_view> arguments) {
    constexpr std::string_view SeparatorOption = "--decimal-separator";
    Options options;
    bool rateSeen = false;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        const bool looksLikeOption =
            !optionsEnded && argument.size() > 1 && argument.front() == '-' && !ParseRate(argument);
        if (!looksLikeOption) {
            SetRate(options, argument, rateSeen);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == SeparatorOption) {
            if (index + 1 == arguments.size()) {
                throw UsageError("option " + Quoted(argument) + " needs a value");
            }
            SetSeparator(options, arguments[++index]);
        } else if (argument.starts_with(std::string(SeparatorOption) + "=")) {
            SetSeparator(options, argument.substr(SeparatorOption.size() + 1));
        } else {
            throw UsageError("unknown option " + Quoted(argument));
        }
    }
    return options;
}

} // namespace tallowick::cli
