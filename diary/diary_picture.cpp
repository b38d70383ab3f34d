// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_picture.h"

#include "diary/diary_text.h"
#include "luck/luck_table.h"
#include "luck_view/luck_text.h"

#include <algorithm>

namespace tallowick::luck {
namespace {

// Enough points for a smooth band; each edge is an exact quantile.
constexpr int BandPoints = 40;

// One text for each tick, in the order of TickValues; the step is passed along with each tick to
// write it.
std::vector<std::string> TickTexts(const chart::AxisRange& range,
                                   std::string_view decimalSeparator) {
    std::vector<std::string> texts;
    for (const double tick : chart::TickValues(range)) {
        texts.push_back(chart::TickText(tick, range.step, decimalSeparator));
    }
    return texts;
}

// The layout reserves room by this text. Of equally wide texts the first wins, and an empty list
// gives an empty string.
std::string WidestOf(const std::vector<std::string>& texts, const chart::TextMeasure& measure) {
    std::string widest;
    for (const std::string& text : texts) {
        if (measure.width(text) > measure.width(widest)) {
            widest = text;
        }
    }
    return widest;
}

// Both axes must be final before this runs, since each point is scaled by the mobs axis and the
// collected axis together.
std::vector<chart::Point> InPlot(const std::vector<chart::Point>& points,
                                 const DiaryPictureNumbers& numbers, const chart::Box& plot) {
    std::vector<chart::Point> placed;
    placed.reserve(points.size());
    for (const chart::Point& point : points) {
        placed.push_back(chart::ToPlot(point, numbers.mobs, numbers.collected, plot));
    }
    return placed;
}

// Gives BandPoints + 1 points, both ends of the axis included. The chance and axis are stored with
// the edges so that a later picture can tell whether the band still fits.
DiaryBand MakeDiaryBand(const DropChance& chance, const chart::AxisRange& mobs) {
    DiaryBand band{chance, mobs, {}, {}};
    const auto end = static_cast<std::int64_t>(mobs.to);
    for (int point = 0; point <= BandPoints; ++point) {
        // The rounded-down value of end * point / BandPoints, split so that the large product is
        // never formed. For end 100 and point 3: 2 * 3 + 20 * 3 / 40 = 7; point 40 gives exactly
        // 100. An axis shorter than 40 mobs repeats some counts.
        const std::int64_t atMobs =
            end / BandPoints * point + end % BandPoints * point / BandPoints;
        const PlayersBand here = NinetyPercentBand(chance, atMobs);
        band.low.push_back({static_cast<double>(atMobs), static_cast<double>(here.low)});
        band.high.push_back({static_cast<double>(atMobs), static_cast<double>(here.high)});
    }
    return band;
}

} // namespace

std::vector<std::string> DiaryPictureTitles() {
    return {"Убито мобов", "Собрано"};
}

// Sets the mobs axis first, since the band and the mean line run along it, and the collected axis
// last, since it must hold the highest of everything drawn.
std::optional<DiaryPictureNumbers> MakeDiaryPicture(const DropChance& chance, const Diary& diary,
                                                    std::optional<DiaryBand>& band) {
    if (diary.empty()) {
        return std::nullopt;
    }
    const DiarySums sums = diary.Sums();
    DiaryPictureNumbers numbers;
    // Asks for the band at the exact total, which need not be one of the band's own points.
    numbers.textAlternative = DiaryBandSentence(sums, NinetyPercentBand(chance, sums.mobs));
    numbers.lastLabel = "собрано " + CountText(sums.collected);
    // The starting point makes the way one longer than the diary, and never empty.
    numbers.way.push_back({0, 0});
    std::int64_t mobs = 0;
    std::int64_t collected = 0;
    for (const DiaryEvening& evening : diary) {
        mobs += evening.mobs;
        collected += evening.collected;
        numbers.way.push_back({static_cast<double>(mobs), static_cast<double>(collected)});
    }
    // At least 1, so that evenings without a single mob still give an axis with some length.
    numbers.mobs = chart::RoundAxis(0, std::max<double>(1, static_cast<double>(sums.mobs)));
    // The axis is rounded, so an evening that leaves its end unchanged reuses the band and saves
    // computing the quantiles again.
    if (!band || band->chance != chance || band->mobs != numbers.mobs) {
        band = MakeDiaryBand(chance, numbers.mobs);
    }
    numbers.bandLow = band->low;
    numbers.bandHigh = band->high;
    const double p = ChanceAsDouble(chance);
    // The mean is a straight line, so its two ends are enough.
    numbers.mean = {{0, 0}, {numbers.mobs.to, numbers.mobs.to * p}};
    // The running total never falls while evenings keep their limits, so the last value is the
    // way's highest.
    double highest = std::max(static_cast<double>(collected), numbers.mobs.to * p);
    for (const chart::Point& point : numbers.bandHigh) {
        highest = std::max(highest, point.y);
    }
    numbers.collected = chart::RoundAxis(0, std::max(1.0, highest));
    return numbers;
}

std::optional<DiaryPictureNumbers> MakeDiaryPicture(const DropChance& chance, const Diary& diary) {
    std::optional<DiaryBand> band;
    return MakeDiaryPicture(chance, diary, band);
}

// The steps depend on each other: tick texts decide the plot's size, the plot places the points,
// and the last point places its label. The numbers must hold at least one point in the way, as
// those from MakeDiaryPicture do.
LaidOutDiaryPicture LayOutDiaryPicture(const DiaryPictureNumbers& numbers,
                                       const chart::Box& picture, const chart::TextMeasure& measure,
                                       std::string_view decimalSeparator) {
    const std::vector<std::string> titles = DiaryPictureTitles();
    chart::AxisLabels across{numbers.mobs, TickTexts(numbers.mobs, decimalSeparator), titles.at(0)};
    chart::AxisLabels up{numbers.collected, TickTexts(numbers.collected, decimalSeparator),
                         titles.at(1)};
    LaidOutDiaryPicture laidOut;
    laidOut.plot = chart::PlotArea(picture, measure, WidestOf(up.tickTexts, measure),
                                   WidestOf(across.tickTexts, measure));
    laidOut.bandLow = InPlot(numbers.bandLow, numbers, laidOut.plot);
    laidOut.bandHigh = InPlot(numbers.bandHigh, numbers, laidOut.plot);
    laidOut.mean = InPlot(numbers.mean, numbers, laidOut.plot);
    laidOut.way = InPlot(numbers.way, numbers, laidOut.plot);
    laidOut.lastLabel = numbers.lastLabel;
    // Compares the average room for a point with a mark's width, not the real gaps. If the radius
    // were 3, a plot 600 wide would show dots for 100 points but not for 101.
    laidOut.wayDots =
        laidOut.plot.width / static_cast<double>(laidOut.way.size()) >= 2 * chart::MarkRadius;
    const chart::Point last = laidOut.way.back();
    // One label goes in, so the front of the result is its place.
    laidOut.lastLabelPlace = chart::PlaceLabels({{last, last.y, measure.width(numbers.lastLabel)}},
                                                laidOut.plot, measure.lineHeight)
                                 .front();
    chart::AxesLayout axes = chart::LayOutAxes(across, up, picture, laidOut.plot, measure);
    laidOut.collectedTicks = std::move(axes.upAt);
    laidOut.mobsTicks = std::move(axes.acrossAt);
    laidOut.axisTexts = std::move(axes.texts);
    return laidOut;
}

} // namespace tallowick::luck
