// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_fields.h"

#include "report/report.h"

#include <algorithm>
#include <limits>

namespace tallowick::luck {
namespace {

// Builds the list of field descriptions and finds entries in it by enum value or by name. The list
// is made on the first call of LuckFields and kept in a static, so the references handed out stay
// valid while the program runs. The readers in luck_input.cpp take their limits from these
// entries, so changing a range here changes what input is accepted as well as what the message
// says.
constexpr std::int64_t Largest64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Largest32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t LargestPrice = 1'000'000'000'000;

std::string WholeFromTo(std::int64_t smallest, std::int64_t largest) {
    return "нужно целое число от " + std::to_string(smallest) + " до " + std::to_string(largest);
}

// Leaves `takes` empty and the range at 0 to 0, so a caller that does not go through Whole has to
// set whatever its field needs.
LuckFieldInfo Named(LuckField field, std::string name, std::string caption, std::string shortName) {
    LuckFieldInfo info;
    info.field = field;
    info.name = std::move(name);
    info.caption = std::move(caption);
    info.shortName = std::move(shortName);
    return info;
}

// One pair of bounds makes both the message and the checked range, so the two cannot disagree: 1
// and 100000 give "от 1 до 100000".
LuckFieldInfo Whole(LuckField field, std::string name, std::string caption, std::string shortName,
                    std::int64_t smallest, std::int64_t largest) {
    LuckFieldInfo info = Named(field, std::move(name), std::move(caption), std::move(shortName));
    info.takes = WholeFromTo(smallest, largest);
    info.smallest = smallest;
    info.largest = largest;
    return info;
}

std::vector<LuckFieldInfo> MakeLuckFields() {
    LuckFieldInfo chance = Named(LuckField::Chance, "chance", "Шанс за моба, % или 1/N:", "Шанс");
    chance.takes = "нужен процент больше 0 и не больше 100, например 0,46, или доля вида 1/250";
    chance.keyboard = FieldKeyboard::Text;

    LuckFieldInfo materials =
        Whole(LuckField::Materials, "materials", "Материалов:", "Материалов", 1, 100000);
    // Materials and level both start from the table's first row, so they agree before anything is
    // typed. The table must not be empty.
    materials.startingText = std::to_string(LevelTable.front().materials);

    LuckFieldInfo level = Named(LuckField::Level, "level", "или уровень:", "Уровень");
    level.takes = "нужен один из уровней отчёта";
    level.startingText = std::to_string(LevelTable.front().level);
    level.isLevelChoice = true;
    // The two fields point at each other by a copy of the name, so both names must be set before
    // these lines.
    level.fills = materials.name;
    materials.resets = level.name;

    LuckFieldInfo rate =
        Whole(LuckField::Rate, "rate", "Мобов в минуту:", "Мобов в минуту", 1, Largest32);
    rate.followsMainRate = true;

    LuckFieldInfo income =
        Whole(LuckField::Income, "income", "Доход, кк в минуту:", "Доход", 1, Largest64);
    // Replaces the text made by Whole, which would show the 19-digit upper bound; the bound itself
    // is still checked.
    income.takes = "нужно целое число кк в минуту, не меньше 1";
    income.startingText = std::to_string(KkPerMinute);

    LuckFieldInfo price = Named(LuckField::Price, "price", "Цена материала, кк:", "Цена материала");
    price.takes = "нужно число кк больше 0 и не больше " + std::to_string(LargestPrice) +
                  ", например 15 или 0,5";
    price.keyboard = FieldKeyboard::Decimal;
    // `smallest` stays 0 and is itself refused: ParsePrice tests for zero on its own and reads
    // only `largest` from here.
    price.largest = LargestPrice;

    // The entries are copied into the list, so every change to them has to come before this point.
    return {
        chance,
        materials,
        level,
        rate,
        income,
        Whole(LuckField::Killed, "killed", "Уже убито мобов:", "Уже убито мобов", 0, Largest64),
        Whole(LuckField::Collected, "collected", "Уже собрано:", "Уже собрано", 0, Largest64),
        price,
        Whole(LuckField::Evening, "evening", "Минут за вечер:", "Минут за вечер", 1,
              MostMinutesAnEvening),
    };
}

} // namespace

const std::vector<LuckFieldInfo>& LuckFields() {
    static const std::vector<LuckFieldInfo> fields = MakeLuckFields();
    return fields;
}

const LuckFieldInfo& InfoOf(LuckField field) {
    const auto& fields = LuckFields();
    const auto info =
        std::find_if(fields.begin(), fields.end(),
                     [field](const LuckFieldInfo& each) { return each.field == field; });
    // Reached when an enum value was added without an entry in MakeLuckFields, which no typed
    // input can cause.
    if (info == fields.end()) {
        throw std::logic_error("a luck field missing from the list");
    }
    return *info;
}

UnknownLuckField::UnknownLuckField(std::string_view name)
    : std::invalid_argument("no luck field is named '" + std::string(name) + "'") {}

// Names are compared exactly, upper and lower case included.
const LuckFieldInfo& LuckFieldNamed(std::string_view name) {
    const auto& fields = LuckFields();
    const auto info = std::find_if(fields.begin(), fields.end(),
                                   [name](const LuckFieldInfo& each) { return each.name == name; });
    if (info == fields.end()) {
        throw UnknownLuckField(name);
    }
    return *info;
}

} // namespace tallowick::luck
