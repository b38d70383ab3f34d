// tallowick-report: the drop-chance report on standard output.

#include "report/decimal_separator.h"
#include "report/error_text.h"
#include "report/rate.h"
#include "report/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view ProgramName = "tallowick-report";
constexpr std::int32_t DefaultRate = 41;

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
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

class UsageError {
public:
    explicit UsageError(std::string message)
        : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

class StdoutSink : public tallowick::ILineSink {
public:
    void AddLine(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

// Control characters are escaped so that the message stays on one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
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
    if (separator.empty()) {
        return false;
    }
    for (const char c : separator) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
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

Options ParseArguments(int argc, char** argv) {
    constexpr std::string_view SeparatorOption = "--decimal-separator";
    Options options;
    bool rateSeen = false;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const bool looksLikeOption = !optionsEnded && argument.size() > 1 &&
                                     argument.front() == '-' && !tallowick::ParseRate(argument);
        if (!looksLikeOption) {
            SetRate(options, argument, rateSeen);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == SeparatorOption) {
            if (index + 1 == argc) {
                throw UsageError("option " + Quoted(argument) + " needs a value");
            }
            SetSeparator(options, argv[++index]);
        } else if (argument.starts_with(std::string(SeparatorOption) + "=")) {
            SetSeparator(options, argument.substr(SeparatorOption.size() + 1));
        } else {
            throw UsageError("unknown option " + Quoted(argument));
        }
    }
    return options;
}

void PrintError(std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(ProgramName.size()), ProgramName.data(),
                 static_cast<int>(message.size()), message.data());
}

int PrintReport(const Options& options) {
    StdoutSink sink;
    int status = ExitSuccess;
    try {
        const std::string separator =
            options.decimalSeparator.value_or(tallowick::CurrentDecimalSeparator());
        tallowick::GenerateReport(options.rate, sink, separator);
    } catch (const tallowick::DivisionByZeroError& error) {
        std::fflush(stdout); // the lines before the failure come first
        std::fprintf(stderr, "%s\n", tallowick::WithFullStop(error.what()).c_str());
        status = ExitFailure;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        PrintError(std::string("cannot write the report: ") + std::strerror(errno));
        return ExitFailure;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        PrintError(error.message());
        std::fprintf(stderr, "Try '%s --help' for more information.\n", ProgramName.data());
        return ExitUsage;
    }
    if (options.showHelp) {
        std::fwrite(Usage.data(), 1, Usage.size(), stdout);
        return std::fflush(stdout) == 0 ? ExitSuccess : ExitFailure;
    }
    return PrintReport(options);
}
