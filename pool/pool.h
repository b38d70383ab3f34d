// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A clan's pool: the players of one farm, each with the mobs they killed
// and the materials they collected, and what their counts say together.
// `Pool` is the one owner of its rules: names as farm names are (1 to 40
// characters, none alike without regard to case and surrounding spaces),
// at most MostPoolPlayers, counts within the luck fields' ranges and
// collected at most killed. A change is made whole or refused with a
// Russian message, the pool as it was.

#include "pool/pool_picture.h"
#include "pool/pool_player.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

inline constexpr std::size_t MostPoolPlayers = 50;

class Pool {
public:
    const std::vector<PoolPlayer>& Players() const { return players_; }
    std::size_t size() const { return players_.size(); }

    // The refusal, or empty when made.
    std::string Add(const PoolPlayer& player);
    std::string Mend(std::size_t index, const PoolPlayer& player);
    // The same, from a row's cells as typed: counts that are no whole
    // numbers are refused too.
    std::string MendTyped(std::size_t index, std::string_view name, std::string_view killed,
                          std::string_view collected);
    void Remove(std::size_t index);

    // "Игрок N", the smallest N no player is named.
    std::string FreeName() const;

private:
    // The refusal for `player` in place of the one at `except`, if any.
    std::string RefusalOf(PoolPlayer& player, std::size_t except) const;

    std::vector<PoolPlayer> players_;
};

// What the pool says, as the window and the page show it.
struct PoolReadout {
    // "Все игроки: 3, мобов 27000, собрано 118; шанс от 0,361% до 0,524% (95%)."
    std::string allSentence;
    // A row a player, in PoolTableColumns' order.
    std::vector<std::vector<std::string>> rows;
    // With two players or more: "Если шанс у всех один, такой разброс
    // бывает в 18,5% случаев.", or that there are too few drops to say.
    std::string oneChanceSentence;
    // Below 5 %: "Похоже, шанс у игроков разный или в дневнике ошибка."
    std::string differentSentence;
    // None while no player has a kill.
    std::optional<PoolPictureNumbers> picture;
};

// "Игрок", "Убито мобов", "Собрано", "Шанс по его мобам", "Больше собрали
// бы при шансе остальных игроков", "Удача".
const std::vector<std::string>& PoolTableColumns();

// All materials over all mobs, as the chance field takes it: "118/27000";
// none without a kill.
std::optional<std::string> PooledChanceFraction(const std::vector<PoolPlayer>& players);

// One of the player's own farms as a pool's player: its name and the luck
// fields' two counts as typed or kept; none when the mobs are empty or the
// counts cannot be read, and such a farm is not offered.
std::optional<PoolPlayer> PoolPlayerOfFarm(std::string_view farmName, std::string_view killed,
                                           std::string_view collected);

// A player from a diary's file: named by the file's name without ".csv".
std::string PoolNameOfDiaryFile(std::string_view fileName);

// What a file added to the pool says: "anna.csv: Игрок «anna» уже есть."
std::string PoolFileSaid(std::string_view fileName, std::string_view said);

// At least one player.
PoolReadout ReadOutPool(const std::vector<PoolPlayer>& players, std::string_view decimalSeparator);

// The companion's lines: a player's each, all players', and one chance's
// with two players or more.
std::vector<std::string> PoolCompanionLines(const std::vector<PoolPlayer>& players,
                                            std::string_view decimalSeparator);

} // namespace tallowick::luck
