// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "picture.h"

#include "luck_view/luck_text.h"

#include <algorithm>
#include <cstdint>

namespace tallowick::luck {
namespace {

// The plot leaves room for half of a five-digit tick text at its right.
constexpr std::string_view WidestTickHalf = "00000";

// Enough points for a smooth curve; each costs one incomplete beta.
constexpr int CurvePoints = 120;

// The picture spans the minutes where the curve rises: before this share
// it is a flat line at 0, after 1 minus it one at 100 %.
constexpr double FlatShare = 0.001;

// Both counts become doubles before dividing, so part minutes survive: 10870 mobs at 41 a minute
// is about 265.12, not 265. The rate must not be zero, or the result is no usable place on the
// axis.
double MinutesOf(std::int64_t mobs, const LuckInputs& inputs) {
    return static_cast<double>(mobs) / static_cast<double>(inputs.killRate);
}

// The fewest mobs after which all the materials have dropped with at least
// the given probability, found by halving; `known` is a count that reaches it.
std::int64_t MobsReaching(double probability, double chance, std::int64_t materials,
                          std::int64_t known) {
    // `known` is only a starting guess: when it falls short of the probability, the loop below
    // doubles it until it reaches. Starting from at least 1 matters, since doubling 0 would never
    // move.
    std::int64_t high = std::max<std::int64_t>(known, 1);
    // Stopping at half of INT64_MAX keeps the doubling from overflowing; in that extreme case the
    // count returned may still fall short.
    while (ProbabilityOfAllMaterials(chance, materials, high) < probability &&
           high <= INT64_MAX / 2) {
        high *= 2;
    }
    std::int64_t low = 0;
    // The halving relies on the probability never dropping as mobs grow. The answer stays between
    // low and high: from 0 and 8 with an answer of 5, the middles are 4 (short, low becomes 5), 6
    // (high becomes 6) and 5 (high becomes 5), and the two meet.
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (ProbabilityOfAllMaterials(chance, materials, middle) >= probability) {
            // The middle may itself be the fewest, so it stays in the range; a middle that falls
            // short is left out, which also guarantees that the range shrinks.
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high;
}

std::vector<chart::Point> Curve(const LuckInputs& inputs, const chart::AxisRange& axis,
                                double chance) {
    const double rate = static_cast<double>(inputs.killRate);
    std::vector<chart::Point> curve;
    curve.reserve(CurvePoints + 1);
    // Both ends are included, hence one point more than CurvePoints steps.
    for (int point = 0; point <= CurvePoints; ++point) {
        const double minutes = axis.from + (axis.to - axis.from) * point / CurvePoints;
        // Far beyond what any table reaches, and still a 64-bit count.
        constexpr double Farthest = 0x1p62;
        // The cap comes before the cast because converting a double beyond the 64-bit range is
        // undefined.
        const auto mobs = static_cast<std::int64_t>(std::min(minutes * rate, Farthest));
        // Minutes are worked out again from the whole mobs, so that x and y describe the same
        // count. At 41 mobs a minute, 2.5 minutes is 102.5 mobs, cut to 102 and drawn at about
        // 2.49.
        curve.push_back({MinutesOf(mobs, inputs),
                         100 * ProbabilityOfAllMaterials(chance, inputs.materials, mobs)});
    }
    return curve;
}

} // namespace

// The inputs must be those the table was made from, with the materials still to collect, or the
// dots would show other probabilities than their rows. The table needs at least one luck, since
// its last one starts both searches.
LuckPictureNumbers MakeLuckPicture(const LuckInputs& inputs, const LuckTable& table) {
    const double chance = ChanceAsDouble(inputs.chance);
    const std::int64_t last = table.lucky.back().mobs;
    const std::int64_t rises = MobsReaching(FlatShare, chance, inputs.materials, last);
    const std::int64_t flattens = MobsReaching(1 - FlatShare, chance, inputs.materials, last);

    LuckPictureNumbers numbers;
    // The axis has to be set before the curve, which is sampled across its rounded ends rather
    // than between the two exact counts.
    numbers.minutes = chart::RoundAxis(MinutesOf(rises, inputs), MinutesOf(flattens, inputs));
    numbers.curve = Curve(inputs, numbers.minutes, chance);
    const std::vector<std::string> names = LuckRowNames();
    // The 100 here is the top of the plot, where the mean's upright line ends, not the probability
    // at the mean.
    numbers.marks.push_back(
        {names.front(), {MinutesOf(table.mean.mobs, inputs), 100}, MarkKind::MeanLine});
    // Names run one ahead of the lucks because the first belongs to the mean. The kind is left
    // out, so each mark takes the default, LuckDot.
    for (std::size_t index = 0; index < table.lucky.size(); ++index) {
        const std::int64_t mobs = table.lucky[index].mobs;
        numbers.marks.push_back(
            {names[index + 1],
             {MinutesOf(mobs, inputs),
              100 * ProbabilityOfAllMaterials(chance, inputs.materials, mobs)}});
    }
    return numbers;
}

std::string PercentTickText(int percent) {
    return std::to_string(percent);
}

std::string MinutesTitle() {
    return "Минуты фарма";
}

std::string PercentTitle() {
    return "Собрано всё, %";
}

// These have to keep up with what the layout measures: the mark labels in LuckLabelAreas and the
// two sample texts in LuckPlotArea.
std::vector<std::string> MeasuredTexts() {
    std::vector<std::string> texts = LuckRowNames();
    texts.push_back(PercentTickText(100));
    texts.emplace_back(WidestTickHalf);
    return texts;
}

chart::Box LuckPlotArea(const chart::Box& picture, const chart::TextMeasure& measure) {
    return chart::PlotArea(picture, measure, PercentTickText(100), WidestTickHalf);
}

// The curve and the marks both pass through here, so they share one scale and the dots line up
// with the curve.
chart::Point ToLuckPlot(const chart::Point& minutesAndPercent, const chart::AxisRange& minutes,
                        const chart::Box& plot) {
    return chart::ToPlot(minutesAndPercent, minutes, PercentAxis, plot);
}

std::vector<chart::PlacedLabel> LuckLabelAreas(const LuckPictureNumbers& numbers,
                                               const chart::Box& plot,
                                               const chart::TextMeasure& measure) {
    std::vector<chart::LabelToPlace> labels;
    // Labels are queued in the marks' order, because LayOutLuckPicture pairs each placed label
    // with its mark by index.
    for (std::size_t index = 0; index < numbers.marks.size(); ++index) {
        const PictureMark& mark = numbers.marks[index];
        const chart::Point at = ToLuckPlot(mark.at, numbers.minutes, plot);
        // The mean's label hangs from the top of its line; the others sit
        // level with their marks.
        const double level =
            mark.kind == MarkKind::MeanLine ? plot.top + measure.lineHeight / 2 : at.y;
        labels.push_back({at, level, measure.width(mark.label)});
    }
    // Four marks: every one of their 24 orders is tried (chart::MostOrdersTried).
    return chart::PlaceLabels(labels, plot, measure.lineHeight);
}

chart::AxesLayout LayOutLuckAxes(const chart::AxisRange& minutes, const chart::Box& picture,
                                 const chart::Box& plot, const chart::TextMeasure& measure,
                                 std::string_view decimalSeparator) {
    chart::AxisLabels across{minutes, {}, MinutesTitle()};
    for (const double tick : chart::TickValues(minutes)) {
        across.tickTexts.push_back(chart::TickText(tick, minutes.step, decimalSeparator));
    }
    chart::AxisLabels up{PercentAxis, {}, PercentTitle()};
    for (const double tick : chart::TickValues(PercentAxis)) {
        // The percent axis steps by 20 from 0, so its ticks are whole numbers and need no decimal
        // separator.
        up.tickTexts.push_back(PercentTickText(static_cast<int>(tick)));
    }
    return chart::LayOutAxes(across, up, picture, plot, measure);
}

LaidOutLuckPicture LayOutLuckPicture(const LuckPictureNumbers& numbers, const chart::Box& picture,
                                     const chart::TextMeasure& measure,
                                     std::string_view decimalSeparator) {
    LaidOutLuckPicture laidOut;
    // The plot comes first: curve, labels and axes are all placed inside it.
    laidOut.plot = LuckPlotArea(picture, measure);
    for (const chart::Point& point : numbers.curve) {
        laidOut.curve.push_back(ToLuckPlot(point, numbers.minutes, laidOut.plot));
    }
    const std::vector<chart::PlacedLabel> labels = LuckLabelAreas(numbers, laidOut.plot, measure);
    for (std::size_t index = 0; index < numbers.marks.size(); ++index) {
        const chart::PlacedLabel& label = labels.at(index);
        // A label that needs no leader gets an empty leaderTo, so its end point is not passed on
        // to the drawer.
        laidOut.marks.push_back(
            {numbers.marks[index].kind, numbers.marks[index].label, label.from, label.box,
             label.leader ? std::optional<chart::Point>(label.to) : std::nullopt});
    }
    chart::AxesLayout axes =
        LayOutLuckAxes(numbers.minutes, picture, laidOut.plot, measure, decimalSeparator);
    laidOut.percentTicks = std::move(axes.upAt);
    laidOut.minuteTicks = std::move(axes.acrossAt);
    laidOut.axisTexts = std::move(axes.texts);
    return laidOut;
}

} // namespace tallowick::luck
