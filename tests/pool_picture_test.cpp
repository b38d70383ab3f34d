// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The pool's picture: which players get a bar, what a screen reader hears,
// and where the bars, marks, band and axis go.

#include "pool/pool.h"

#include <gtest/gtest.h>

namespace tallowick::luck {
namespace {

// Every letter eight pixels wide, counting letters, not UTF-8 bytes.
const chart::TextMeasure EightPixelLetters{
    16, [](std::string_view text) {
        double letters = 0;
        for (const char byte : text) {
            letters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
        }
        return 8 * letters;
    }};

// Worked out apart: Clopper-Pearson ends rounded outward to three digits.
const std::vector<PoolPlayer> ThreePlayers{
    {"anna", 9000, 30}, {"boris", 10000, 48}, {"vera", 8000, 40}};

TEST(PoolPicture, SaysEachIntervalAndThePooledOne) {
    const PoolReadout readout = ReadOutPool(ThreePlayers, ",");
    ASSERT_TRUE(readout.picture);
    EXPECT_EQ(readout.picture->textAlternative,
              "Шанс по мобам каждого игрока и общий (95%): все игроки от 0,361% до 0,524%; anna от "
              "0,225% до 0,476%; boris от 0,354% до 0,636%; vera от 0,357% до 0,681%.");
    ASSERT_EQ(readout.picture->bars.size(), 3U);
    EXPECT_DOUBLE_EQ(readout.picture->bars[1].low, 0.354);
    EXPECT_DOUBLE_EQ(readout.picture->bars[1].high, 0.636);
    EXPECT_DOUBLE_EQ(readout.picture->bars[1].own, 0.48);
    EXPECT_DOUBLE_EQ(readout.picture->bandLow, 0.361);
    EXPECT_DOUBLE_EQ(readout.picture->bandHigh, 0.524);
    // The axis takes in every bar.
    EXPECT_LE(readout.picture->percent.from, 0.225);
    EXPECT_GE(readout.picture->percent.to, 0.681);
}

TEST(PoolPicture, LeavesOutPlayersWithoutAKill) {
    const std::vector<PoolPlayer> players{{"anna", 9000, 30}, {"new", 0, 0}};
    const PoolReadout readout = ReadOutPool(players, ".");
    ASSERT_TRUE(readout.picture);
    ASSERT_EQ(readout.picture->bars.size(), 1U);
    EXPECT_EQ(readout.picture->bars[0].name, "anna");
    EXPECT_FALSE(ReadOutPool({{"new", 0, 0}}, ".").picture);
    EXPECT_FALSE(ReadOutPool({}, ".").picture);
}

TEST(PoolPicture, LaysEachRowInsideThePlot) {
    const PoolPictureNumbers numbers = *ReadOutPool(ThreePlayers, ",").picture;
    const double height =
        PoolPictureHeight(numbers.bars.size(), EightPixelLetters.lineHeight, false);
    const chart::Box picture{0, 0, 480, height};
    const LaidOutPoolPicture laidOut = LayOutPoolPicture(numbers, picture, EightPixelLetters, ",");
    ASSERT_EQ(laidOut.bars.size(), 3U);
    // The names' column is as wide as "boris", the widest.
    EXPECT_DOUBLE_EQ(laidOut.bars[0].nameBox.width, 40);
    EXPECT_GT(laidOut.plot.left, 40);
    EXPECT_LE(laidOut.plot.right(), picture.right());
    double above = laidOut.plot.top;
    for (const LaidOutPoolBar& bar : laidOut.bars) {
        EXPECT_TRUE(laidOut.plot.contains(bar.bar)) << bar.name;
        EXPECT_GE(bar.bar.top, above) << bar.name << " overlaps the row above";
        above = bar.bar.bottom();
        EXPECT_GE(bar.ownAt, bar.bar.left) << bar.name;
        EXPECT_LE(bar.ownAt, bar.bar.right()) << bar.name;
    }
    EXPECT_TRUE(laidOut.plot.contains(laidOut.band));
    // The band is the pooled interval on the same scale as the bars: boris's
    // 0,354 % to 0,636 % begins left of it and ends right of it.
    EXPECT_LT(laidOut.bars[1].bar.left, laidOut.band.left);
    EXPECT_GT(laidOut.bars[1].bar.right(), laidOut.band.right());
    // The ticks run left to right, their texts and the title under the plot
    // and inside the picture.
    ASSERT_GE(laidOut.percentTicks.size(), 2U);
    EXPECT_TRUE(std::is_sorted(laidOut.percentTicks.begin(), laidOut.percentTicks.end()));
    ASSERT_EQ(laidOut.axisTexts.size(), laidOut.percentTicks.size() + 1);
    EXPECT_EQ(laidOut.axisTexts.back().text, "Шанс за моба, %");
    for (const chart::AxisText& text : laidOut.axisTexts) {
        EXPECT_GT(text.at.y, laidOut.plot.bottom()) << text.text;
        EXPECT_LE(text.at.y + EightPixelLetters.lineHeight / 2, picture.bottom()) << text.text;
    }
}

// A name is never cut: one that would take more than a third of the
// picture beside its bar goes above it, the whole width its own.
TEST(PoolPicture, NamesThatDoNotFitBesideTheirBarsGoAboveThem) {
    const std::vector<PoolPlayer> players{{std::string(40, 'x'), 9000, 30}, {"Олег", 8000, 40}};
    const PoolPictureNumbers numbers = *ReadOutPool(players, ",").picture;
    const chart::Box picture{0, 0, 400, 200};
    EXPECT_TRUE(PoolNamesAbove(numbers, picture.width, EightPixelLetters));
    const LaidOutPoolPicture laidOut = LayOutPoolPicture(numbers, picture, EightPixelLetters, ",");
    EXPECT_TRUE(laidOut.namesAbove);
    for (const LaidOutPoolBar& bar : laidOut.bars) {
        EXPECT_GE(bar.nameBox.width, 320) << bar.name;
        EXPECT_LE(bar.nameBox.right(), picture.right());
        // Its bar under it, clear of it.
        EXPECT_GE(bar.bar.top, bar.nameBox.bottom());
    }
    EXPECT_GT(laidOut.plot.width, 350);
    EXPECT_GT(PoolPictureHeight(2, 10, true), PoolPictureHeight(2, 10, false));
    // Short names stay beside their bars, each as wide as it measures.
    const PoolPictureNumbers brief = *ReadOutPool({{"Олег", 9000, 30}}, ",").picture;
    EXPECT_FALSE(LayOutPoolPicture(brief, picture, EightPixelLetters, ",").namesAbove);
}

} // namespace
} // namespace tallowick::luck
