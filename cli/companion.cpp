// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "companion.h"

#include "cli/console.h"
#include "cli/diary_file.h"
#include "companion_seam.h"
#include "diary/diary_text.h"
#include "luck/chance_interval.h"
#include "luck_view/field_outlook.h"
#include "luck_view/luck_text.h"
#include "luck_view/readout_parts.h"
#include "report/decimal_separator.h"
#include "report/error_text.h"

#ifdef TALLOWICK_POOL_CLIENT
#include "cli/pool_client.h"
#endif

#include <optional>

namespace tallowick::cli {
namespace {

// Runs the companion once: the arguments become options, the options pick one kind of output, and
// the outcome becomes an exit status. Run tests the modes in a fixed order and the first that
// applies does all the printing. The printers write their lines through StdoutSink and, when they
// succeed, end in WriteStatus, which flushes standard output and can turn success into failure.
// The luck table and the plain report are reached through Computations, so a caller can replace
// them. Exceptions that no printer handles end in RunCompanionWith.
constexpr std::string_view ProgramName = "tallowick-report";

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
// Also returned for a diary file that cannot be used, and for a pool client error after the server
// was reached.
constexpr int ExitUsage = 2;
// The pool server could not be reached.
constexpr int ExitUnreachable = 3;

// AddLine has no way to report a failed write. The console code remembers the failure, and it
// surfaces only when WriteStatus calls FlushOut, so a printer must not return success without it.
class StdoutSink : public ILineSink {
public:
    void AddLine(std::string_view line) override { WriteOut(std::string(line) + "\n"); }
};

void PrintError(std::string_view message) {
    WriteError(std::string(ProgramName) + ": " + std::string(message) + "\n");
}

// Standard output went wrong somewhere: say so, once everything is written.
int WriteStatus(int status) {
    // FlushOut also returns false for a write that failed earlier, even if this flush works. The
    // failure then replaces whatever status was passed in.
    if (!FlushOut()) {
        PrintError("cannot write the report: " + OutputFailureReason());
        return ExitFailure;
    }
    return status;
}

int PrintUsageError(const UsageError& error) {
    PrintError(error.what());
    WriteError("Try '" + std::string(ProgramName) + " --help' for more information.\n");
    return ExitUsage;
}

std::string DecimalSeparator(const Options& options) {
    return options.decimalSeparator.value_or(CurrentDecimalSeparator());
}

// The luck table's lines; with progress, where the player stands and the
// table for what is left; before the table, the decisions asked for.
std::vector<std::string> LuckReport(const LuckRequest& request, const std::string& separator) {
    std::vector<std::string> lines{
        luck::LuckInputsLine(request.typedChance, request.inputs, request.level, separator)};
    if (request.diary) {
        // The band is worked out from the chance that was asked for and the diary's number of
        // kills, so the diary's own result can be compared with it.
        lines.push_back(luck::DiaryLine(
            *request.diary, luck::NinetyPercentBand(request.inputs.chance, request.diary->mobs),
            separator));
    }
    // The variable hides the namespace of the same name, but a name before "::" is looked up
    // without regard to variables, so luck::LuckLines below still resolves.
    const luck::FarmOutlook luck =
        luck::OutlookOfFields(request.inputs, request.progress, request.decisions);
    for (std::string& line : luck::CompanionResultLines(luck, request.progress, separator)) {
        lines.push_back(std::move(line));
    }
    // Without a table the report ends with the result lines above.
    if (luck.table) {
        for (std::string& line : luck::LuckLines(*luck.table, separator)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

int PrintLuck(const LuckRequest& request, const std::string& separator,
              const Computations& computations) {
    std::vector<std::string> lines;
    try {
        // All lines are computed before the first is printed, so an unusable input leaves standard
        // output empty. Other exceptions pass on to RunCompanionWith and give status 1.
        lines = computations.luck(request, separator);
    } catch (const luck::LuckInputError& error) {
        return PrintUsageError(LuckUsageError(error, request));
    }
    StdoutSink sink;
    for (const std::string& line : lines) {
        sink.AddLine(line);
    }
    return WriteStatus(ExitSuccess);
}

// Needs enough kills for an interval, because value() throws when there is none. PrintWithDiary
// checks this itself before calling.
int PrintOwnKills(const luck::Progress& progress, const std::string& separator) {
    // The arguments hold at least one kill here.
    StdoutSink().AddLine(luck::IntervalLine(luck::ChanceIntervalOf(progress).value(), separator));
    return WriteStatus(ExitSuccess);
}

// --diary: its sums stand for --killed and --collected.
int PrintWithDiary(const Options& options, const Computations& computations) {
    luck::DiarySums sums;
    try {
        sums = ReadDiaryFile(*options.diaryFile).Sums();
    } catch (const DiaryFileUnusable& error) {
        PrintError(error.what());
        return ExitUsage;
    }
    const luck::Progress progress{sums.mobs, sums.collected};
    if (options.luck) {
        // The options are const, so the diary's sums go into a copy. Progress feeds the outlook,
        // while diary only adds its line to the report.
        LuckRequest request = *options.luck;
        request.progress = progress;
        request.diary = sums;
        return PrintLuck(request, DecimalSeparator(options), computations);
    }
    // The number of kills is known only now that the file has been read, so this check cannot be
    // left to ParseArguments. With a chance given, the branch above has already returned and no
    // minimum applies here.
    if (progress.killed < luck::FewestKillsForAnInterval) {
        return PrintUsageError(TooFewOwnKills(std::to_string(progress.killed)));
    }
    // No chance was given, so there is no band to pass.
    StdoutSink().AddLine(luck::DiaryLine(sums, std::nullopt, DecimalSeparator(options)));
    return PrintOwnKills(progress, DecimalSeparator(options));
}

// --pool: its players, read and checked by the pool's rules, then its lines.
int PrintPool(const Options& options) {
    luck::Pool pool;
    for (const PoolArgument& argument : options.pool) {
        luck::PoolPlayer player;
        if (argument.counts) {
            player = *argument.counts;
        } else {
            try {
                const luck::DiarySums sums = ReadDiaryFile(argument.text).Sums();
                // The file's own name, in the UTF-8 it was given in.
                const std::size_t folder = argument.text.find_last_of("/\\");
                // With "logs/Ann.csv" the last separator is at 4, so substr(5) gives "Ann.csv".
                // Without a separator the whole text is the name.
                std::string name =
                    folder == std::string::npos ? argument.text : argument.text.substr(folder + 1);
                // "Ann.csv" becomes "Ann". The size test keeps a file called just ".csv" from
                // ending up with an empty name, and the comparison is case-sensitive, so "Ann.CSV"
                // stays whole.
                if (name.size() > 4 && name.ends_with(".csv")) {
                    name.resize(name.size() - 4);
                }
                player = {std::move(name), sums.mobs, sums.collected};
            } catch (const DiaryFileUnusable& error) {
                PrintError(error.what());
                return ExitUsage;
            }
        }
        // An empty string means the player was accepted. The first refusal ends the run before any
        // pool line is printed.
        if (const std::string refusal = pool.Add(player); !refusal.empty()) {
            return PrintUsageError(
                UsageError("invalid pool player '" + argument.text + "': " + refusal));
        }
    }
    StdoutSink sink;
    for (const std::string& line :
         luck::PoolCompanionLines(pool.Players(), DecimalSeparator(options))) {
        sink.AddLine(line);
    }
    return WriteStatus(ExitSuccess);
}

// --pool-server: the server's pool, printed as --pool prints one; with
// --send, the player's totals sent first.
int PrintServerPool(const Options& options) {
#ifdef TALLOWICK_POOL_CLIENT
    std::vector<luck::PoolPlayer> players;
    try {
        if (options.send) {
            // Dereferencing keyFile relies on it being set whenever send is. If sending throws,
            // the pool is not read.
            SendServerTotals(*options.poolServer, *options.send, *options.keyFile);
        }
        players = ReadServerPool(*options.poolServer);
    } catch (const PoolClientError& error) {
        PrintError(WithFullStop(error.what()));
        return error.Reached() ? ExitUsage : ExitUnreachable;
    }
    StdoutSink sink;
    for (const std::string& line : luck::PoolCompanionLines(players, DecimalSeparator(options))) {
        sink.AddLine(line);
    }
    return WriteStatus(ExitSuccess);
#else
    (void)options;
    return PrintUsageError(UsageError("option '--pool-server': this build has no pool client"));
#endif
}

int PrintReport(const Options& options, const Computations& computations) {
    StdoutSink sink;
    int status = ExitSuccess;
    try {
        // Lines reach the sink while the report is still being computed, so some may already be
        // written when a division by zero stops it.
        computations.report(options.rate, sink, DecimalSeparator(options));
    } catch (const DivisionByZeroError& error) {
        FlushOut(); // the lines before the failure come first
        WriteError(WithFullStop(error.what()) + "\n");
        status = ExitFailure;
    }
    return WriteStatus(status);
}

int Run(const std::vector<std::string_view>& arguments, const Computations& computations) {
    Options options;
    try {
        options = ParseArguments(arguments);
    } catch (const UsageError& error) {
        return PrintUsageError(error);
    }
    if (options.showHelp) {
        WriteOut(UsageText());
        return WriteStatus(ExitSuccess);
    }
    if (options.poolServer) {
        return PrintServerPool(options);
    }
    if (!options.pool.empty()) {
        return PrintPool(options);
    }
    // Must come before the luck test: with both options set, PrintLuck called directly would miss
    // the diary's sums.
    if (options.diaryFile) {
        return PrintWithDiary(options, computations);
    }
    if (options.luck) {
        return PrintLuck(*options.luck, DecimalSeparator(options), computations);
    }
    if (options.ownKills) {
        return PrintOwnKills(*options.ownKills, DecimalSeparator(options));
    }
    return PrintReport(options, computations);
}

} // namespace

Computations LibraryComputations() {
    // The initializers follow the member order of Computations: report first, then luck.
    return {[](std::int32_t rate, ILineSink& sink, std::string_view decimalSeparator) {
                GenerateReport(rate, sink, decimalSeparator);
            },
            LuckReport};
}

int RunCompanion(const std::vector<std::string_view>& arguments) {
    return RunCompanionWith(arguments, LibraryComputations());
}

int RunCompanionWith(const std::vector<std::string_view>& arguments,
                     const Computations& computations) {
    try {
        return Run(arguments, computations);
    } catch (const std::exception& failure) {
        // The result of the flush is ignored because the status is already a failure.
        FlushOut(); // what was written before the failure comes first
        PrintError(WithFullStop(failure.what()));
    } catch (...) {
        FlushOut();
        PrintError("unknown error.");
    }
    return ExitFailure;
}

} // namespace tallowick::cli
