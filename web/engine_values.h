// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// What the engine's calls take from the page and give back, as JavaScript
// values: the page's measured font, boxes, points and lists.

#include "chart/geometry.h"
#include "chart/layout.h"
#include "luck_view/luck_fields.h"

#include <emscripten/val.h>
#include <string>
#include <vector>

namespace tallowick::web {

using emscripten::val;

// A number the page measured; anything else is the page's mistake and throws.
// The luck fields as the page sends them, by name. Throws for a name that is
// no field's and a value that is not text.
luck::LuckFieldTexts FieldTexts(const val& fields);

double FiniteNumber(const val& number, const std::string& what);

// The page's font, as measured by the page: { lineHeight, widths: {text: px} }.
chart::TextMeasure MeasureOf(const val& font);

// The picture's whole box from the page's frame: { width, height, font }.
chart::Box WholeOf(const val& frame);

val Box(const chart::Box& box);
val Point(const chart::Point& point);
val Points(const std::vector<chart::Point>& points);

// Points as an SVG points attribute, "x,y x,y": one string for thousands.
std::string PointsText(const std::vector<chart::Point>& points);

// [{ text, at, anchor, turned }], anchor as SVG's text-anchor names it.
val AxisTexts(const std::vector<chart::AxisText>& texts);

// Numbers or texts as a JavaScript array.
template <typename Item> val ArrayOf(const std::vector<Item>& items) {
    val array = val::array();
    for (const Item& item : items) {
        array.call<void>("push", item);
    }
    return array;
}

} // namespace tallowick::web
