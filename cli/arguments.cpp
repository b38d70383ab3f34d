// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "arguments.h"

#include "luck/chance_interval.h"
#include "luck_view/luck_fields.h"
#include "pool/pool_text.h"
#include "report/rate.h"
#include "report/report.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace tallowick::cli {
namespace {

// What --pool-server reaches in this build: TLS where OpenSSL is found.
#if defined(TALLOWICK_POOL_CLIENT_TLS)
constexpr std::string_view PoolServerSchemes = "http:// and https:// addresses";
#elif defined(TALLOWICK_POOL_CLIENT)
// Each of these texts must read on after "this build reaches" in the help of --pool-server, where
// UsageText puts it.
constexpr std::string_view PoolServerSchemes = "http:// addresses only";
#else
constexpr std::string_view PoolServerSchemes = "no server: it is built without the pool client";
#endif

// The cast comes first because a plain char may be signed: the bytes of a UTF-8 letter, 0x80 and
// above, would then be negative, fall below 0x20 and be taken for control characters.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// Control characters are escaped so that the message stays on one line.
std::string Quoted(std::string_view text) {
    // Only control characters are changed, so UTF-8 text is shown as typed.
    std::string quoted = "'";
    for (const char c : text) {
        if (IsControl(c)) {
            const auto byte = static_cast<unsigned char>(c);
            constexpr char Hex[] = "0123456789abcdef";
            quoted += "\\x";
            // The high four bits pick the first digit and the low four the second: byte 0x1b gives
            // 1 and 11, written as \x1b.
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
    // The length is not limited, so a separator of several bytes, such as one UTF-8 character
    // outside ASCII, passes. An empty one is refused because 0,46 would then be printed as 046.
    return !separator.empty() && std::none_of(separator.begin(), separator.end(), IsControl);
}

// Texts of the luck options, checked once every argument has been read.
struct LuckTexts {
    // These are views into the caller's arguments, so they hold only as long as those do. An empty
    // optional means the option was not given; "--price=" gives an empty text, which still counts
    // as given and is left for the parser to judge.
    std::optional<std::string_view> chance;
    std::optional<std::string_view> materials;
    std::optional<std::string_view> level;
    std::optional<std::string_view> kkPerMinute;
    std::optional<std::string_view> killed;
    std::optional<std::string_view> collected;
    std::optional<std::string_view> price;
    std::optional<std::string_view> evening;
    std::optional<std::string_view> diary;

    // ParseArguments relies on this to refuse luck options beside a pool and to decide whether
    // there is a luck request to read. A new field has to be added here too, or its option given
    // alone would be passed over in silence.
    bool AnyGiven() const {
        return chance || materials || level || kkPerMinute || killed || collected || price ||
               evening || diary;
    }
};

// What the arguments said, before the luck options are checked together.
struct ReadArguments {
    Options options;
    LuckTexts luck;
    // Kept beside the parsed rate for three uses: to tell a typed RATE from the default, to quote
    // it in messages, and to be read again under the narrower limits of a luck request.
    std::optional<std::string_view> rateText;
};

void SetSeparator(ReadArguments& read, std::string_view value) {
    if (!IsUsableSeparator(value)) {
        throw UsageError("invalid decimal separator " + Quoted(value) +
                         ": expected printable text, such as ',' or '.'");
    }
    // Copied, since the options are returned to the caller while the views in ReadArguments are
    // only for the time of parsing.
    read.options.decimalSeparator = std::string(value);
}

// A second RATE is refused before it is parsed, so "41 abc" is reported as an extra argument and
// not as an invalid rate.
void SetRate(ReadArguments& read, std::string_view text) {
    if (read.rateText) {
        throw UsageError("unexpected extra argument " + Quoted(text) + ": only one RATE is taken");
    }
    const std::optional<std::int32_t> rate = tallowick::ParseRate(text);
    if (!rate) {
        throw UsageError("invalid rate " + Quoted(text) +
                         ": expected a whole number from -2147483648 to 2147483647");
    }
    read.options.rate = *rate;
    read.rateText = text;
}

// NAME:MOBS:COLLECTED, the name whatever comes before the last two colons;
// anything else is a file.
PoolArgument ReadPoolArgument(std::string_view value) {
    const std::size_t lastColon = value.rfind(':');
    // A colon at position 0 has nothing before it and is treated like no colon at all. Without
    // that test, lastColon - 1 would wrap round to npos, the search would start from the end again
    // and find the same colon twice.
    const std::size_t colonBefore = lastColon == std::string_view::npos || lastColon == 0
                                        ? std::string_view::npos
                                        : value.rfind(':', lastColon - 1);
    if (colonBefore != std::string_view::npos) {
        // For "a:b:9000:30" the last two colons are at 3 and 8, so the mobs are the 4 characters
        // from 4 on, "9000", the collected "30", and the name keeps its own colon: "a:b".
        const std::optional<std::int64_t> mobs =
            luck::ReadPlayerCount(value.substr(colonBefore + 1, lastColon - colonBefore - 1));
        const std::optional<std::int64_t> collected =
            luck::ReadPlayerCount(value.substr(lastColon + 1));
        // Both parts must read as counts. A path with colons in it fails here and falls through to
        // being a file.
        if (mobs && collected) {
            return {std::string(value),
                    luck::PoolPlayer{std::string(value.substr(0, colonBefore)), *mobs, *collected}};
        }
    }
    // Counts left empty mark a file. That is no error here, and whether the file exists is not
    // looked at; --send, which cannot take a file, refuses it itself.
    return {std::string(value), std::nullopt};
}

// Options that take a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    std::string_view name;
    // A plain function pointer, so that the table can be constexpr; the lambdas in it convert to
    // one only as long as they capture nothing.
    void (*set)(ReadArguments& read, std::string_view value);
};

// The luck options only store their text here, because whether a value is wanted at all depends on
// options that may come later. An option given twice keeps its last value, except --pool, which
// adds a player each time.
constexpr ValueOption ValueOptions[] = {
    {"--decimal-separator", SetSeparator},
    {"--chance", [](ReadArguments& read, std::string_view value) { read.luck.chance = value; }},
    {"--materials",
     [](ReadArguments& read, std::string_view value) { read.luck.materials = value; }},
    {"--level", [](ReadArguments& read, std::string_view value) { read.luck.level = value; }},
    {"--kk-per-minute",
     [](ReadArguments& read, std::string_view value) { read.luck.kkPerMinute = value; }},
    {"--killed", [](ReadArguments& read, std::string_view value) { read.luck.killed = value; }},
    {"--collected",
     [](ReadArguments& read, std::string_view value) { read.luck.collected = value; }},
    {"--price", [](ReadArguments& read, std::string_view value) { read.luck.price = value; }},
    {"--evening", [](ReadArguments& read, std::string_view value) { read.luck.evening = value; }},
    {"--diary", [](ReadArguments& read, std::string_view value) { read.luck.diary = value; }},
    {"--pool",
     [](ReadArguments& read, std::string_view value) {
         read.options.pool.push_back(ReadPoolArgument(value));
     }},
    {"--pool-server", [](ReadArguments& read,
                         std::string_view value) { read.options.poolServer = std::string(value); }},
    {"--send",
     [](ReadArguments& read, std::string_view value) {
         const PoolArgument send = ReadPoolArgument(value);
         if (!send.counts) {
             throw UsageError("invalid option '--send' " + Quoted(value) +
                              ": expected NAME:MOBS:COLLECTED, such as anna:9000:30");
         }
         // The counts alone are kept, and a later --send replaces an earlier one.
         read.options.send = send.counts;
     }},
    {"--key-file", [](ReadArguments& read,
                      std::string_view value) { read.options.keyFile = std::string(value); }},
};

std::string LevelList() {
    std::string list;
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        // Three levels numbered 1 to 3 would give "1, 2 or 3". The first entry is tested before
        // the last, so a table of one entry gets no " or " in front.
        list += (index == 0 ? "" : index + 1 == LevelTable.size() ? " or " : ", ");
        list += std::to_string(luck::LevelNumber(index));
    }
    return list;
}

struct LevelChoice {
    int level;
    std::int64_t materials;
};

// Returns the level together with its materials, as the request records both. Text that is not a
// number, a number too large for an int and a level that the report does not have all end in the
// same OutOfRange error.
LevelChoice ReadLevel(std::string_view text) {
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The end is compared as well because from_chars stops at the first character it cannot use:
    // "3x" would otherwise pass as level 3.
    const std::optional<std::int64_t> materials =
        error == std::errc{} && end == text.data() + text.size() ? luck::MaterialsOfLevel(level)
                                                                 : std::nullopt;
    if (!materials) {
        throw luck::LuckInputError(luck::LuckField::Level, luck::LuckProblem::OutOfRange, text);
    }
    return {level, *materials};
}

// Throws for the first rule broken and returns nothing. Once it has returned, the chance is given
// and so is exactly one of materials and level, which lets ReadLuckRequest dereference them
// without asking again.
void CheckLuckOptionsGoTogether(const LuckTexts& luck) {
    // This rule comes before the one about the chance, because ParseArguments also calls this
    // function for a diary and own kills without a chance, to get this message.
    if (luck.diary && (luck.killed || luck.collected)) {
        throw UsageError(std::string("options '--diary' and '") +
                         (luck.killed ? "--killed" : "--collected") +
                         "' cannot be used together: the diary's sums are the mobs killed and "
                         "the materials collected");
    }
    if (!luck.chance) {
        // Names the first option given in this fixed order, not in the order typed. The last
        // choice needs no test: callers come here only with some luck option given, and never with
        // a lone --diary.
        const char* given = luck.materials     ? "--materials"
                            : luck.level       ? "--level"
                            : luck.kkPerMinute ? "--kk-per-minute"
                            : luck.price       ? "--price"
                            : luck.evening     ? "--evening"
                            : luck.killed      ? "--killed"
                                               : "--collected";
        throw UsageError(std::string("option '") + given + "' needs '--chance'");
    }
    if (luck.collected && !luck.killed) {
        throw UsageError("option '--collected' needs '--killed'");
    }
    if (!luck.materials && !luck.level) {
        throw UsageError("option '--chance' needs '--materials' or '--level'");
    }
    if (luck.materials && luck.level) {
        throw UsageError("options '--materials' and '--level' cannot be used together");
    }
}

LuckRequest ReadLuckRequest(const ReadArguments& read) {
    const LuckTexts& luck = read.luck;
    CheckLuckOptionsGoTogether(luck);
    // Made before the try block so that the handler can still reach the chance as typed, which the
    // messages about a bad chance quote.
    LuckRequest request{
        std::string(*luck.chance), std::nullopt, {}, std::nullopt, {}, std::nullopt};
    try {
        // The fields are parsed in a fixed order and the first bad one ends the reading, so with a
        // bad chance and a bad price only the chance is reported.
        request.inputs.chance = luck::ParseDropChance(*luck.chance);
        if (luck.level) {
            const LevelChoice choice = ReadLevel(*luck.level);
            request.level = choice.level;
            request.inputs.materials = choice.materials;
        } else {
            request.inputs.materials = luck::ParseMaterials(*luck.materials);
        }
        // The RATE is parsed again from its text: ParseRate lets 0 and negative numbers through
        // for the plain report, while a luck request needs at least 1.
        request.inputs.killRate =
            read.rateText ? luck::ParseKillRate(*read.rateText) : std::int64_t{DefaultRate};
        request.inputs.income =
            luck.kkPerMinute ? luck::ParseIncome(*luck.kkPerMinute) : std::int64_t{KkPerMinute};
        if (luck.killed) {
            // A missing --collected is read as "0" and goes through the same parser as a typed
            // count.
            request.progress = luck::ParseProgress(*luck.killed, luck.collected.value_or("0"));
        }
        if (luck.diary) {
            // An engaged but empty progress says that the player's standing is wanted, unlike no
            // progress at all. It overwrites nothing, as --diary and --killed have been refused
            // together.
            request.progress = luck::Progress{}; // the diary's sums, once it is read
        }
        if (luck.price) {
            request.decisions.price = luck::ParsePrice(*luck.price);
        }
        if (luck.evening) {
            request.decisions.eveningMinutes = luck::ParseEveningMinutes(*luck.evening);
        }
    } catch (const luck::LuckInputError& error) {
        throw LuckUsageError(error, request);
    }
    return request;
}

// --killed and --collected alone: at least one kill, for the interval.
luck::Progress ReadOwnKills(const LuckTexts& luck) {
    try {
        const luck::Progress progress =
            luck::ParseProgress(*luck.killed, luck.collected.value_or("0"));
        // Zero kills are a valid progress beside a chance, so ParseProgress does not refuse them
        // and the stricter limit is checked here.
        if (progress.killed < luck::FewestKillsForAnInterval) {
            throw TooFewOwnKills(*luck.killed);
        }
        return progress;
    } catch (const luck::LuckInputError& error) {
        // An empty request will do, because only the messages about the chance read it and no
        // chance is parsed here.
        throw LuckUsageError(error, LuckRequest{});
    }
}

// A lone --collected does not count: it goes on to ReadLuckRequest, which answers that it needs
// '--chance'. A RATE makes no difference to the choice.
bool AsksForOwnKillsOnly(const LuckTexts& luck) {
    return !luck.chance && (luck.killed || luck.diary) && !luck.materials && !luck.level &&
           !luck.kkPerMinute && !luck.price && !luck.evening;
}

// "1 to 100000": a whole field's range, from the fields' list.
std::string FromTo(luck::LuckField field) {
    const luck::LuckFieldInfo& info = luck::InfoOf(field);
    return std::to_string(info.smallest) + " to " + std::to_string(info.largest);
}

// An option's description in the help's second column, wrapped before the
// 77th column.
std::string Described(std::string_view option, std::string_view description) {
    constexpr std::size_t DescriptionColumn = 27;
    constexpr std::size_t Width = 76;
    std::string text = "  ";
    text.append(option);
    // This pads a short option but would cut a long one. With the two blanks in front, 24
    // characters still leave a blank before the description, 25 leave none, and more would lose
    // their end.
    text.resize(DescriptionColumn, ' ');
    std::size_t lineStart = 0;
    std::size_t wordStart = 0;
    bool firstWord = true;
    while (wordStart < description.size()) {
        // After the last blank, find returns npos, and the minimum turns that into the end of the
        // description, so the last word needs no case of its own.
        const std::size_t wordEnd = std::min(description.find(' ', wordStart), description.size());
        const std::string_view word = description.substr(wordStart, wordEnd - wordStart);
        // The 1 is the blank before the word. With 70 characters on the line a word of 5 still
        // fits, as 70 + 1 + 5 is 76, and one of 6 goes to the next line. The first word is never
        // moved, which would leave the option's own line without a description.
        if (!firstWord && text.size() - lineStart + 1 + word.size() > Width) {
            text += '\n';
            lineStart = text.size();
            text.append(DescriptionColumn, ' ');
        } else if (!firstWord) {
            text += ' ';
        }
        text += word;
        firstWord = false;
        // Steps over the blank; after the last word this is one past the description's size, which
        // ends the loop.
        wordStart = wordEnd + 1;
    }
    return text + "\n";
}

} // namespace

// Ranges come from the same field list that LuckUsageError reads, so the help and the error
// messages agree when a limit changes. The paragraphs and the hand-wrapped options have to be kept
// within the width by hand; only Described wraps.
std::string UsageText() {
#if defined(_WIN32)
    constexpr std::string_view SeparatorSource = "of your regional settings in Windows";
#else
    constexpr std::string_view SeparatorSource = "of the locale (LC_ALL, LC_NUMERIC, LANG)";
#endif
    // The default rate in this text is written out and does not follow DefaultRate, so the two
    // have to be changed together.
    std::string text =
        "Usage: tallowick-report [--decimal-separator SEP] [RATE]\n"
        "       tallowick-report --chance CHANCE (--materials N | --level L)\n"
        "                        [--kk-per-minute K]\n"
        "                        [--killed MOBS [--collected M] | --diary FILE]\n"
        "                        [--price KK] [--evening MINUTES]\n"
        "                        [--decimal-separator SEP] [RATE]\n"
        "       tallowick-report (--killed MOBS [--collected M] | --diary FILE)\n"
        "                        [--decimal-separator SEP]\n"
        "       tallowick-report --pool FILE_OR_COUNTS [--pool ...]\n"
        "                        [--decimal-separator SEP]\n"
        "       tallowick-report --pool-server URL\n"
        "                        [--send NAME:MOBS:COLLECTED --key-file FILE]\n"
        "                        [--decimal-separator SEP]\n"
        "Print the Quenmar drop-chance report for RATE mobs killed per minute\n"
        "(a whole number, default 41; negative rates are allowed).\n"
        "With --chance, print instead how many mobs, minutes and kk it takes to\n"
        "collect the materials: on average, and with 50, 90 and 99 % luck.\n"
        "With --killed as well, print where a player stands who has killed MOBS\n"
        "mobs and collected M materials: the share of players who would have\n"
        "collected more by now, the exact central 95 % interval of the chance per\n"
        "mob by those kills and drops (Clopper-Pearson), and the same table for the\n"
        "materials still missing. With --killed alone, print only the interval.\n"
        "With --price, weigh buying the materials left at KK each against farming\n"
        "them, and say above which chance farming is cheaper; with --evening, say\n"
        "how likely one evening of MINUTES collects them all, and how many evenings\n"
        "each luck takes.\n"
        "With --diary, the sums of a farm diary saved as CSV (by the luck window, the\n"
        "web page or a spreadsheet) stand for --killed and --collected, and a line\n"
        "says them, the pace and where 90 % of players would be, first.\n"
        "With --pool, pool several players' kills of one material at one mob: each\n"
        "player's interval, the share who would have collected more at the pooled\n"
        "chance and whether their luck is usual; all players' sums and interval;\n"
        "and how often one chance for all gives such a spread (Pearson's chi-square).\n"
        "With --pool-server, the same lines for a pool kept by a tallowick-pool\n"
        "server; with --send, a player's totals are sent to it first.\n"
        "\n"
        "  --chance CHANCE          the drop chance per mob: a percent (0,46 or 0.46;\n"
        "                           above 0, at most 100) or odds such as 1/250\n";
    text +=
        Described("--materials N", "materials to collect, " + FromTo(luck::LuckField::Materials));
    text += Described("--level L", "the materials of a level of the report: " + LevelList());
    text += "  --kk-per-minute K        income in kk per minute, " +
            luck::InfoOf(luck::LuckField::Income).startingText +
            " when left out\n"
            "  --killed MOBS            mobs killed so far, 0 or more (1 or more alone)\n"
            "  --collected M            materials collected so far, 0 when left out;\n"
            "                           at most MOBS, as a mob drops at most one\n"
            "  --price KK               the market's price of one material in kk (15,\n"
            "                           0,5 or 0.5; above 0, at most " +
            std::to_string(luck::InfoOf(luck::LuckField::Price).largest) + ")\n";
    text += "  --diary FILE             a farm diary's CSV file: dates, minutes, mobs and\n"
            "                           materials of each evening\n";
    text += "  --pool FILE_OR_COUNTS    a player of the pool, up to " +
            std::to_string(luck::MostPoolPlayers) +
            ": NAME:MOBS:COLLECTED, or a diary's\n"
            "                           CSV file, named by its file name; repeated\n";
    text += "  --pool-server URL        a pool on a tallowick-pool server,\n"
            "                           HOST/api/pools/ID; this build reaches " +
            std::string(PoolServerSchemes) +
            "\n"
            "  --send NAME:MOBS:COLLECTED  a player's totals (not increments), sent\n"
            "                           to the pool before it is printed\n"
            "  --key-file FILE          the key the player's name is kept under; made,\n"
            "                           readable by its owner alone, when missing\n";
    text += Described("--evening MINUTES",
                      "minutes of farming in one evening, " + FromTo(luck::LuckField::Evening));
    text += "  --decimal-separator SEP  write decimals with SEP instead of the decimal\n"
            "                           separator ";
    text += SeparatorSource;
    text += "\n"
            "  --help                   show this help and exit\n"
            "\n"
            "With --chance, RATE must be at least 1.\n";
    return text;
}

// Works in three steps: the loop sorts the arguments into options and raw texts, the checks after
// it refuse combinations, and only then are the luck texts parsed. An unknown option is therefore
// reported before a bad luck value, wherever the two stand.
Options ParseArguments(std::span<const std::string_view> arguments) {
    ReadArguments read;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // "-5" reads as a rate and so is not taken for an option, while "-" alone and an empty
        // argument are too short to be one. The size is tested first, so front() is not called on
        // empty text.
        const bool looksLikeOption =
            !optionsEnded && argument.size() > 1 && argument.front() == '-' && !ParseRate(argument);
        if (!looksLikeOption) {
            SetRate(read, argument);
            continue;
        }
        if (argument == "--") {
            // From here on every argument goes to SetRate, even one that starts with a dash, and
            // so does a second "--".
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            // Reading goes on after --help, so a mistake elsewhere in the arguments is still
            // thrown.
            read.options.showHelp = true;
            continue;
        }
        const auto option = std::find_if(
            std::begin(ValueOptions), std::end(ValueOptions), [argument](const ValueOption& known) {
                // The '=' right after the name keeps apart options of which one begins the other:
                // "--pool-server=URL" starts with "--pool", but a '-' follows there. The exact
                // match is tried first, so the index in the second test stays inside the argument.
                return argument == known.name ||
                       (argument.starts_with(known.name) && argument[known.name.size()] == '=');
            });
        if (option == std::end(ValueOptions)) {
            throw UsageError("unknown option " + Quoted(argument));
        }
        // A match longer than the name can only be the form with '='. In "--price=15" the name
        // takes 7 characters, so the value starts at 8; "--price=" yields an empty value.
        if (argument.size() > option->name.size()) {
            option->set(read, argument.substr(option->name.size() + 1));
        } else if (index + 1 == arguments.size()) {
            throw UsageError("option " + Quoted(argument) + " needs a value");
        } else {
            // Moves past the value so that the loop does not read it again. It is taken as it
            // stands, even with a dash in front: "--price --help" makes "--help" the price.
            option->set(read, arguments[++index]);
        }
    }
    if (read.options.poolServer) {
        if (!read.options.pool.empty() || read.luck.AnyGiven() || read.rateText) {
            throw UsageError(
                "option '--pool-server' prints the server's pool alone: it cannot be used with " +
                (read.rateText               ? "a RATE (" + Quoted(*read.rateText) + ")"
                 : read.options.pool.empty() ? std::string("the luck options")
                                             : std::string("'--pool'")));
        }
    } else if (read.options.send || read.options.keyFile) {
        throw UsageError(std::string("option '") + (read.options.send ? "--send" : "--key-file") +
                         "' needs '--pool-server'");
    }
    // Past the check above, both are absent unless a server is given, so this asks only whether
    // one of the pair came without the other.
    if (read.options.send.has_value() != read.options.keyFile.has_value()) {
        throw UsageError(read.options.send ? "option '--send' needs '--key-file'"
                                           : "option '--key-file' needs '--send'");
    }
    if (!read.options.pool.empty() && (read.luck.AnyGiven() || read.rateText)) {
        throw UsageError("option '--pool' prints the pool alone: it cannot be used with " +
                         (read.rateText ? "a RATE (" + Quoted(*read.rateText) + ")"
                                        : std::string("the luck options")));
    }
    // Only the name is passed on, for both uses of a diary, with a chance and without; the file is
    // not opened here.
    if (read.luck.diary) {
        read.options.diaryFile = std::string(*read.luck.diary);
    }
    if (AsksForOwnKillsOnly(read.luck)) {
        if (read.luck.diary && (read.luck.killed || read.luck.collected)) {
            // Under this condition the first rule of the check always throws, so a diary typed
            // beside own kills does not silently win over them.
            CheckLuckOptionsGoTogether(read.luck);
        }
        // With a diary, ownKills stays empty, as its sums are not known until the file is read.
        if (!read.luck.diary) {
            read.options.ownKills = ReadOwnKills(read.luck);
        }
    } else if (read.luck.AnyGiven()) {
        read.options.luck = ReadLuckRequest(read);
    }
    return read.options;
}

// States its own range because the lower limit is the interval's, not that of the Killed field,
// which takes 0 beside a chance.
UsageError TooFewOwnKills(std::string_view killed) {
    return UsageError("invalid mobs killed " + Quoted(killed) +
                      " without '--chance': expected a whole number from " +
                      std::to_string(luck::FewestKillsForAnInterval) + " to " +
                      std::to_string(std::numeric_limits<std::int64_t>::max()));
}

// Returns the exception for the caller to throw. The request serves only the chance's messages,
// which quote the text as typed; the other fields quote the text that the error carries.
UsageError LuckUsageError(const luck::LuckInputError& error, const LuckRequest& request) {
    const luck::LuckFieldInfo& field = luck::InfoOf(error.field());
    const std::string wholeRange = "a whole number from " + std::to_string(field.smallest) +
                                   " to " + std::to_string(field.largest);
    switch (error.field()) {
    case luck::LuckField::Chance:
        // A chance can be well formed and above 0 and still be refused, when the number of mobs it
        // calls for goes past 64 bits; it gets its own message because the usual one would
        // describe a range the chance is in.
        if (error.problem() == luck::LuckProblem::TooSmall) {
            return UsageError("chance " + Quoted(request.typedChance) +
                              " is too small: the mobs would not fit in a 64-bit number");
        }
        return UsageError("invalid chance " + Quoted(request.typedChance) +
                          ": expected a percent above 0 and at most 100, such as 0,46, or odds "
                          "such as 1/250");
    case luck::LuckField::Materials:
        return UsageError("invalid materials " + Quoted(error.text()) + ": expected " + wholeRange);
    case luck::LuckField::Level:
        return UsageError("invalid level " + Quoted(error.text()) + ": expected " + LevelList());
    case luck::LuckField::Rate:
        return UsageError("invalid rate " + Quoted(error.text()) + " for '--chance': expected " +
                          wholeRange);
    case luck::LuckField::Income:
        return UsageError("invalid kk per minute " + Quoted(error.text()) + ": expected " +
                          wholeRange);
    case luck::LuckField::Killed:
        return UsageError("invalid mobs killed " + Quoted(error.text()) + ": expected " +
                          wholeRange);
    case luck::LuckField::Collected:
        if (error.problem() == luck::LuckProblem::MoreThanKilled) {
            return UsageError("materials collected " + Quoted(error.text()) +
                              " exceed the mobs killed: a mob drops at most one");
        }
        return UsageError("invalid materials collected " + Quoted(error.text()) + ": expected " +
                          wholeRange);
    // Says "above 0" in place of the whole-number range, because a price may have decimals, such
    // as 0,5.
    case luck::LuckField::Price:
        return UsageError("invalid price " + Quoted(error.text()) +
                          ": expected kk above 0 and at most " + std::to_string(field.largest) +
                          ", such as 15 or 0,5");
    case luck::LuckField::Evening:
        return UsageError("invalid evening " + Quoted(error.text()) + ": expected minutes, " +
                          wholeRange);
    }
    // Every field listed above returns, so this is for a value outside them. With no default
    // label, compilers that check switches over enums can point out a new field that has no case.
    return UsageError("invalid luck input");
}

} // namespace tallowick::cli
