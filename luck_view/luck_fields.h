// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The luck view's fields, each written once: the name it is kept and
// carried in an address by, its caption, starting text, range and what its
// message says it takes. The window, the page, the messages and the
// companion's checks are all made from this list.

#include "luck_view/luck_input.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// The keyboard a phone shows for a field.
enum class FieldKeyboard {
    Text,    // the chance, which takes "1/250"
    Numeric, // whole numbers
    Decimal, // numbers with decimals
};

struct LuckFieldInfo {
    LuckField field = LuckField::Chance;
    std::string name;
    std::string caption;
    // How a message names it: "Доход: нужно целое число…".
    std::string shortName;
    std::string startingText;
    // What the field takes, as its message says after the short name.
    std::string takes;
    FieldKeyboard keyboard = FieldKeyboard::Numeric;
    // A whole number's range; a price is above `smallest` and at most
    // `largest`.
    std::int64_t smallest = 0;
    std::int64_t largest = 0;
    // Chosen from the report's levels rather than typed.
    bool isLevelChoice = false;
    // The rules between fields, which the window and the page both follow:
    // choosing here puts the level's materials in the field named by
    // `fills`; typing here sets the field named by `resets` back to
    // OwnCountChoice; and a field that `followsMainRate` takes the main
    // view's rate when the luck view first opens without a report row,
    // unless it holds a kept or given rate already.
    std::string fills;
    std::string resets;
    bool followsMainRate = false;
};

// Every field, in the order the window and the page show them.
const std::vector<LuckFieldInfo>& LuckFields();

const LuckFieldInfo& InfoOf(LuckField field);

// A name that is no field's: a misspelling, or a page that is not this
// program's.
class UnknownLuckField : public std::invalid_argument {
public:
    explicit UnknownLuckField(std::string_view name);
};

// Throws UnknownLuckField.
const LuckFieldInfo& LuckFieldNamed(std::string_view name);

// The most minutes an evening can hold, the luck fields' and the diary's.
inline constexpr std::int64_t MostMinutesAnEvening = 24 * 60;

// The level list's first choice, for materials typed by hand.
inline constexpr std::string_view OwnCountChoice = "свой";

// A moment after the last change the fields are kept: soon enough that a
// program killed a second after an edit kept it, late enough that a word
// typed is kept once.
inline constexpr int KeepFieldsAfterMilliseconds = 300;

// The fields' texts as typed; a field not set is empty.
class LuckFieldTexts {
public:
    // Throws UnknownLuckField.
    void Set(std::string_view name, std::string text) {
        Set(LuckFieldNamed(name).field, std::move(text));
    }
    void Set(LuckField field, std::string text) { texts_.at(Index(field)) = std::move(text); }
    const std::string& operator[](LuckField field) const { return texts_.at(Index(field)); }

private:
    static std::size_t Index(LuckField field) { return static_cast<std::size_t>(field); }

    std::array<std::string, LuckFieldCount> texts_;
};

} // namespace tallowick::luck
