// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "text_encoding.h"

#include <array>
#include <cstdint>

namespace tallowick::luck {
namespace {

// Bytes 0x80 to 0xBF of windows-1251 as code points; 0 for 0x98, which it
// leaves undefined. From 0xC0 on the bytes are А to я in order.
constexpr std::array<char16_t, 64> HighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The caller must pass a real code point, because the ranges only choose how many bytes to write.
// The lead byte takes the top bits and each later byte six more: U+0416 gives 0xC0 | 0x10 = 0xD0,
// then 0x80 | 0x16 = 0x96.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Plain char may be signed, and then a byte such as 0xC0 would compare as a negative number; range
// tests and shifts go through this first.
std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

// Stands for a byte that begins no UTF-8 sequence.
constexpr char32_t NotACharacter = 0xFFFD;

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0; its code point in
// `code`.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& code) {
    // `at` must lie inside the text: nothing here checks it for the lead byte.
    const std::uint8_t lead = Byte(text[at]);
    code = lead;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms, and leads from 0xF5
    // up because they would pass U+10FFFF. A continuation byte standing first also ends in the
    // last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // the end.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = 1; next < length; ++next) {
        const std::uint8_t byte = Byte(text[at + next]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: 0xD0 0x96 starts as 0x10 and becomes (0x10 << 6) |
        // 0x16 = 0x416.
        code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. 0xE0 0x80 0x80
    // decodes to 0, below 0x800, and so is overlong.
    constexpr std::array<char32_t, 5> Smallest{0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < Smallest.at(length);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

std::optional<std::size_t> FirstNotUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = SequenceAt(text, at, code);
        if (length == 0) {
            // The place given is that of the sequence's lead byte, even when a later byte is the
            // bad one: "A" 0xD0 0x20 gives 1.
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

FromWindows1251 Utf8FromWindows1251(std::string_view text) {
    FromWindows1251 read;
    // Two bytes suit Cyrillic letters; a few signs, such as 0x20AC, take three, so the string may
    // still grow.
    read.utf8.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::uint8_t byte = Byte(text[at]);
        if (byte < 0x80) {
            read.utf8 += static_cast<char>(byte);
        } else if (byte >= 0xC0) {
            // 0xC0 becomes U+0410 and 0xFF becomes U+0410 + 0x3F = U+044F.
            AppendUtf8(read.utf8, char32_t{0x0410} + (byte - 0xC0U));
        } else if (const char16_t code = HighHalf.at(byte - 0x80U); code != 0) {
            AppendUtf8(read.utf8, code);
        } else if (!read.undefinedAt) {
            // The undefined byte adds nothing to `utf8`, and only the first one's offset, counted
            // in the input, is kept.
            read.undefinedAt = at;
        }
    }
    return read;
}

std::u32string CodePoints(std::string_view utf8) {
    std::u32string codes;
    codes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = SequenceAt(utf8, at, code);
        codes += length == 0 ? NotACharacter : code;
        // After a bad sequence only one byte is passed over, so the bytes behind it are read
        // afresh: 0xD0 0x41 gives U+FFFD and then "A".
        at += length == 0 ? 1 : length;
    }
    return codes;
}

std::string Utf8(std::u32string_view codes) {
    std::string text;
    text.reserve(codes.size());
    for (const char32_t code : codes) {
        AppendUtf8(text, code);
    }
    return text;
}

char32_t SmallLetter(char32_t code) {
    const auto inRange = [code](char32_t first, char32_t last) {
        return code >= first && code <= last;
    };
    // Where capitals and small letters alternate, the capital first, or
    // (`oddFirst`) the capital on the odd code point.
    const auto alternating = [code](bool oddFirst) {
        return (code % 2 == 1) == oddFirst ? code + 1 : code;
    };
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither may be shifted with the
    // letters around it.
    if (inRange(U'A', U'Z') || (inRange(0xC0, 0xDE) && code != 0xD7) ||
        (inRange(0x391, 0x3AB) && code != 0x3A2) || inRange(0x410, 0x42F)) {
        return code + 0x20;
    }
    if (inRange(0x400, 0x40F)) { // Ѐ to Џ, Ё among them
        return code + 0x50;
    }
    // These two accented letters lie at distances of their own, 0x26 and 0x40, and fit no range.
    if (code == 0x386 || code == 0x38C) { // Ά, Ό
        return code == 0x386 ? 0x3AC : 0x3CC;
    }
    if (inRange(0x388, 0x38A) || inRange(0x38E, 0x38F)) { // Έ to Ί, Ύ and Ώ
        return code + (code <= 0x38A ? 0x25 : 0x3F);
    }
    if (inRange(0x531, 0x556)) { // Armenian
        return code + 0x30;
    }
    // The gaps between the ranges matter: 0x130 and 0x131 are no pair, and alternating would turn
    // one letter into the other.
    if ((inRange(0x100, 0x12F) || inRange(0x132, 0x137) || inRange(0x14A, 0x177) ||
         inRange(0x460, 0x481) || inRange(0x48A, 0x4BF) || inRange(0x4D0, 0x52F))) {
        return alternating(false);
    }
    // Here the capital is odd: 0x139 becomes 0x13A, while 0x13A stays.
    if (inRange(0x139, 0x148) || inRange(0x179, 0x17E) || inRange(0x4C1, 0x4CE)) {
        return alternating(true);
    }
    return code;
}

std::string SmallLetters(std::string_view utf8) {
    std::string small;
    small.reserve(utf8.size());
    for (const char32_t code : CodePoints(utf8)) {
        AppendUtf8(small, SmallLetter(code));
    }
    return small;
}

} // namespace tallowick::luck
