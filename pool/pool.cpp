// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool.h"

#include "diary/diary_editing.h"
#include "farms/farm_list.h"
#include "farms/farm_table.h"
#include "luck/pool_numbers.h"
#include "luck_view/luck_input.h"
#include "luck_view/luck_text.h"
#include "pool/pool_text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tallowick::luck {
namespace {

// Keeps a list of players with their kills and drops, and turns such a list into table rows,
// sentences and companion lines. Changes go through RefusalOf, which answers with the reason for a
// refusal or an empty string, and the list is touched after an empty answer. Both ways of showing
// the pool hand the counts to PoolOf once and then match its results to the players by index, so
// the order of the players must stay the same throughout.
constexpr std::int64_t MostCount = std::numeric_limits<std::int64_t>::max();
// Said both for typed text that cannot be read as a count and for negative counts.
constexpr std::string_view CountsRefusal = "Убито и собрано: целые числа от 0.";

std::string InQuotes(std::string_view name) {
    return "«" + std::string(name) + "»";
}

// One entry for each player, in the same order, including those without kills: dropping one would
// shift the results that are later looked up by index.
std::vector<Progress> CountsOf(const std::vector<PoolPlayer>& players) {
    std::vector<Progress> counts;
    for (const PoolPlayer& player : players) {
        counts.push_back({player.killed, player.collected});
    }
    return counts;
}

std::string PercentTenths(int tenths, std::string_view decimalSeparator) {
    return TenthsText(static_cast<unsigned>(tenths), decimalSeparator) + "%";
}

std::string RangeCell(const std::optional<ChanceInterval>& interval,
                      std::string_view decimalSeparator) {
    if (!interval) {
        return std::string(NoFarmCell);
    }
    // The percent sign is written once, after the upper end: "0,225–0,476%".
    return ThreeDigitPercentText(interval->lower, decimalSeparator) + "–" +
           ThreeDigitPercentText(interval->upper, decimalSeparator) + "%";
}

// At the other players' chance; none without a kill of the player's or theirs.
std::string ShareCell(const std::optional<int>& tenths, std::string_view decimalSeparator) {
    // The test is for presence, so a share of 0 is shown as "0,0%" and not as the empty cell.
    return tenths ? PercentTenths(*tenths, decimalSeparator) : std::string(NoFarmCell);
}

std::string LuckWord(PlayerLuck luck) {
    switch (luck) {
    case PlayerLuck::Lower:
        return "ниже обычной";
    case PlayerLuck::Higher:
        return "выше обычной";
    case PlayerLuck::FewDrops:
        return "мало дропов, чтобы судить";
    case PlayerLuck::NoneToCompare:
        return "не с кем сравнить";
    case PlayerLuck::NoKills:
        return std::string(NoFarmCell);
    // Usual leaves the switch for the final return. With no default, a compiler that checks
    // switches over enums can point out a newly added value that has no text.
    case PlayerLuck::Usual:
        break;
    }
    return "обычная";
}

// "такой разброс бывает в 18,5% случаев", or "…реже чем в 0,1% случаев".
std::string SpreadText(const OneChance& test, std::string_view decimalSeparator) {
    if (test.belowTenthOfAPercent) {
        // The bound itself is one tenth, written through the same function so that it gets the
        // caller's separator.
        return "такой разброс бывает реже чем в " + PercentTenths(1, decimalSeparator) + " случаев";
    }
    return "такой разброс бывает в " + PercentTenths(test.pTenths, decimalSeparator) + " случаев";
}

// Players without a kill count for nothing, here too.
std::size_t PlayersWithKills(const std::vector<PoolPlayer>& players) {
    return static_cast<std::size_t>(std::count_if(
        players.begin(), players.end(), [](const PoolPlayer& player) { return player.killed > 0; }));
}

// The separator is the caller's choice, so the same counts serve the sentence (", ") and the
// companion's line (" | ").
std::string AllCounts(const PoolNumbers& pool, std::size_t players, std::string_view between) {
    return std::to_string(players) + std::string(between) + "мобов " +
           std::to_string(pool.all.killed) + std::string(between) + "собрано " +
           std::to_string(pool.all.collected);
}

} // namespace

// Checks a player against all the others, leaving out the one at `except`, which is about to be
// replaced. It also writes the checked form of the name into `player`, so callers pass a copy and
// store that copy once nothing is refused.
std::string Pool::RefusalOf(PoolPlayer& player, std::size_t except) const {
    const FarmName name = CheckName(player.name, "Имя игрока");
    if (!name.refusal.empty()) {
        return name.refusal;
    }
    player.name = name.name;
    for (std::size_t index = 0; index < players_.size(); ++index) {
        if (index != except && SameFarmName(players_[index].name, player.name)) {
            return "Игрок " + InQuotes(players_[index].name) + " уже есть.";
        }
    }
    // Must come before the sum below: the overflow test there relies on counts that are not
    // negative.
    if (player.killed < 0 || player.collected < 0) {
        return std::string(CountsRefusal);
    }
    // As this holds for each player, the drops together cannot exceed the kills together. That is
    // why summing the kills alone is enough below.
    if (player.collected > player.killed) {
        return "Собрано: не больше, чем убито мобов.";
    }
    // The sums must be counted too.
    std::int64_t killed = player.killed;
    for (std::size_t index = 0; index < players_.size(); ++index) {
        if (index != except) {
            // Compares before adding, since signed overflow is undefined. With a limit of 100, a
            // sum of 95 and a next count of 6, 95 is more than 94 and the player is refused; a
            // count of 5 would still fit.
            if (killed > MostCount - players_[index].killed) {
                return "Мобов у всех вместе больше, чем можно сосчитать.";
            }
            killed += players_[index].killed;
        }
    }
    return {};
}

std::string Pool::Add(const PoolPlayer& player) {
    if (players_.size() >= MostPoolPlayers) {
        return "Игроков уже " + std::to_string(MostPoolPlayers) + ": нового не добавить.";
    }
    PoolPlayer added = player;
    // The index one past the end matches no player, so a new player is compared with everyone.
    if (std::string refusal = RefusalOf(added, players_.size()); !refusal.empty()) {
        return refusal;
    }
    players_.push_back(std::move(added));
    return {};
}

std::string Pool::Mend(std::size_t index, const PoolPlayer& player) {
    if (index >= players_.size()) {
        return "Такого игрока нет.";
    }
    // Worked on as a copy, so a refusal leaves the stored player as it was. Passing the player's
    // own index lets them keep their name and takes their old kills out of the sum.
    PoolPlayer mended = player;
    if (std::string refusal = RefusalOf(mended, index); !refusal.empty()) {
        return refusal;
    }
    players_[index] = std::move(mended);
    return {};
}

std::string Pool::MendTyped(std::size_t index, std::string_view name, std::string_view killed,
                            std::string_view collected) {
    const std::optional<std::int64_t> killedCount =
        ReadPlayerCount(WithoutSurroundingSpaces(killed));
    const std::optional<std::int64_t> collectedCount =
        ReadPlayerCount(WithoutSurroundingSpaces(collected));
    // The counts are judged before the index and the name, so unreadable counts are what is said
    // when several things are wrong.
    if (!killedCount || !collectedCount) {
        return std::string(CountsRefusal);
    }
    return Mend(index, {std::string(name), *killedCount, *collectedCount});
}

// An index outside the list is ignored. Players after the removed one move down by one, so indices
// held elsewhere must be taken afresh.
void Pool::Remove(std::size_t index) {
    if (index < players_.size()) {
        players_.erase(players_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::string Pool::FreeName() const {
    // Takes the lowest free number, so gaps are filled: with 1 and 3 in use the answer is 2. The
    // list is finite, so the search ends. The name is not reserved until a player is added under
    // it.
    for (std::size_t number = 1;; ++number) {
        std::string name = "Игрок ";
        name += std::to_string(number);
        if (std::none_of(players_.begin(), players_.end(), [&name](const PoolPlayer& player) {
                return SameFarmName(player.name, name);
            })) {
            return name;
        }
    }
}

// The order here must match the cells that ReadOutPool puts in each row.
const std::vector<std::string>& PoolTableColumns() {
    static const std::vector<std::string> columns{
        "Игрок",
        "Убито мобов",
        "Собрано",
        "Шанс по его мобам",
        "Больше собрали бы при шансе остальных игроков",
        "Удача"};
    return columns;
}

// Adds up both counts and leaves the fraction unreduced: 3 of 1000 and 2 of 500 give "5/1500". The
// sums are not tested for overflow, so the players must already keep to the limit that RefusalOf
// enforces.
std::optional<std::string> PooledChanceFraction(const std::vector<PoolPlayer>& players) {
    std::int64_t killed = 0;
    std::int64_t collected = 0;
    for (const PoolPlayer& player : players) {
        killed += player.killed;
        collected += player.collected;
    }
    // Without a kill there is no denominator, hence no chance to give.
    if (killed <= 0) {
        return std::nullopt;
    }
    return std::to_string(collected) + "/" + std::to_string(killed);
}

std::optional<PoolPlayer> PoolPlayerOfFarm(std::string_view farmName, std::string_view killed,
                                           std::string_view collected) {
    const std::optional<Progress> counts = CountsSoFar(killed, collected);
    if (!counts) {
        return std::nullopt;
    }
    // The farm's name is passed on unchecked; Pool::Add checks it and may refuse it.
    return PoolPlayer{std::string(farmName), counts->killed, counts->collected};
}

std::string PoolNameOfDiaryFile(std::string_view fileName) {
    constexpr std::string_view Ending = ".csv";
    // Strictly longer, so a file called just ".csv" keeps its name instead of ending up with an
    // empty one.
    if (fileName.size() > Ending.size()) {
        const std::string_view ending = fileName.substr(fileName.size() - Ending.size());
        if (std::equal(ending.begin(), ending.end(), Ending.begin(), [](char typed, char wanted) {
                // Ignores the case of the ending, so "Farm.CSV" becomes "Farm". The cast is needed
                // because tolower is undefined for negative values, which bytes of Cyrillic text
                // have where char is signed.
                return std::tolower(static_cast<unsigned char>(typed)) == wanted;
            })) {
            fileName.remove_suffix(Ending.size());
        }
    }
    return std::string(fileName);
}

std::string PoolFileSaid(std::string_view fileName, std::string_view said) {
    return std::string(fileName) + ": " + std::string(said);
}

PoolReadout ReadOutPool(const std::vector<PoolPlayer>& players, std::string_view decimalSeparator) {
    const PoolNumbers pool = PoolOf(CountsOf(players));
    PoolReadout readout;
    // The number of players counts those with kills, while the rows below show everyone, so the
    // two can differ.
    readout.allSentence = "Все игроки: " + AllCounts(pool, PlayersWithKills(players), ", ");
    readout.allSentence +=
        pool.interval ? "; " + ChanceRangeText(*pool.interval, decimalSeparator) + "." : ".";
    for (std::size_t index = 0; index < players.size(); ++index) {
        const PooledPlayer& shown = pool.players[index];
        readout.rows.push_back(
            {players[index].name, std::to_string(players[index].killed),
             std::to_string(players[index].collected), RangeCell(shown.interval, decimalSeparator),
             ShareCell(shown.moreTenths, decimalSeparator), LuckWord(shown.luck)});
    }
    // Three outcomes: no test leaves both sentences empty, a test that is not valid says there are
    // too few drops, and a valid one states how usual the spread is. The warning about differing
    // chances is added when the result is below five percent.
    if (pool.oneChance) {
        if (!pool.oneChance->valid) {
            readout.oneChanceSentence = "Для проверки одного шанса мало дропов.";
        } else {
            readout.oneChanceSentence =
                "Если шанс у всех один, " + SpreadText(*pool.oneChance, decimalSeparator) + ".";
            if (pool.oneChance->belowFivePercent) {
                readout.differentSentence = "Похоже, шанс у игроков разный или в дневнике ошибка.";
            }
        }
    }
    // Drawn from the numbers already computed for the rows, so the picture and the table agree.
    readout.picture = MakePoolPicture(players, pool, decimalSeparator);
    return readout;
}

// Gives one line for each player, then the totals, then the test of one chance if there is one.
std::vector<std::string> PoolCompanionLines(const std::vector<PoolPlayer>& players,
                                            std::string_view decimalSeparator) {
    const PoolNumbers pool = PoolOf(CountsOf(players));
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < players.size(); ++index) {
        const PooledPlayer& shown = pool.players[index];
        std::string line = "игрок " + players[index].name + ": мобов " +
                           std::to_string(players[index].killed) + " | собрано " +
                           std::to_string(players[index].collected);
        // A missing interval drops its part of the line altogether, where the table shows a
        // placeholder cell.
        if (shown.interval) {
            line += " | " + ChanceRangeText(*shown.interval, decimalSeparator);
        }
        line += " | больше собрали бы " + ShareCell(shown.moreTenths, decimalSeparator) +
                " | удача " + LuckWord(shown.luck);
        lines.push_back(std::move(line));
    }
    std::string all = "все игроки: " + AllCounts(pool, PlayersWithKills(players), " | ");
    if (pool.interval) {
        all += " | " + ChanceRangeText(*pool.interval, decimalSeparator);
    }
    lines.push_back(std::move(all));
    if (pool.oneChance) {
        lines.push_back(pool.oneChance->valid
                            ? "один шанс: " + SpreadText(*pool.oneChance, decimalSeparator)
                            : "один шанс: для проверки мало дропов");
    }
    return lines;
}

} // namespace tallowick::luck
