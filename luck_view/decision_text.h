// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The decisions in words: as sentences for the luck window and the page,
// as lines for the companion.

#include "luck/decisions.h"

#include <string>
#include <string_view>

namespace tallowick::luck {

// Exactly, with the given separator and no trailing zeros: "300", "7,5".
std::string ExactDecimalText(const ExactDecimal& number, std::string_view decimalSeparator);

// "Купить 20 по 15кк: 300кк, фарм в среднем: 530кк — выгоднее купить."
std::string FarmOrBuySentence(const FarmOrBuy& weighed, std::string_view decimalSeparator);

// "Фарм выгоднее при шансе выше 0,814%.", or "Фарм не выгоднее ни при
// каком шансе."
std::string BreakEvenSentence(const FarmOrBuy& weighed, std::string_view decimalSeparator);

// "купить 20 по 15кк: 300кк | фарм в среднем: 530кк | выгоднее купить |
// фарм выгоднее при шансе выше 0,814%"
std::string FarmOrBuyLine(const FarmOrBuy& weighed, std::string_view decimalSeparator);

// "За вечер в 120 мин всё с шансом 73,9%."
std::string EveningSentence(const Evening& evening, std::string_view decimalSeparator);

// "Вечеров с удачей 50%: 1, 90%: 2, 99%: 2."
std::string EveningsSentence(const Evening& evening);

// "за вечер в 120 мин всё с шансом 73,9% | вечеров с удачей 50% 1 | 90% 2 | 99% 2"
std::string EveningLine(const Evening& evening, std::string_view decimalSeparator);

} // namespace tallowick::luck
