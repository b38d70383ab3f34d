// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck picture's numbers and layout that the window and the web page
// both draw from, and what a report row fills the luck fields with.

#include "luck/luck_table.h"
#include "luck/standing.h"
#include "luck_view/luck_input.h"
#include "luck_view/luck_text.h"
#include "luck_view/picture.h"
#include "luck_view/report_row.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tallowick::luck {
namespace {

// Checks the numbers and layout of the luck picture, the reading of a report row back out of text,
// and the wording of the messages. Most of the picture tests start from the inputs made here, turn
// them into a table with MakeLuckTable, and pass inputs and table to MakeLuckPicture for the curve
// and marks. LuckPlotArea then carves the plot out of the whole picture, and LuckLabelAreas places
// one label per mark inside it. Text widths come from a made-up measure, so the expected positions
// can be worked out by hand.
LuckInputs StandingExample() {
    return {ParseDropChance("0,46"), 50, 41, 5};
}

// Every letter the same width: the layout needs no real font to be checked.
chart::TextMeasure EvenMeasure() {
    // The width is 7 for each byte, so "100" measures 21, while a Cyrillic letter, two bytes in
    // UTF-8, measures 14.
    return {14, [](std::string_view text) { return 7.0 * static_cast<double>(text.size()); }};
}

TEST(PictureNumbers, CurveSpansTheRiseAndMarksSitOnIt) {
    const LuckInputs inputs = StandingExample();
    const LuckTable table = MakeLuckTable(inputs);
    const LuckPictureNumbers numbers = MakeLuckPicture(inputs, table);
    ASSERT_EQ(numbers.curve.size(), 121U);
    EXPECT_EQ(numbers.curve.front().x, numbers.minutes.from);
    EXPECT_LT(numbers.curve.front().y, 0.1);
    EXPECT_GT(numbers.curve.back().y, 99.9);
    // The average comes first and the three lucky rows follow, so marks[3] belongs to
    // table.lucky[2]. Mobs become minutes through the rate: 10870 / 41 is about 265.1.
    ASSERT_EQ(numbers.marks.size(), 4U);
    EXPECT_EQ(numbers.marks[0].label, "в среднем");
    // 50 / 0,46 % = 10869,6 mobs, half up to 10870.
    EXPECT_EQ(numbers.marks[0].at, (chart::Point{10870.0 / 41, 100}));
    EXPECT_EQ(numbers.marks[3].label, "удача 99%");
    EXPECT_EQ(numbers.marks[3].at.x, static_cast<double>(table.lucky[2].mobs) / 41);
    // Mobs come in whole numbers, so a mark's height need not be exactly its named percent. The
    // bounds leave a hundredth below for rounding.
    EXPECT_GT(numbers.marks[3].at.y, 98.99);
    EXPECT_GT(numbers.marks[2].at.y, 89.99);
    EXPECT_LT(numbers.marks[2].at.y, 91);
}

TEST(PictureLayout, PlotLeavesRoomForThePercentsAndFiveDigitMinutes) {
    const chart::Box plot = LuckPlotArea({0, 0, 480, 260}, EvenMeasure());
    // Left: gap, title line, gap, "100", tick; right: gap, half of "00000".
    EXPECT_DOUBLE_EQ(plot.left, 4 + 14 + 4 + 21 + 4);
    // Five digits at 7 each are 35 wide, and half of that may stick out past the last tick: 480 -
    // 4 - 17.5 = 458.5.
    EXPECT_DOUBLE_EQ(plot.right(), 480 - 4 - 17.5);
}

// The shortest way from a box to a point, worked out here on its own.
double DistanceFromBox(const chart::Box& box, const chart::Point& point) {
    // At most one of the two differences is positive, and 0.0 wins when the point lies between the
    // edges. A point 3 to the right of the box and 4 below it is 5 away; one inside or on the edge
    // is 0 away.
    const double across = std::max({box.left - point.x, 0.0, point.x - box.right()});
    const double up = std::max({box.top - point.y, 0.0, point.y - box.bottom()});
    return std::sqrt(across * across + up * up);
}

// What a player needs of a label: inside the plot, clear of the others,
// and beside its own mark (within two lines, nearer it than any other
// mark), or joined to it by a leader line.
void ExpectLabelsReadable(const char* chance, const LuckPictureNumbers& numbers, double width) {
    const chart::TextMeasure measure = EvenMeasure();
    const chart::Box plot = LuckPlotArea({0, 0, width, 260}, measure);
    const std::vector<chart::PlacedLabel> labels = LuckLabelAreas(numbers, plot, measure);
    // The loops below use one index for labels and marks, so the counts must agree first. A
    // failure here leaves only this helper; the calling test goes on to its next width.
    ASSERT_EQ(labels.size(), numbers.marks.size());
    std::vector<chart::Point> marks;
    for (const PictureMark& mark : numbers.marks) {
        // Marks are kept in minutes and percents, label boxes in picture units. Distances mean
        // something only once both are in the plot's units.
        marks.push_back(ToLuckPlot(mark.at, numbers.minutes, plot));
    }
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::string where = std::string(chance) + " at " + std::to_string(width) + " px, " +
                                  numbers.marks[index].label;
        const chart::Box& box = labels[index].box;
        EXPECT_TRUE(plot.contains(box)) << where;
        // Looking only at earlier labels tests each pair once and never a box against itself.
        for (std::size_t other = 0; other < index; ++other) {
            EXPECT_FALSE(box.intersects(labels[other].box)) << where;
        }
        const double own = DistanceFromBox(box, marks[index]);
        // Two lines are 28 units with the even measure. A label farther away than that needs a
        // leader even when no other mark is near.
        bool nearestIsOwn = own <= 2 * measure.lineHeight;
        for (std::size_t other = 0; other < marks.size(); ++other) {
            // Marks that fall on the same point are equally far from any box, so a twin must not
            // count as a nearer rival. The 0.1 allows for rounding in the conversion to plot
            // units.
            const bool samePlace = std::abs(marks[other].x - marks[index].x) < 0.1 &&
                                   std::abs(marks[other].y - marks[index].y) < 0.1;
            // A tie counts against the label: a reader could not tell which of two equally near
            // marks it names.
            if (other != index && !samePlace && DistanceFromBox(box, marks[other]) <= own) {
                nearestIsOwn = false;
            }
        }
        EXPECT_TRUE(nearestIsOwn || labels[index].leader) << where;
        if (labels[index].leader) {
            // The leader has to start straight above, below or at its mark, and the zero distance
            // demands that it end in or on the box.
            EXPECT_DOUBLE_EQ(labels[index].from.x, marks[index].x) << where;
            EXPECT_DOUBLE_EQ(DistanceFromBox(box, labels[index].to), 0) << where;
        }
    }
}

TEST(PictureLayout, LabelsSitBesideTheirOwnMarksAtEveryWidth) {
    // The chances cover percents and fractions, rare drops and certain ones. At 100 nothing is
    // left to luck, which pushes the marks together.
    for (const char* chance : {"0,46", "50", "1/250", "1/1000", "100", "99,99"}) {
        const LuckInputs inputs{ParseDropChance(chance), 50, 41, 5};
        const LuckPictureNumbers numbers = MakeLuckPicture(inputs, MakeLuckTable(inputs));
        // Each whole width is tried, because a label may jump to another place between two
        // neighbouring widths. The numbers do not depend on the width, so they are made once per
        // chance.
        for (int width = 200; width <= 1200; width += 1) {
            ExpectLabelsReadable(chance, numbers, width);
        }
    }
}

TEST(PictureLayout, ATinyPlotOrAFontOfNoHeightStillGivesEveryLabelAPlace) {
    const LuckInputs inputs = StandingExample();
    const LuckPictureNumbers numbers = MakeLuckPicture(inputs, MakeLuckTable(inputs));
    // With no line height the two-line distance and any step counted in lines shrink to zero, yet
    // all four labels must still come back.
    const chart::TextMeasure noHeight{0, [](std::string_view) { return 10.0; }};
    EXPECT_EQ(LuckLabelAreas(numbers, LuckPlotArea({0, 0, 480, 260}, noHeight), noHeight).size(),
              4U);
    // Smaller than the axes' own room: a plot of negative height.
    const chart::Box tiny = LuckPlotArea({0, 0, 40, 30}, EvenMeasure());
    // Makes sure the case is what it claims: should the margins shrink enough to fit 30 units, the
    // check below would no longer cover a negative height.
    ASSERT_LT(tiny.height, 0);
    EXPECT_EQ(LuckLabelAreas(numbers, tiny, EvenMeasure()).size(), 4U);
}

TEST(PictureLayout, PercentsUpAndMinutesAcrossWithTheSeparatorAndTitles) {
    const chart::Box picture{0, 0, 480, 260};
    const chart::Box plot = LuckPlotArea(picture, EvenMeasure());
    // The minutes run from 0 to 2.5 in steps of 0.5. Percents are listed first, then minutes, then
    // the two titles, and the comparison below depends on that order.
    const chart::AxesLayout ticks =
        LayOutLuckAxes({0, 2.5, 0.5}, picture, plot, EvenMeasure(), ",");
    std::vector<std::string> texts;
    for (const chart::AxisText& text : ticks.texts) {
        texts.push_back(text.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0", "20", "40", "60", "80", "100", "0,0", "0,5", "1,0",
                                        "1,5", "2,0", "2,5", "Минуты фарма", "Собрано всё, %"}));
    // The percent title comes last and is the text that runs along the upright axis.
    EXPECT_TRUE(ticks.texts.back().turned);
}

TEST(PictureLayout, EveryTextTheLayoutMeasuresIsListed) {
    const std::vector<std::string> texts = MeasuredTexts();
    std::vector<std::string> measured;
    // This measure writes down each text it is asked about. It holds a reference to the list, so
    // the list has to be declared before it and outlive it.
    const chart::TextMeasure recording{14, [&measured](std::string_view text) {
                                           measured.emplace_back(text);
                                           return 10.0;
                                       }};
    const LuckInputs inputs = StandingExample();
    const LuckPictureNumbers numbers = MakeLuckPicture(inputs, MakeLuckTable(inputs));
    // The layout is run only for the measuring it causes; the places it returns are not used.
    LuckLabelAreas(numbers, LuckPlotArea({0, 0, 480, 260}, recording), recording);
    for (const std::string& text : measured) {
        // The check goes one way: a listed text that was not measured here does no harm, but a
        // measured one missing from the list fails.
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
}

TEST(RowInText, IsReadUnderTheNearestHeadingAbove) {
    // Two rows stand under the heading so that the last must win. Its rate follows from its own
    // figures: 10906 mobs / 266 minutes = 41.
    const std::string text = "В основе\n \n== Уровень 995, 50 материалов:\n"
                             "шанс 100,00% | мобы 41 | время 1 | стоимость времени 5кк\n"
                             "шанс 0,46% | мобы 10906 | время 266 | стоимость времени 1330кк";
    const std::optional<ReportRow> row = ReadLastReportRow(text);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->level, 995);
    EXPECT_EQ(row->materials, 50);
    EXPECT_EQ(row->mobs, 10906);
    EXPECT_EQ(row->minutes, 266);
    std::map<LuckField, std::string> filled;
    for (const FilledField& field : FieldsFilledBy(*row)) {
        filled.emplace(field.field, field.text);
    }
    // The chance is filled as materials over mobs, 50/10906, which keeps what the row's rounded
    // 0,46% has lost. Killed and collected are filled with empty text, not left out.
    const std::map<LuckField, std::string> expected{
        {LuckField::Chance, "50/10906"}, {LuckField::Materials, "50"}, {LuckField::Level, "995"},
        {LuckField::Rate, "41"},         {LuckField::Killed, ""},      {LuckField::Collected, ""}};
    EXPECT_EQ(filled, expected);
}

TEST(RowInText, OtherLinesAndFarHeadingsGiveNoRow) {
    const std::string heading = "== Уровень 110, 7 материалов:\n";
    const std::string row = "шанс 17,07% | мобы 41 | время 1 | стоимость времени 5кк";
    EXPECT_FALSE(ReadLastReportRow(heading));
    EXPECT_FALSE(ReadLastReportRow(row));
    EXPECT_FALSE(ReadLastReportRow(heading + "просто текст"));
    std::string far = heading;
    // Puts exactly RowsUnderHeading other lines between heading and row, so the row is the first
    // one out of the heading's reach.
    for (int line = 0; line < RowsUnderHeading; ++line) {
        far += "текст\n";
    }
    EXPECT_FALSE(ReadLastReportRow(far + row));
    // The same heading and row do give a result when adjacent, so the refusals above come from
    // what was missing or too far.
    EXPECT_TRUE(ReadLastReportRow(heading + row));
}

TEST(LuckMessages, NameTheFieldAsItsCaptionDoes) {
    const auto problem = [](LuckField field, LuckProblem kind) {
        return ProblemText(LuckInputError(field, kind, "x"));
    };
    EXPECT_EQ(problem(LuckField::Materials, LuckProblem::OutOfRange),
              "Материалов: нужно целое число от 1 до 100000.");
    EXPECT_EQ(problem(LuckField::Chance, LuckProblem::TooSmall),
              "Шанс слишком мал: столько мобов не сосчитать.");
    // Searching backwards from position 0 can match only at the very start, so this pins how the
    // message begins and leaves its ending open.
    EXPECT_EQ(problem(LuckField::Collected, LuckProblem::MoreThanKilled)
                  .rfind("Уже собрано: не "
                         "больше",
                         0),
              0U);
}

TEST(LuckMessages, StandingIsOneSentence) {
    // At 0,46 % about 41 drops are expected from 9000 kills, so 30 is a poor result and most
    // players would have more. What is left is 50 - 30 = 20.
    const Standing standing = MakeStanding(StandingExample(), ParseProgress("9000", "30"));
    EXPECT_EQ(StandingSentence(standing, ","), "Больше собрали бы 96,0% игроков, осталось 20.");
    // Fifty of fifty in fifty kills: nobody can have more.
    const Standing done = MakeStanding(StandingExample(), ParseProgress("50", "50"));
    // With nothing left, the closing words replace the count, and the separator given here shows
    // up in "0.0%".
    EXPECT_EQ(StandingSentence(done, "."), "Больше собрали бы 0.0% игроков, всё собрано.");
}

} // namespace
} // namespace tallowick::luck
