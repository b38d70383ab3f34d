// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "picture.h"

#include "luck/luck_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>

namespace tallowick::luck {
namespace {

// The plot leaves room for half of a five-digit tick text at its right.
constexpr std::string_view WidestTickHalf = "00000";

// Enough points for a smooth curve; each costs one incomplete beta.
constexpr int CurvePoints = 120;

// The picture spans the minutes where the curve rises: before this share
// it is a flat line at 0, after 1 minus it one at 100 %.
constexpr double FlatShare = 0.001;

double MinutesOf(std::int64_t mobs, const LuckInputs& inputs) {
    return static_cast<double>(mobs) / static_cast<double>(inputs.killRate);
}

// Round ends around `first` and `last`, and a step that divides the span
// into at most six parts.
MinutesAxis RoundAxis(double first, double last) {
    constexpr int MostSteps = 6;
    for (double power = std::pow(10.0, std::floor(std::log10(std::max(last - first, 1e-9) / 10)));;
         power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = power * factor;
            const double from = std::floor(first / step) * step;
            const double to = std::max(std::ceil(last / step), std::floor(first / step) + 1) * step;
            if ((to - from) / step <= MostSteps + 1e-9) {
                return {from, to, step};
            }
        }
    }
}

// The fewest mobs after which all the materials have dropped with at least
// the given probability, found by halving; `known` is a count that reaches it.
std::int64_t MobsReaching(double probability, double chance, std::int64_t materials,
                          std::int64_t known) {
    std::int64_t high = std::max<std::int64_t>(known, 1);
    while (ProbabilityOfAllMaterials(chance, materials, high) < probability &&
           high <= INT64_MAX / 2) {
        high *= 2;
    }
    std::int64_t low = 0;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (ProbabilityOfAllMaterials(chance, materials, middle) >= probability) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high;
}

std::vector<PicturePoint> Curve(const LuckInputs& inputs, const MinutesAxis& axis, double chance) {
    const double rate = static_cast<double>(inputs.killRate);
    std::vector<PicturePoint> curve;
    curve.reserve(CurvePoints + 1);
    for (int point = 0; point <= CurvePoints; ++point) {
        const double minutes = axis.from + (axis.to - axis.from) * point / CurvePoints;
        // Far beyond what any table reaches, and still a 64-bit count.
        constexpr double Farthest = 0x1p62;
        const auto mobs = static_cast<std::int64_t>(std::min(minutes * rate, Farthest));
        curve.push_back({MinutesOf(mobs, inputs),
                         100 * ProbabilityOfAllMaterials(chance, inputs.materials, mobs)});
    }
    return curve;
}

} // namespace

LuckPictureNumbers MakeLuckPicture(const LuckInputs& inputs, const LuckTable& table) {
    const double chance = ChanceAsDouble(inputs.chance);
    const std::int64_t last = table.lucky.back().mobs;
    const std::int64_t rises = MobsReaching(FlatShare, chance, inputs.materials, last);
    const std::int64_t flattens = MobsReaching(1 - FlatShare, chance, inputs.materials, last);

    LuckPictureNumbers numbers;
    numbers.minutes = RoundAxis(MinutesOf(rises, inputs), MinutesOf(flattens, inputs));
    numbers.curve = Curve(inputs, numbers.minutes, chance);
    numbers.marks.push_back({MeanLabel(), {MinutesOf(table.mean.mobs, inputs), 100}});
    for (std::size_t index = 0; index < table.lucky.size(); ++index) {
        const std::int64_t mobs = table.lucky[index].mobs;
        numbers.marks.push_back(
            {LuckLabel(LuckPercents[index]),
             {MinutesOf(mobs, inputs),
              100 * ProbabilityOfAllMaterials(chance, inputs.materials, mobs)}});
    }
    return numbers;
}

std::vector<double> MinuteTicks(const MinutesAxis& axis) {
    std::vector<double> ticks;
    if (axis.step <= 0) {
        return ticks;
    }
    const auto steps = std::lround((axis.to - axis.from) / axis.step);
    for (long step = 0; step <= steps; ++step) {
        ticks.push_back(axis.from + static_cast<double>(step) * axis.step);
    }
    return ticks;
}

std::string TickText(double minutes, double step, std::string_view decimalSeparator) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    // The classic locale, whatever the program's: the separator is ours to put in.
    std::ostringstream fixed;
    fixed.imbue(std::locale::classic());
    fixed << std::fixed << std::setprecision(decimals) << minutes;
    std::string text;
    for (const char c : fixed.str()) {
        if (c == '.') {
            text += decimalSeparator;
        } else {
            text += c;
        }
    }
    return text;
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

bool PictureBox::contains(const PictureBox& other) const {
    return other.left >= left && other.right() <= right() && other.top >= top &&
           other.bottom() <= bottom();
}

bool PictureBox::intersects(const PictureBox& other) const {
    return left < other.right() && other.left < right() && top < other.bottom() &&
           other.top < bottom();
}

std::vector<std::string> MeasuredTexts() {
    std::vector<std::string> texts{MeanLabel()};
    for (const int percent : LuckPercents) {
        texts.push_back(LuckLabel(percent));
    }
    texts.push_back(PercentTickText(100));
    texts.emplace_back(WidestTickHalf);
    return texts;
}

PictureBox PlotArea(const PictureBox& picture, const TextMeasure& measure) {
    const double line = measure.lineHeight;
    const double left =
        PictureGap + line + PictureGap + measure.width(PercentTickText(100)) + TickLength;
    const double bottom = TickLength + line + PictureGap + line + PictureGap;
    const double top = PictureGap + line / 2;
    const double right = PictureGap + measure.width(WidestTickHalf) / 2;
    return {picture.left + left, picture.top + top, picture.width - left - right,
            picture.height - top - bottom};
}

DrawnPoint ToPlot(const PicturePoint& point, const MinutesAxis& axis, const PictureBox& plot) {
    const double span = axis.to - axis.from;
    const double across = span > 0 ? (point.minutes - axis.from) / span : 0;
    return {plot.left + across * plot.width, plot.bottom() - point.percent / 100 * plot.height};
}

// Each label tries beside its mark to the right, to the left, then the same
// a line lower or higher at a time.
std::vector<PictureBox> LabelAreas(const LuckPictureNumbers& numbers, const PictureBox& plot,
                                   const TextMeasure& measure) {
    std::vector<PictureBox> placed;
    for (const PictureMark& mark : numbers.marks) {
        const DrawnPoint at = ToPlot(mark.at, numbers.minutes, plot);
        const double width = measure.width(mark.label);
        const double height = measure.lineHeight;
        const bool isMean = placed.empty();
        // The mean's label hangs from the top of its line; the others sit
        // level with their marks.
        const double level = isMean ? plot.top + height / 2 : at.y;
        std::vector<PictureBox> candidates;
        const int lines = static_cast<int>(plot.height / height) + 1;
        for (int shift = 0; shift <= lines; ++shift) {
            for (const int sign : {1, -1}) {
                const double y = level - height / 2 + sign * shift * height;
                candidates.push_back({at.x + MarkRadius + PictureGap, y, width, height});
                candidates.push_back({at.x - MarkRadius - PictureGap - width, y, width, height});
                if (shift == 0) {
                    break;
                }
            }
        }
        const auto fits = [&plot, &placed](const PictureBox& candidate) {
            return plot.contains(candidate) && std::none_of(placed.begin(), placed.end(),
                                                            [&candidate](const PictureBox& other) {
                                                                return other.intersects(candidate);
                                                            });
        };
        const auto found = std::find_if(candidates.begin(), candidates.end(), fits);
        placed.push_back(found != candidates.end() ? *found : candidates.front());
    }
    return placed;
}

} // namespace tallowick::luck
