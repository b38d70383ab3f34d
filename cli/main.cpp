// tallowick-report: the drop-chance report on standard output.

#include "cli/arguments.h"
#include "luck/luck_text.h"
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

// Standard output went wrong somewhere: say so, once everything is written.
int WriteStatus(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        PrintError(std::string("cannot write the report: ") + std::strerror(errno));
        return ExitFailure;
    }
    return status;
}

int PrintUsageError(const UsageError& error) {
    PrintError(error.what());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", ProgramName.data());
    return ExitUsage;
}

std::string DecimalSeparator(const Options& options) {
    return options.decimalSeparator.value_or(tallowick::CurrentDecimalSeparator());
}

int PrintLuck(const tallowick::cli::LuckRequest& request, const std::string& separator) {
    namespace luck = tallowick::luck;
    luck::LuckTable table;
    try {
        table = luck::MakeLuckTable(request.inputs);
    } catch (const luck::LuckInputError& error) {
        return PrintUsageError(tallowick::cli::LuckUsageError(error, request));
    }
    StdoutSink sink;
    sink.AddLine(
        luck::LuckInputsLine(request.typedChance, request.inputs, request.level, separator));
    for (const std::string& line : luck::LuckLines(table, separator)) {
        sink.AddLine(line);
    }
    return WriteStatus(ExitSuccess);
}

int PrintReport(const Options& options) {
    StdoutSink sink;
    int status = ExitSuccess;
    try {
        tallowick::GenerateReport(options.rate, sink, DecimalSeparator(options));
    } catch (const tallowick::DivisionByZeroError& error) {
        std::fflush(stdout); // the lines before the failure come first
        std::fprintf(stderr, "%s\n", tallowick::WithFullStop(error.what()).c_str());
        status = ExitFailure;
    }
    return WriteStatus(status);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        options = tallowick::cli::ParseArguments(arguments);
    } catch (const UsageError& error) {
        return PrintUsageError(error);
    }
    if (options.showHelp) {
        std::fwrite(tallowick::cli::Usage.data(), 1, tallowick::cli::Usage.size(), stdout);
        return std::fflush(stdout) == 0 ? ExitSuccess : ExitFailure;
    }
    if (options.luck) {
        return PrintLuck(*options.luck, DecimalSeparator(options));
    }
    return PrintReport(options);
}
