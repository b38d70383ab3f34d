// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "engine_values.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tallowick::web {
namespace {

// Carries values between the page's JavaScript and the engine's C++ types. What comes in, such as
// a font, a frame or the luck fields, is checked as it is read, and a value of the wrong kind
// throws std::invalid_argument, which the caller must catch to answer with a message. What goes
// out is copied into new objects, arrays or one string.
std::string AnchorName(chart::TextAnchor anchor) {
    switch (anchor) {
    case chart::TextAnchor::Start:
        return "start";
    case chart::TextAnchor::End:
        return "end";
    case chart::TextAnchor::Middle:
        break;
    }
    return "middle";
}

} // namespace

double FiniteNumber(const val& number, const std::string& what) {
    // NaN and the infinities are numbers to JavaScript, so the type check alone would let them
    // into the layout.
    if (!number.isNumber() || !std::isfinite(number.as<double>())) {
        throw std::invalid_argument(what + " is not a finite number");
    }
    return number.as<double>();
}

chart::TextMeasure MeasureOf(const val& font) {
    const double lineHeight = FiniteNumber(font["lineHeight"], "the font's line height");
    const val widths = font["widths"];
    // The function holds its own handle to `widths`, so it still works once `font` is gone. A text
    // the page did not measure looks up as undefined and gets an approximate width instead of
    // throwing.
    return {lineHeight, [lineHeight, widths](std::string_view text) {
                const val width = widths[std::string(text)];
                return width.isNumber() ? width.as<double>()
                                        : chart::ApproximateWidth(text, lineHeight);
            }};
}

chart::Box WholeOf(const val& frame) {
    // The height must be finite even where the caller replaces it, as the pool's picture does.
    return {0, 0, FiniteNumber(frame["width"], "the picture's width"),
            FiniteNumber(frame["height"], "the picture's height")};
}

val Box(const chart::Box& box) {
    val object = val::object();
    object.set("left", box.left);
    object.set("top", box.top);
    object.set("width", box.width);
    object.set("height", box.height);
    return object;
}

val Point(const chart::Point& point) {
    val object = val::array();
    object.call<void>("push", point.x);
    object.call<void>("push", point.y);
    return object;
}

val Points(const std::vector<chart::Point>& points) {
    val array = val::array();
    for (const chart::Point& point : points) {
        array.call<void>("push", Point(point));
    }
    return array;
}

// A coordinate to two decimals, as "-12.34": written by hand, since the C
// library's printf would add its whole formatter to the page's engine.
void AppendHundredths(std::string& text, double value) {
    // Rounding comes before the split so that it carries: 1.999 becomes 200, then "2.00". A value
    // such as -0.004 rounds to 0 and gets no minus sign.
    auto hundredths = static_cast<long long>(std::llround(value * 100));
    if (hundredths < 0) {
        text += '-';
        // In C++ the remainder of a negative number is negative, which would give characters below
        // '0'.
        hundredths = -hundredths;
    }
    text += std::to_string(hundredths / 100);
    text += '.';
    // For 1234 the tens digit is 34 / 10 = 3 and the last is 4; 5 gives "0.05".
    text += static_cast<char>('0' + hundredths % 100 / 10);
    text += static_cast<char>('0' + hundredths % 10);
}

std::string PointsText(const std::vector<chart::Point>& points) {
    std::string text;
    // Only a starting size; longer text still grows.
    text.reserve(points.size() * 16);
    for (const chart::Point& point : points) {
        if (!text.empty()) {
            text += ' ';
        }
        AppendHundredths(text, point.x);
        text += ',';
        AppendHundredths(text, point.y);
    }
    return text;
}

val AxisTexts(const std::vector<chart::AxisText>& texts) {
    val placed = val::array();
    for (const chart::AxisText& text : texts) {
        val one = val::object();
        one.set("text", text.text);
        one.set("at", Point(text.at));
        one.set("anchor", AnchorName(text.anchor));
        one.set("turned", text.turned);
        placed.call<void>("push", one);
    }
    return placed;
}

luck::LuckFieldTexts FieldTexts(const val& fields) {
    luck::LuckFieldTexts texts;
    const val names = val::global("Object").call<val>("keys", fields);
    const auto count = names["length"].as<unsigned>();
    for (unsigned index = 0; index < count; ++index) {
        const auto name = names[index].as<std::string>();
        const val text = fields[name];
        // A number is refused here, not turned into text.
        if (!text.isString()) {
            throw std::invalid_argument("the luck field '" + name + "' is not text");
        }
        texts.Set(name, text.as<std::string>());
    }
    return texts;
}

} // namespace tallowick::web
