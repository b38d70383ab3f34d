// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The picture of a diary's way so far, on the chart library: mobs killed
// across, materials collected up; the band where 90 % of players are after
// each number of mobs, the mean line, and the player's totals after each
// evening joined in order, the last one labelled.

#include "chart/axis.h"
#include "chart/geometry.h"
#include "chart/labels.h"
#include "chart/layout.h"
#include "diary/diary.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// In mobs (x) and materials (y).
struct DiaryPictureNumbers {
    chart::AxisRange mobs;
    chart::AxisRange collected;
    // The band's lower and upper edges at the same counts of mobs.
    std::vector<chart::Point> bandLow;
    std::vector<chart::Point> bandHigh;
    // Mobs times the chance, across the whole axis.
    std::vector<chart::Point> mean;
    // From nothing, the totals after each evening.
    std::vector<chart::Point> way;
    std::string lastLabel;
    // What a screen reader hears for the picture.
    std::string textAlternative;
};

// The band where 90 % of players are, across a mobs axis: each edge an
// exact quantile at evenly spaced counts of mobs. It depends on the chance
// and the axis alone, so a window keeps it while evenings are written.
struct DiaryBand {
    DropChance chance;
    chart::AxisRange mobs;
    std::vector<chart::Point> low;
    std::vector<chart::Point> high;
};

// None without an evening. The band of an earlier picture, kept in `band`,
// is used while its chance and axis are this picture's; otherwise the band
// is made anew and kept there.
std::optional<DiaryPictureNumbers> MakeDiaryPicture(const DropChance& chance, const Diary& diary,
                                                    std::optional<DiaryBand>& band);

// The same, with a band of its own.
std::optional<DiaryPictureNumbers> MakeDiaryPicture(const DropChance& chance, const Diary& diary);

// The texts whose widths the layout needs, but for the tick texts.
std::vector<std::string> DiaryPictureTitles();

// Everything drawn, in the picture's own pixels.
struct LaidOutDiaryPicture {
    chart::Box plot;
    std::vector<chart::Point> bandLow;
    std::vector<chart::Point> bandHigh;
    std::vector<chart::Point> mean;
    std::vector<chart::Point> way;
    // A dot for each evening while they stand apart; thousands of evenings
    // make a line of their own.
    bool wayDots = false;
    std::string lastLabel;
    chart::PlacedLabel lastLabelPlace;
    std::vector<double> collectedTicks; // heights up
    std::vector<double> mobsTicks;      // places across
    std::vector<chart::AxisText> axisTexts;
};

LaidOutDiaryPicture LayOutDiaryPicture(const DiaryPictureNumbers& numbers,
                                       const chart::Box& picture, const chart::TextMeasure& measure,
                                       std::string_view decimalSeparator);

} // namespace tallowick::luck
