// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_text.h"

#include "luck_view/luck_text.h"

namespace tallowick::luck {

// Builds the Russian sentences and the one-line summary that describe a diary's sums, pace and
// band. Whole numbers pass through CountText, so they look the same everywhere; its argument must
// not be negative, since the cast to an unsigned type would turn it into a huge number. Paces
// arrive as whole tenths, 400 being written as 40,0 with a comma as separator.
std::string CountText(std::int64_t count) {
    return WholeText(static_cast<uint128_t>(count));
}

std::string DiarySumsSentence(const DiarySums& sums) {
    return "В дневнике вечеров: " + CountText(sums.evenings) +
           ", минут: " + CountText(sums.timedMinutes) + ", мобов: " + CountText(sums.mobs) +
           ", собрано: " + CountText(sums.collected) + ".";
}

std::string DiaryPaceSentence(std::int64_t paceTenths, std::string_view decimalSeparator) {
    return "Мобов в минуту по дневнику: " +
           TenthsText(static_cast<uint128_t>(paceTenths), decimalSeparator) + ".";
}

namespace {

// Has no closing full stop, because DiaryBandSentence adds its own and DiaryLine ends without one.
std::string BandText(const PlayersBand& band) {
    return "90% игроков собрали бы от " + CountText(band.low) + " до " + CountText(band.high);
}

} // namespace

std::string DiaryBandSentence(const DiarySums& sums, const PlayersBand& band) {
    return "После " + CountText(sums.mobs) + " мобов собрано " + CountText(sums.collected) + "; " +
           BandText(band) + ".";
}

std::string DiaryLine(const DiarySums& sums, const std::optional<PlayersBand>& band,
                      std::string_view decimalSeparator) {
    std::string line = "дневник: вечеров " + CountText(sums.evenings) + " | минут " +
                       CountText(sums.timedMinutes) + " | мобов " + CountText(sums.mobs) +
                       " | собрано " + CountText(sums.collected);
    // Without a pace the part is left out, rather than shown as zero.
    if (const std::optional<std::int64_t> pace = PaceTenths(sums)) {
        line += " | мобов в минуту " + TenthsText(static_cast<uint128_t>(*pace), decimalSeparator);
    }
    if (band) {
        line += " | " + BandText(*band);
    }
    return line;
}

} // namespace tallowick::luck
