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
#include <numeric>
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

namespace {

// The shortest way from a box to a point; 0 inside it.
double Distance(const PictureBox& box, const DrawnPoint& point) {
    const double across = std::max({box.left - point.x, 0.0, point.x - box.right()});
    const double up = std::max({box.top - point.y, 0.0, point.y - box.bottom()});
    return std::hypot(across, up);
}

DrawnPoint NearestOnBox(const PictureBox& box, const DrawnPoint& point) {
    return {std::clamp(point.x, box.left, box.right()), std::clamp(point.y, box.top, box.bottom())};
}

// Two marks this close are one place: neither label can be nearer its own.
constexpr double SamePlace = 0.5;

// Beside its mark: within two lines of it, and nearer it than any other mark.
bool IsBeside(const PictureBox& box, std::size_t own, const std::vector<DrawnPoint>& marks,
              double lineHeight) {
    const double distance = Distance(box, marks[own]);
    if (distance > 2 * lineHeight) {
        return false;
    }
    for (std::size_t other = 0; other < marks.size(); ++other) {
        const bool samePlace =
            std::hypot(marks[other].x - marks[own].x, marks[other].y - marks[own].y) < SamePlace;
        if (other != own && !samePlace && Distance(box, marks[other]) <= distance) {
            return false;
        }
    }
    return true;
}

// Places beside a mark, nearest first: level with it to the right and to
// the left, centred above and below it, then half a line at a time lower
// and higher, up to two lines.
std::vector<PictureBox> PlacesBeside(const DrawnPoint& at, double level, double width,
                                     double height) {
    const double right = at.x + MarkRadius + PictureGap;
    const double left = at.x - MarkRadius - PictureGap - width;
    const double top = level - height / 2;
    std::vector<PictureBox> places{
        {right, top, width, height},
        {left, top, width, height},
        {at.x - width / 2, at.y - MarkRadius - PictureGap - height, width, height},
        {at.x - width / 2, at.y + MarkRadius + PictureGap, width, height}};
    for (const double shift : {0.5, 1.0, 1.5, 2.0}) {
        for (const int sign : {1, -1}) {
            const double y = top + sign * shift * height;
            places.push_back({right, y, width, height});
            places.push_back({left, y, width, height});
        }
    }
    return places;
}

// Every other place in the plot, half a line apart, nearest the mark
// first: for a label that a leader line will join to its mark.
std::vector<PictureBox> PlacesAnywhere(const DrawnPoint& at, double width, double height,
                                       const PictureBox& plot) {
    std::vector<PictureBox> places;
    // A plot too small for a line, or a font of no height, has none.
    constexpr double MostSteps = 4000;
    if (height <= 0 || plot.height < height) {
        return places;
    }
    const int steps = static_cast<int>(std::min((plot.height - height) / (height / 2), MostSteps));
    const double centred =
        std::clamp(at.x - width / 2, plot.left, std::max(plot.left, plot.right() - width));
    for (int step = 0; step <= steps; ++step) {
        const double y = plot.top + step * height / 2;
        for (const double x :
             {at.x + MarkRadius + PictureGap, at.x - MarkRadius - PictureGap - width, centred,
              plot.left, plot.right() - width}) {
            places.push_back({x, y, width, height});
        }
    }
    std::stable_sort(places.begin(), places.end(),
                     [&at](const PictureBox& one, const PictureBox& other) {
                         return Distance(one, at) < Distance(other, at);
                     });
    return places;
}

// Where each mark's label may go, in the marks' order: beside the mark
// first, then anywhere, nearest first. The same whatever order the labels
// are placed in.
std::vector<std::vector<PictureBox>> PlacesForLabels(const LuckPictureNumbers& numbers,
                                                     const std::vector<DrawnPoint>& marks,
                                                     const PictureBox& plot,
                                                     const TextMeasure& measure) {
    const double height = measure.lineHeight;
    std::vector<std::vector<PictureBox>> placesForLabels;
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const DrawnPoint at = marks[index];
        // The mean's label hangs from the top of its line; the others sit
        // level with their marks.
        const double level = index == 0 ? plot.top + height / 2 : at.y;
        const double width = measure.width(numbers.marks[index].label);
        std::vector<PictureBox> places = PlacesBeside(at, level, width, height);
        const std::vector<PictureBox> anywhere = PlacesAnywhere(at, width, height, plot);
        places.insert(places.end(), anywhere.begin(), anywhere.end());
        placesForLabels.push_back(std::move(places));
    }
    return placesForLabels;
}

// Places the labels one after another in the given order, each in the
// first free place beside its mark, or else the nearest free one with a
// leader line. The result is in the marks' order.
std::vector<MarkLabel> PlaceInOrder(const std::vector<std::size_t>& order,
                                    const std::vector<std::vector<PictureBox>>& placesForLabels,
                                    const std::vector<DrawnPoint>& marks, const PictureBox& plot,
                                    double height) {
    std::vector<MarkLabel> placed(marks.size());
    std::vector<PictureBox> taken;
    for (const std::size_t index : order) {
        const DrawnPoint at = marks[index];
        const std::vector<PictureBox>& places = placesForLabels[index];
        const auto isFree = [&plot, &taken](const PictureBox& place) {
            return plot.contains(place) &&
                   std::none_of(taken.begin(), taken.end(), [&place](const PictureBox& other) {
                       return other.intersects(place);
                   });
        };
        auto found = std::find_if(places.begin(), places.end(), [&](const PictureBox& place) {
            return isFree(place) && IsBeside(place, index, marks, height);
        });
        if (found == places.end()) {
            found = std::find_if(places.begin(), places.end(), isFree);
        }
        const PictureBox box = found != places.end() ? *found : places.front();
        placed[index] = {box, !IsBeside(box, index, marks, height), at, NearestOnBox(box, at)};
        taken.push_back(box);
    }
    return placed;
}

std::size_t LeadersIn(const std::vector<MarkLabel>& labels) {
    return static_cast<std::size_t>(std::count_if(
        labels.begin(), labels.end(), [](const MarkLabel& label) { return label.leader; }));
}

} // namespace

// A label placed early can take the one place beside a later label's mark
// (the 90 % label beside its mark, where the 99 % label had to go): every
// order is tried, and the first with the fewest leader lines wins. Four
// labels make 24 orders.
std::vector<MarkLabel> LabelAreas(const LuckPictureNumbers& numbers, const PictureBox& plot,
                                  const TextMeasure& measure) {
    std::vector<DrawnPoint> marks;
    for (const PictureMark& mark : numbers.marks) {
        marks.push_back(ToPlot(mark.at, numbers.minutes, plot));
    }
    std::vector<std::size_t> order(marks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::vector<std::vector<PictureBox>> places =
        PlacesForLabels(numbers, marks, plot, measure);
    const double height = measure.lineHeight;
    std::vector<MarkLabel> best = PlaceInOrder(order, places, marks, plot, height);
    while (LeadersIn(best) > 0 && std::next_permutation(order.begin(), order.end())) {
        std::vector<MarkLabel> tried = PlaceInOrder(order, places, marks, plot, height);
        if (LeadersIn(tried) < LeadersIn(best)) {
            best = std::move(tried);
        }
    }
    return best;
}

AxisTicks LayOutAxes(const MinutesAxis& axis, const PictureBox& picture, const PictureBox& plot,
                     const TextMeasure& measure, std::string_view decimalSeparator) {
    AxisTicks ticks;
    const double line = measure.lineHeight;
    for (int percent = 0; percent <= 100; percent += PercentStep) {
        const double y = ToPlot({axis.from, static_cast<double>(percent)}, axis, plot).y;
        ticks.percentAt.push_back(y);
        ticks.texts.push_back(
            {PercentTickText(percent), {plot.left - TickLength - PictureGap, y}, TextAnchor::End});
    }
    for (const double minutes : MinuteTicks(axis)) {
        const double x = ToPlot({minutes, 0}, axis, plot).x;
        ticks.minutesAt.push_back(x);
        ticks.texts.push_back({TickText(minutes, axis.step, decimalSeparator),
                               {x, plot.bottom() + TickLength + line / 2}});
    }
    ticks.texts.push_back(
        {MinutesTitle(), {plot.left + plot.width / 2, picture.bottom() - PictureGap - line / 2}});
    ticks.texts.push_back({PercentTitle(),
                           {picture.left + PictureGap + line / 2, plot.top + plot.height / 2},
                           TextAnchor::Middle,
                           true});
    return ticks;
}

} // namespace tallowick::luck
