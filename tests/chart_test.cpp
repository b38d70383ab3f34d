// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A chart's layout, whatever it shows: round axes and their texts, the
// plot's room, labels beside their marks.

#include "chart/axis.h"
#include "chart/geometry.h"
#include "chart/labels.h"
#include "chart/layout.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tallowick::chart {
namespace {

// Every letter the same width: the layout needs no real font to be checked.
TextMeasure EvenMeasure() {
    return {14, [](std::string_view text) { return 7.0 * static_cast<double>(text.size()); }};
}

TEST(ChartAxis, EndsAreRoundAndTheStepIsOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double first, last;
        AxisRange wanted;
    };
    // 0,3 to 2,4: steps of 0,1 and 0,2 make 21 and 11 parts; 0,5 makes 5.
    // 263 to 265: 0,5 makes 4 parts. 12 to 980: 100 makes 10, 200 makes 5.
    for (const Case& each : {Case{0.3, 2.4, {0, 2.5, 0.5}}, Case{263, 265, {263, 265, 0.5}},
                             Case{12, 980, {0, 1000, 200}}}) {
        const AxisRange range = RoundAxis(each.first, each.last);
        EXPECT_DOUBLE_EQ(range.from, each.wanted.from) << each.first;
        EXPECT_DOUBLE_EQ(range.to, each.wanted.to) << each.first;
        EXPECT_DOUBLE_EQ(range.step, each.wanted.step) << each.first;
    }
}

TEST(ChartAxis, TicksAreWrittenWithTheSeparatorAndTheStepsDecimals) {
    EXPECT_EQ(TickValues({0, 2.5, 0.5}), (std::vector<double>{0, 0.5, 1, 1.5, 2, 2.5}));
    EXPECT_TRUE(TickValues({}).empty());
    EXPECT_EQ(TickText(1.5, 0.5, ","), "1,5");
    EXPECT_EQ(TickText(200, 50, ","), "200");
    EXPECT_EQ(TickText(0.25, 0.05, "."), "0.25");
    EXPECT_EQ(TickText(1000000, 200000, ","), "1000000");
    EXPECT_EQ(TickText(0.002, 0.001, ","), "0,002");
    EXPECT_EQ(TickText(0.15, 0.05, ","), "0,15");
    EXPECT_EQ(TickText(-2.5, 0.5, "."), "-2.5");
    EXPECT_EQ(TickText(-0.5, 0.5, "."), "-0.5");
    EXPECT_EQ(TickText(1e-10, 1e-10, "."), "0.0000000001");
}

TEST(ChartLayout, PlotLeavesRoomForTheAxesTexts) {
    const Box plot = PlotArea({0, 0, 480, 260}, EvenMeasure(), "100", "00000");
    // Left: gap, title line, gap, "100", tick; bottom: tick, line, gap, line, gap.
    EXPECT_DOUBLE_EQ(plot.left, 4 + 14 + 4 + 21 + 4);
    EXPECT_DOUBLE_EQ(plot.top, 4 + 7);
    EXPECT_DOUBLE_EQ(plot.right(), 480 - 4 - 17.5);
    EXPECT_DOUBLE_EQ(plot.bottom(), 260 - (4 + 14 + 4 + 14 + 4));
}

TEST(ChartLayout, ValuesFallInThePlotAlongTheirRanges) {
    const Box plot{10, 20, 200, 100};
    const AxisRange across{50, 250, 50};
    const AxisRange up{0, 100, 20};
    EXPECT_EQ(ToPlot({50, 0}, across, up, plot), (Point{10, 120}));
    EXPECT_EQ(ToPlot({250, 100}, across, up, plot), (Point{210, 20}));
    EXPECT_EQ(ToPlot({100, 25}, across, up, plot), (Point{60, 95}));
    // A range of no span puts everything at its start.
    EXPECT_EQ(ToPlot({7, 0}, {7, 7, 0}, up, plot), (Point{10, 120}));
}

TEST(ChartLayout, AxisTextsSitAtTheirTicksAndTitlesInTheirMargins) {
    const Box picture{0, 0, 480, 260};
    const Box plot = PlotArea(picture, EvenMeasure(), "100", "00000");
    const AxisLabels across{{0, 250, 50}, {"0", "50", "100", "150", "200", "250"}, "Across"};
    const AxisLabels up{{0, 100, 20}, {"0", "20", "40", "60", "80", "100"}, "Up"};
    const AxesLayout ticks = LayOutAxes(across, up, picture, plot, EvenMeasure());
    ASSERT_EQ(ticks.upAt.size(), 6U);
    EXPECT_DOUBLE_EQ(ticks.upAt.front(), plot.bottom());
    EXPECT_DOUBLE_EQ(ticks.upAt.back(), plot.top);
    ASSERT_EQ(ticks.acrossAt.size(), 6U);
    EXPECT_DOUBLE_EQ(ticks.acrossAt.back(), plot.right());
    ASSERT_EQ(ticks.texts.size(), 6U + 6U + 2U);
    // "100" ends a tick and a gap left of the plot, level with the top line.
    const AxisText& hundred = ticks.texts[5];
    EXPECT_EQ(hundred.text, "100");
    EXPECT_EQ(hundred.anchor, TextAnchor::End);
    EXPECT_DOUBLE_EQ(hundred.at.x, plot.left - 4 - 4);
    EXPECT_DOUBLE_EQ(hundred.at.y, plot.top);
    // "250" is centred under its tick, its line's middle half a line below it.
    const AxisText& last = ticks.texts[11];
    EXPECT_EQ(last.text, "250");
    EXPECT_DOUBLE_EQ(last.at.x, plot.right());
    EXPECT_DOUBLE_EQ(last.at.y, plot.bottom() + 4 + 7);
    const AxisText& acrossTitle = ticks.texts[12];
    EXPECT_EQ(acrossTitle.text, "Across");
    EXPECT_DOUBLE_EQ(acrossTitle.at.y, 260 - 4 - 7);
    const AxisText& upTitle = ticks.texts[13];
    EXPECT_EQ(upTitle.text, "Up");
    EXPECT_TRUE(upTitle.turned);
    EXPECT_DOUBLE_EQ(upTitle.at.x, 4 + 7);
    EXPECT_DOUBLE_EQ(upTitle.at.y, plot.top + plot.height / 2);
}

TEST(ChartLayout, BoxesTouchingAtAnEdgeDoNotOverlap) {
    const Box box{0, 0, 10, 10};
    EXPECT_FALSE(box.intersects({10, 0, 5, 5}));
    EXPECT_TRUE(box.intersects({9, 9, 5, 5}));
    EXPECT_TRUE(box.contains({0, 0, 10, 10}));
    EXPECT_FALSE(box.contains({1, 1, 10, 1}));
    EXPECT_DOUBLE_EQ(Distance(box, {13, 14}), 5);
    EXPECT_DOUBLE_EQ(Distance(box, {5, 5}), 0);
}

TEST(ChartLabels, ALabelWithRoomSitsLevelWithItsMarkToTheRight) {
    const Box plot{0, 0, 400, 200};
    const std::vector<PlacedLabel> placed = PlaceLabels({{{100, 100}, 100, 50}}, plot, 14);
    ASSERT_EQ(placed.size(), 1U);
    // A mark's radius and a gap to the right, its middle level with the mark.
    EXPECT_DOUBLE_EQ(placed[0].box.left, 100 + 4 + 4);
    EXPECT_DOUBLE_EQ(placed[0].box.top, 100 - 7);
    EXPECT_FALSE(placed[0].leader);
}

TEST(ChartLabels, TwoLabelsForOnePlaceDoNotOverlap) {
    const Box plot{0, 0, 400, 200};
    const std::vector<PlacedLabel> placed =
        PlaceLabels({{{100, 100}, 100, 50}, {{100, 100}, 100, 50}}, plot, 14);
    ASSERT_EQ(placed.size(), 2U);
    EXPECT_FALSE(placed[0].box.intersects(placed[1].box));
    EXPECT_TRUE(plot.contains(placed[0].box));
    EXPECT_TRUE(plot.contains(placed[1].box));
}

TEST(ChartLabels, ATinyPlotOrAFontOfNoHeightStillGivesEveryLabelAPlace) {
    const std::vector<LabelToPlace> labels{{{10, 10}, 10, 30}, {{20, 5}, 5, 30}};
    EXPECT_EQ(PlaceLabels(labels, {0, 0, 480, 260}, 0).size(), 2U);
    // A plot of negative height, smaller than the axes' own room.
    EXPECT_EQ(PlaceLabels(labels, {47, 11, -25, -27}, 14).size(), 2U);
}

TEST(ChartLabels, AHeightThatIsNotANumberGivesEveryLabelAPlace) {
    // A font the page could not measure: no cast of NaN to a count of steps.
    const std::vector<LabelToPlace> labels{{{10, 10}, 10, 30}, {{20, 5}, 5, 30}};
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PlaceLabels(labels, {0, 0, 480, 260}, notANumber).size(), 2U);
    EXPECT_EQ(PlaceLabels(labels, {0, 0, 480, notANumber}, 14).size(), 2U);
}

TEST(ChartLabels, ManyLabelsArePlacedWithoutTryingEveryOrder) {
    // Twelve labels on one spot, too many for all to sit beside it: all
    // 12! orders would take hours.
    const std::vector<LabelToPlace> labels(12, LabelToPlace{{200, 100}, 100, 60});
    const std::vector<PlacedLabel> placed = PlaceLabels(labels, {0, 0, 400, 200}, 14);
    ASSERT_EQ(placed.size(), labels.size());
    for (std::size_t one = 0; one < placed.size(); ++one) {
        for (std::size_t other = one + 1; other < placed.size(); ++other) {
            EXPECT_FALSE(placed[one].box.intersects(placed[other].box)) << one << " " << other;
        }
    }
}

TEST(ChartAxis, EndsThatAreNotFiniteAreRefused) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double largest = std::numeric_limits<double>::max();
    for (const auto& [first, last] : std::vector<std::pair<double, double>>{{0, infinity},
                                                                            {-infinity, 1},
                                                                            {notANumber, 1},
                                                                            {0, notANumber},
                                                                            {-largest, largest}}) {
        EXPECT_THROW(RoundAxis(first, last), std::domain_error) << first << " to " << last;
    }
}

TEST(ChartText, AnUnmeasuredTextIsHalfAnEmALetterWhateverItsScript) {
    EXPECT_DOUBLE_EQ(ApproximateWidth("", 14), 0);
    EXPECT_DOUBLE_EQ(ApproximateWidth("50%", 14), 3 * 7);
    // Four Cyrillic letters, eight bytes in UTF-8.
    EXPECT_DOUBLE_EQ(ApproximateWidth("\u0428\u0430\u043d\u0441", 14), 4 * 7);
    EXPECT_DOUBLE_EQ(ApproximateWidth("\u0443\u0434\u0430\u0447\u0430 90%", 10), 9 * 5);
}

} // namespace
} // namespace tallowick::chart
