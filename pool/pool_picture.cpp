// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_picture.h"

#include "luck_view/luck_text.h"

#include <algorithm>
#include <cmath>

namespace tallowick::luck {
namespace {

// Turns a pool's chance intervals into a picture in two steps. MakePoolPicture gathers the
// percents, the axis range and the spoken words, with no pixels in them; LayOutPoolPicture then
// places these in a box with the caller's text measure. PoolNamesAbove and PoolPictureHeight can
// be asked beforehand to size that box. They share WidestName and RowHeight with the layout, so
// their answers agree with it as long as the width and the measure are the same. Nothing is kept
// between calls.
double PercentOf(const ThreeDigitPercent& percent) {
    return percent.digits * std::pow(10.0, percent.exponent);
}

// Divides by the kills, so it must not be asked for a player with none; MakePoolPicture skips
// players without an interval before calling it. 118 collected from 27000 mobs give about 0.437.
double OwnPercent(const PoolPlayer& player) {
    return 100.0 * static_cast<double>(player.collected) / static_cast<double>(player.killed);
}

std::string RangeWords(const ChanceInterval& interval, std::string_view decimalSeparator) {
    return "от " + ThreeDigitPercentText(interval.lower, decimalSeparator) + "% до " +
           ThreeDigitPercentText(interval.upper, decimalSeparator) + "%";
}

// A bar is half a line high; a row leaves a gap under it, and holds a
// line for the name above the bar when the names go there.
double RowHeight(double lineHeight, bool namesAbove) {
    return (namesAbove ? 2 * lineHeight : lineHeight) + chart::Gap;
}

// 0 when there are no bars, which leaves the names beside.
double WidestName(const PoolPictureNumbers& numbers, const chart::TextMeasure& measure) {
    double widest = 0;
    for (const PoolBar& bar : numbers.bars) {
        widest = std::max(widest, measure.width(bar.name));
    }
    return widest;
}

} // namespace

std::string PoolAxisTitle() {
    return "Шанс за моба, %";
}

// `numbers.players` must run parallel to `players`, since one index reads both.
std::optional<PoolPictureNumbers> MakePoolPicture(const std::vector<PoolPlayer>& players,
                                                  const PoolNumbers& numbers,
                                                  std::string_view decimalSeparator) {
    if (!numbers.interval) {
        return std::nullopt;
    }
    PoolPictureNumbers picture;
    picture.bandLow = PercentOf(numbers.interval->lower);
    picture.bandHigh = PercentOf(numbers.interval->upper);
    picture.textAlternative = "Шанс по мобам каждого игрока и общий (95%): все игроки " +
                              RangeWords(*numbers.interval, decimalSeparator);
    // Starting from the pooled band keeps it on the axis even when the bars are narrower or lie to
    // one side.
    double lowest = picture.bandLow;
    double highest = picture.bandHigh;
    for (std::size_t index = 0; index < players.size(); ++index) {
        const std::optional<ChanceInterval>& interval = numbers.players[index].interval;
        if (!interval) {
            // A skipped player gets neither a bar nor words, so an index into `bars` need not be
            // an index into `players`.
            continue;
        }
        // The ends are the same three-digit values that RangeWords writes, while the mark comes
        // from the unrounded counts.
        PoolBar bar{players[index].name, PercentOf(interval->lower), PercentOf(interval->upper),
                    OwnPercent(players[index])};
        lowest = std::min(lowest, bar.low);
        highest = std::max(highest, bar.high);
        picture.textAlternative +=
            "; " + players[index].name + " " + RangeWords(*interval, decimalSeparator);
        picture.bars.push_back(std::move(bar));
    }
    picture.textAlternative += ".";
    picture.percent = chart::RoundAxis(lowest, highest);
    return picture;
}

bool PoolNamesAbove(const PoolPictureNumbers& numbers, double width,
                    const chart::TextMeasure& measure) {
    // Exactly a third still fits beside: in a picture 300 wide, a name of 100 stays there and one
    // of 101 moves all the names above.
    return WidestName(numbers, measure) > width / 3;
}

// Must match LayOutPoolPicture's vertical steps: the title's place plus half a line comes out at
// exactly this height. Three bars at line height 16 with names beside take 80, six gaps and one
// tick length.
double PoolPictureHeight(std::size_t bars, double lineHeight, bool namesAbove) {
    // The rows, then the ticks, their texts and the title under them.
    return static_cast<double>(bars) * RowHeight(lineHeight, namesAbove) + chart::Gap +
           chart::TickLength + 2 * lineHeight + 2 * chart::Gap;
}

LaidOutPoolPicture LayOutPoolPicture(const PoolPictureNumbers& numbers, const chart::Box& picture,
                                     const chart::TextMeasure& measure,
                                     std::string_view decimalSeparator) {
    LaidOutPoolPicture laidOut;
    const double line = measure.lineHeight;
    const std::vector<double> tickValues = chart::TickValues(numbers.percent);
    std::vector<std::string> tickTexts;
    double widestTick = 0;
    for (const double value : tickValues) {
        tickTexts.push_back(chart::TickText(value, numbers.percent.step, decimalSeparator));
        widestTick = std::max(widestTick, measure.width(tickTexts.back()));
    }
    // The names take what they need beside the bars, up to a third of the
    // picture; wider, they go above them.
    laidOut.namesAbove = PoolNamesAbove(numbers, picture.width, measure);
    const double namesWidth = laidOut.namesAbove ? 0 : WidestName(numbers, measure);
    // Beside the bars, one gap goes before the names' column and one after it.
    const double left =
        laidOut.namesAbove ? picture.left + chart::Gap : picture.left + namesWidth + 2 * chart::Gap;
    // The last tick's text stands out past the plot by half its width.
    const double right = picture.right() - std::max(chart::Gap, widestTick / 2);
    const double row = RowHeight(line, laidOut.namesAbove);
    const double rowsHeight = static_cast<double>(numbers.bars.size()) * row;
    // The floor of 1 keeps the width positive when names and margins use up a very narrow picture.
    laidOut.plot = {left, picture.top, std::max(1.0, right - left), rowsHeight + chart::Gap};
    const chart::Box& plot = laidOut.plot;
    // Linear and not clamped; the range must not be empty, or this divides by zero. On an axis
    // from 0 to 0.6 with the plot at 50 and 300 wide, 0.45 lands at 275.
    const auto across = [&numbers, &plot](double percent) {
        const chart::AxisRange& range = numbers.percent;
        return plot.left + (percent - range.from) / (range.to - range.from) * plot.width;
    };
    laidOut.band = {across(numbers.bandLow), plot.top,
                    std::max(1.0, across(numbers.bandHigh) - across(numbers.bandLow)), plot.height};
    for (std::size_t index = 0; index < numbers.bars.size(); ++index) {
        const PoolBar& bar = numbers.bars[index];
        const double top = plot.top + chart::Gap + static_cast<double>(index) * row;
        // The bar in the middle of its row, or of the line under its name.
        const double middle = laidOut.namesAbove ? top + line * 1.5 : top + row / 2;
        LaidOutPoolBar shown;
        shown.name = bar.name;
        // Above, the box runs on to the picture's right edge, past the plot. Beside, all boxes
        // share one width, so right-aligned names end at the same place.
        shown.nameBox = laidOut.namesAbove
                            ? chart::Box{plot.left, top, picture.right() - plot.left, line}
                            : chart::Box{picture.left, middle - line / 2, namesWidth, line};
        // A bar too narrow to see is drawn a pixel wide.
        shown.bar = {across(bar.low), middle - line / 4,
                     std::max(1.0, across(bar.high) - across(bar.low)), line / 2};
        shown.ownAt = across(bar.own);
        laidOut.bars.push_back(std::move(shown));
    }
    const double textsAt = plot.bottom() + chart::TickLength + chart::Gap + line / 2;
    for (std::size_t index = 0; index < tickValues.size(); ++index) {
        const double x = across(tickValues[index]);
        // Ticks and their texts are added in step, so the same index finds both; the title comes
        // after them as the last text.
        laidOut.percentTicks.push_back(x);
        laidOut.axisTexts.push_back({tickTexts[index], {x, textsAt}, chart::TextAnchor::Middle});
    }
    laidOut.axisTexts.push_back({PoolAxisTitle(),
                                 {plot.left + plot.width / 2, textsAt + line + chart::Gap},
                                 chart::TextAnchor::Middle});
    return laidOut;
}

} // namespace tallowick::luck
