// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The pool's picture: a row a player, that player's interval of the chance
// as a bar with a mark at what they collected over what they killed, and
// the pooled interval as a band across every row; one axis of the chance
// in percent at the bottom. The window paints it with Qt and the page
// writes it as SVG, both from LayOutPoolPicture.

#include "chart/axis.h"
#include "chart/geometry.h"
#include "chart/layout.h"
#include "luck/pool_numbers.h"
#include "pool/pool_player.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// In percent.
struct PoolBar {
    std::string name;
    double low = 0;
    double high = 0;
    double own = 0;
};

struct PoolPictureNumbers {
    chart::AxisRange percent;
    // The players with a kill, in the table's order.
    std::vector<PoolBar> bars;
    double bandLow = 0;
    double bandHigh = 0;
    // What a screen reader hears for the picture.
    std::string textAlternative;
};

// None while no player has a kill.
std::optional<PoolPictureNumbers> MakePoolPicture(const std::vector<PoolPlayer>& players,
                                                  const PoolNumbers& numbers,
                                                  std::string_view decimalSeparator);

// "Шанс за моба, %": the axis's title.
std::string PoolAxisTitle();

// Whether the names go above their bars, across the picture: beside them,
// measured, they would take more than a third of its width. A name is
// never cut.
bool PoolNamesAbove(const PoolPictureNumbers& numbers, double width,
                    const chart::TextMeasure& measure);

// The picture's height for its rows, with the font's line height: a row a
// bar (and its name, when above it), then the axis.
double PoolPictureHeight(std::size_t bars, double lineHeight, bool namesAbove);

struct LaidOutPoolBar {
    std::string name;
    // The name, right-aligned in it beside the bar, or left-aligned above it.
    chart::Box nameBox;
    chart::Box bar;
    double ownAt = 0; // the mark, upright across the bar
};

// Everything drawn, in the picture's own pixels.
struct LaidOutPoolPicture {
    bool namesAbove = false;
    chart::Box plot;
    chart::Box band;
    std::vector<LaidOutPoolBar> bars;
    std::vector<double> percentTicks; // places across
    std::vector<chart::AxisText> axisTexts;
};

LaidOutPoolPicture LayOutPoolPicture(const PoolPictureNumbers& numbers, const chart::Box& picture,
                                     const chart::TextMeasure& measure,
                                     std::string_view decimalSeparator);

} // namespace tallowick::luck
