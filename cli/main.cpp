// tallowick-report: the drop-chance report on standard output.

#include "cli/arguments.h"
#include "report/decimal_separator.h"
#include "report/error_text.h"
#include "report/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tallowick::cli::Options;
using tallowick::cli::UsageError;

constexpr std::string_view ProgramName = "tallowick-report";

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

class StdoutSink : public tallowick::ILineSink {
public:
    void AddLine(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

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
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        options = tallowick::cli::ParseArguments(arguments);
    } catch (const UsageError& error) {
        PrintError(error.what());
        std::fprintf(stderr, "Try '%s --help' for more information.\n", ProgramName.data());
        return ExitUsage;
    }
    if (options.showHelp) {
        std::fwrite(tallowick::cli::Usage.data(), 1, tallowick::cli::Usage.size(), stdout);
        return std::fflush(stdout) == 0 ? ExitSuccess : ExitFailure;
    }
    return PrintReport(options);
}
