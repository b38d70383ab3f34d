// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tallowick::chart {
namespace {

Point NearestOnBox(const Box& box, const Point& point) {
    return {std::clamp(point.x, box.left, box.right()), std::clamp(point.y, box.top, box.bottom())};
}

// Two marks this close are one place: neither label can be nearer its own.
constexpr double SamePlace = 0.5;

// Beside its mark: within two lines of it, and nearer it than any other mark.
bool IsBeside(const Box& box, std::size_t own, const std::vector<Point>& marks, double lineHeight) {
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
std::vector<Box> PlacesBeside(const Point& at, double level, double width, double height) {
    const double right = at.x + MarkRadius + Gap;
    const double left = at.x - MarkRadius - Gap - width;
    const double top = level - height / 2;
    std::vector<Box> places{{right, top, width, height},
                            {left, top, width, height},
                            {at.x - width / 2, at.y - MarkRadius - Gap - height, width, height},
                            {at.x - width / 2, at.y + MarkRadius + Gap, width, height}};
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
std::vector<Box> PlacesAnywhere(const Point& at, double width, double height, const Box& plot) {
    std::vector<Box> places;
    // A plot too small for a line, or a font of no height, has none; so has
    // a height that is not a number, written so that NaN fails too.
    constexpr double MostSteps = 4000;
    if (!(height > 0) || !(plot.height >= height)) {
        return places;
    }
    const int steps = static_cast<int>(std::min((plot.height - height) / (height / 2), MostSteps));
    const double centred =
        std::clamp(at.x - width / 2, plot.left, std::max(plot.left, plot.right() - width));
    for (int step = 0; step <= steps; ++step) {
        const double y = plot.top + step * height / 2;
        for (const double x : {at.x + MarkRadius + Gap, at.x - MarkRadius - Gap - width, centred,
                               plot.left, plot.right() - width}) {
            places.push_back({x, y, width, height});
        }
    }
    std::stable_sort(places.begin(), places.end(), [&at](const Box& one, const Box& other) {
        return Distance(one, at) < Distance(other, at);
    });
    return places;
}

// Where each label may go, in the labels' order: beside the mark first,
// then anywhere, nearest first. The same whatever order the labels are
// placed in.
std::vector<std::vector<Box>> PlacesForLabels(const std::vector<LabelToPlace>& labels,
                                              const Box& plot, double height) {
    std::vector<std::vector<Box>> placesForLabels;
    for (const LabelToPlace& label : labels) {
        std::vector<Box> places = PlacesBeside(label.mark, label.level, label.width, height);
        const std::vector<Box> anywhere = PlacesAnywhere(label.mark, label.width, height, plot);
        places.insert(places.end(), anywhere.begin(), anywhere.end());
        placesForLabels.push_back(std::move(places));
    }
    return placesForLabels;
}

// Places the labels one after another in the given order, each in the
// first free place beside its mark, or else the nearest free one with a
// leader line. The result is in the labels' order.
std::vector<PlacedLabel> PlaceInOrder(const std::vector<std::size_t>& order,
                                      const std::vector<std::vector<Box>>& placesForLabels,
                                      const std::vector<Point>& marks, const Box& plot,
                                      double height) {
    std::vector<PlacedLabel> placed(marks.size());
    std::vector<Box> taken;
    for (const std::size_t index : order) {
        const Point at = marks[index];
        const std::vector<Box>& places = placesForLabels[index];
        const auto isFree = [&plot, &taken](const Box& place) {
            return plot.contains(place) &&
                   std::none_of(taken.begin(), taken.end(),
                                [&place](const Box& other) { return other.intersects(place); });
        };
        auto found = std::find_if(places.begin(), places.end(), [&](const Box& place) {
            return isFree(place) && IsBeside(place, index, marks, height);
        });
        if (found == places.end()) {
            found = std::find_if(places.begin(), places.end(), isFree);
        }
        const Box box = found != places.end() ? *found : places.front();
        placed[index] = {box, !IsBeside(box, index, marks, height), at, NearestOnBox(box, at)};
        taken.push_back(box);
    }
    return placed;
}

std::size_t LeadersIn(const std::vector<PlacedLabel>& labels) {
    return static_cast<std::size_t>(std::count_if(
        labels.begin(), labels.end(), [](const PlacedLabel& label) { return label.leader; }));
}

} // namespace

// A label placed early can take the one place beside a later label's mark
// (one label beside its mark, where the next had to go): orders are tried
// until one needs no leader line, and the first with the fewest wins. n
// labels have n! orders, so only the first MostOrdersTried are tried.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelToPlace>& labels, const Box& plot,
                                     double lineHeight) {
    std::vector<Point> marks;
    for (const LabelToPlace& label : labels) {
        marks.push_back(label.mark);
    }
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::vector<std::vector<Box>> places = PlacesForLabels(labels, plot, lineHeight);
    std::vector<PlacedLabel> best = PlaceInOrder(order, places, marks, plot, lineHeight);
    std::size_t tried = 1;
    while (LeadersIn(best) > 0 && tried < MostOrdersTried &&
           std::next_permutation(order.begin(), order.end())) {
        ++tried;
        std::vector<PlacedLabel> placed = PlaceInOrder(order, places, marks, plot, lineHeight);
        if (LeadersIn(placed) < LeadersIn(best)) {
            best = std::move(placed);
        }
    }
    return best;
}

} // namespace tallowick::chart
