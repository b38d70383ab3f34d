// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What a diary's lines say: its sums, the player's pace, the band of every
// player, and the companion's line.

#include "luck/diary_numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallowick::luck {

// A count of the diary's, 0 or more, as its lines and cells write it.
std::string CountText(std::int64_t count);

// "В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35."
std::string DiarySumsSentence(const DiarySums& sums);

// "Мобов в минуту по дневнику: 40,0."
std::string DiaryPaceSentence(std::int64_t paceTenths, std::string_view decimalSeparator);

// "После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80."
std::string DiaryBandSentence(const DiarySums& sums, const PlayersBand& band);

// "дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в
// минуту 40,0 | 90% игроков собрали бы от 53 до 80", each of the last two
// parts when there is one.
std::string DiaryLine(const DiarySums& sums, const std::optional<PlayersBand>& band,
                      std::string_view decimalSeparator);

} // namespace tallowick::luck
