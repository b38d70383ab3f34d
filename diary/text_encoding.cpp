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

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::uint8_t Byte(char c) {
    return static_cast<std::uint8_t>(c);
}

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
    const std::uint8_t lead = Byte(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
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
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = 1; next < length; ++next) {
        const std::uint8_t byte = Byte(text[at + next]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    constexpr std::array<char32_t, 5> Smallest{0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < Smallest.at(length);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

std::optional<std::size_t> FirstNotUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

FromWindows1251 Utf8FromWindows1251(std::string_view text) {
    FromWindows1251 read;
    read.utf8.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::uint8_t byte = Byte(text[at]);
        if (byte < 0x80) {
            read.utf8 += static_cast<char>(byte);
        } else if (byte >= 0xC0) {
            AppendUtf8(read.utf8, char32_t{0x0410} + (byte - 0xC0U));
        } else if (const char16_t code = HighHalf.at(byte - 0x80U); code != 0) {
            AppendUtf8(read.utf8, code);
        } else if (!read.undefinedAt) {
            read.undefinedAt = at;
        }
    }
    return read;
}

std::string SmallLetters(std::string_view utf8) {
    std::string small;
    small.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const std::uint8_t byte = Byte(utf8[at]);
        const std::uint8_t next = at + 1 < utf8.size() ? Byte(utf8[at + 1]) : 0;
        if (byte >= 'A' && byte <= 'Z') {
            small += static_cast<char>(byte + ('a' - 'A'));
        } else if (byte == 0xD0 && next >= 0x90 && next <= 0x9F) { // А to П
            small += static_cast<char>(0xD0);
            small += static_cast<char>(next + 0x20);
            ++at;
        } else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF) { // Р to Я
            small += static_cast<char>(0xD1);
            small += static_cast<char>(next - 0x20);
            ++at;
        } else if (byte == 0xD0 && next == 0x81) { // Ё
            small += "\xD1\x91";
            ++at;
        } else {
            small += static_cast<char>(byte);
        }
    }
    return small;
}

} // namespace tallowick::luck
