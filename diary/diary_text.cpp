// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_text.h"

#include "luck_view/luck_text.h"

namespace tallowick::luck {
namespace {

std::string Whole(std::int64_t number) {
    return WholeText(static_cast<uint128_t>(number));
}

} // namespace

std::string DiarySumsSentence(const DiarySums& sums) {
    return "В дневнике вечеров: " + Whole(sums.evenings) + ", минут: " + Whole(sums.timedMinutes) +
           ", мобов: " + Whole(sums.mobs) + ", собрано: " + Whole(sums.collected) + ".";
}

std::string DiaryPaceSentence(std::int64_t paceTenths, std::string_view decimalSeparator) {
    return "Мобов в минуту по дневнику: " +
           TenthsText(static_cast<uint128_t>(paceTenths), decimalSeparator) + ".";
}

namespace {

std::string BandText(const PlayersBand& band) {
    return "90% игроков собрали бы от " + Whole(band.low) + " до " + Whole(band.high);
}

} // namespace

std::string DiaryBandSentence(const DiarySums& sums, const PlayersBand& band) {
    return "После " + Whole(sums.mobs) + " мобов собрано " + Whole(sums.collected) + "; " +
           BandText(band) + ".";
}

std::string DiaryLine(const DiarySums& sums, const std::optional<PlayersBand>& band,
                      std::string_view decimalSeparator) {
    std::string line = "дневник: вечеров " + Whole(sums.evenings) + " | минут " +
                       Whole(sums.timedMinutes) + " | мобов " + Whole(sums.mobs) + " | собрано " +
                       Whole(sums.collected);
    if (const std::optional<std::int64_t> pace = PaceTenths(sums)) {
        line += " | мобов в минуту " + TenthsText(static_cast<uint128_t>(*pace), decimalSeparator);
    }
    if (band) {
        line += " | " + BandText(*band);
    }
    return line;
}

} // namespace tallowick::luck
