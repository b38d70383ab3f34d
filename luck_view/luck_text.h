// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/chance_interval.h"
#include "luck/luck_table.h"
#include "luck/standing.h"
#include "luck_view/luck_input.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// A whole number in plain decimal digits.
std::string WholeText(const uint128_t& number);

// Tenths as "265,1" with the given decimal separator.
std::string TenthsText(const uint128_t& tenths, std::string_view decimalSeparator);

// The chance as the user wrote it, with the given separator in a percent
// and "%" after it ("0.46" gives "0,46%"; "1/250" stays "1/250").
std::string ChanceText(std::string_view typedChance, std::string_view decimalSeparator);

// The table's rows by name: "в среднем" for the mean, then "удача 90%" and
// the others in LuckPercents' order.
std::vector<std::string> LuckRowNames();

// "<label> | мобы 10870 | время 265,1 | стоимость времени 1326кк"
std::string LuckRowLine(std::string_view label, const LuckRow& row,
                        std::string_view decimalSeparator);

// The table's four lines: the mean, then each luck in LuckPercents' order.
std::vector<std::string> LuckLines(const LuckTable& table, std::string_view decimalSeparator);

// One line restating what a table was made from.
std::string LuckInputsLine(std::string_view typedChance, const LuckInputs& inputs,
                           std::optional<int> level, std::string_view decimalSeparator);

// "больше собрали бы 96,0% игроков"
std::string AheadText(int aheadTenths, std::string_view decimalSeparator);

// "осталось 20", or "всё собрано" when nothing is left.
std::string LeftText(std::int64_t materialsLeft);

// The same as a sentence, as the luck window and the web page show it:
// "Больше собрали бы 96,0% игроков, осталось 20."
std::string StandingSentence(const Standing& standing, std::string_view decimalSeparator);

// A three-digit percentage with the given separator, trailing zeros kept
// and no exponent: "0,0457", "7,15", "32,1", "2,50"; 0 and 100 bare.
std::string ThreeDigitPercentText(const ThreeDigitPercent& percent,
                                  std::string_view decimalSeparator);

// "шанс от 0,225% до 0,476% (95%)".
std::string ChanceRangeText(const ChanceInterval& interval, std::string_view decimalSeparator);

// "по вашим мобам шанс от 0,225% до 0,476% (95%)", as the companion prints it.
std::string IntervalLine(const ChanceInterval& interval, std::string_view decimalSeparator);

// The same as a sentence, as the luck window and the web page show it:
// "По вашим мобам шанс от 0,225% до 0,476% (95%)."
std::string IntervalSentence(const ChanceInterval& interval, std::string_view decimalSeparator);

// The short Russian message for an input that cannot be used; it names the
// field by its short name and says what it takes.
std::string ProblemText(const LuckInputError& error);

// "уже убито 9000 | собрано 30 | больше собрали бы 96,0% игроков | осталось 20"
std::string StandingLine(const Progress& progress, const Standing& standing,
                         std::string_view decimalSeparator);

} // namespace tallowick::luck
