// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// tallowick-report: the drop-chance report, or a luck table, on standard output.

#include "cli/arguments.h"
#include "cli/console.h"
#include "luck/luck_text.h"
#include "report/decimal_separator.h"
#include "report/error_text.h"
#include "report/report.h"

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
        tallowick::cli::WriteOut(std::string(line) + "\n");
    }
};

void PrintError(std::string_view message) {
    tallowick::cli::WriteError(std::string(ProgramName) + ": " + std::string(message) + "\n");
}

// Standard output went wrong somewhere: say so, once everything is written.
int WriteStatus(int status) {
    if (!tallowick::cli::FlushOut()) {
        PrintError("cannot write the report: " + tallowick::cli::OutputFailureReason());
        return ExitFailure;
    }
    return status;
}

int PrintUsageError(const UsageError& error) {
    PrintError(error.what());
    tallowick::cli::WriteError("Try '" + std::string(ProgramName) +
                               " --help' for more information.\n");
    return ExitUsage;
}

std::string DecimalSeparator(const Options& options) {
    return options.decimalSeparator.value_or(tallowick::CurrentDecimalSeparator());
}

// The luck table's lines; with progress, where the player stands and the
// table for what is left.
std::vector<std::string> LuckReport(const tallowick::cli::LuckRequest& request,
                                    const std::string& separator) {
    namespace luck = tallowick::luck;
    std::vector<std::string> lines{
        luck::LuckInputsLine(request.typedChance, request.inputs, request.level, separator)};
    std::optional<luck::LuckTable> table;
    if (request.progress) {
        const luck::Standing standing = luck::MakeStanding(request.inputs, *request.progress);
        lines.push_back(luck::StandingLine(*request.progress, standing, separator));
        table = standing.rest;
    } else {
        table = luck::MakeLuckTable(request.inputs);
    }
    if (table) {
        for (std::string& line : luck::LuckLines(*table, separator)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

int PrintLuck(const tallowick::cli::LuckRequest& request, const std::string& separator) {
    std::vector<std::string> lines;
    try {
        lines = LuckReport(request, separator);
    } catch (const tallowick::luck::LuckInputError& error) {
        return PrintUsageError(tallowick::cli::LuckUsageError(error, request));
    }
    StdoutSink sink;
    for (const std::string& line : lines) {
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
        tallowick::cli::FlushOut(); // the lines before the failure come first
        tallowick::cli::WriteError(tallowick::WithFullStop(error.what()) + "\n");
        status = ExitFailure;
    }
    return WriteStatus(status);
}

} // namespace

int main(int argc, char** argv) {
    tallowick::cli::PrepareStandardStreams();
    Options options;
    try {
        const std::vector<std::string> texts = tallowick::cli::ArgumentsInUtf8(argc, argv);
        const std::vector<std::string_view> arguments(texts.begin(), texts.end());
        options = tallowick::cli::ParseArguments(arguments);
    } catch (const UsageError& error) {
        return PrintUsageError(error);
    }
    if (options.showHelp) {
        tallowick::cli::WriteOut(tallowick::cli::UsageText());
        return WriteStatus(ExitSuccess);
    }
    if (options.luck) {
        return PrintLuck(*options.luck, DecimalSeparator(options));
    }
    return PrintReport(options);
}
