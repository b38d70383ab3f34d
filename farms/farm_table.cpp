// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "farm_table.h"

#include "luck/outlook.h"
#include "luck_view/field_outlook.h"
#include "luck_view/luck_text.h"

#include <functional>
#include <optional>

namespace tallowick::luck {
namespace {

// What a row's cells are made from: as much as the fields give.
struct FarmNumbers {
    // Empty when the chance could not be read.
    std::string chance;
    std::optional<std::int64_t> materials;
    // The counts typed; none typed is none killed, but no standing.
    std::optional<Progress> progress;
    // Tells typed counts from the zero progress that stands in when both fields are empty.
    bool counted = false;
    std::optional<Standing> standing;
    // The minutes, in tenths, the rest takes with 50 % luck.
    std::optional<uint128_t> minuteTenthsLeft;
};

// Turns a parser's exception into an empty result, so that a field left empty or half typed costs
// its cells and not the whole table. Only what derives from std::exception is caught.
template <typename Parse> auto Parsed(Parse parse) -> std::optional<decltype(parse())> {
    try {
        return parse();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Fills the numbers in stages. The chance, the materials and the counts are each read on their
// own, so one bad field leaves the others shown; the standing and the time left need all four
// inputs and stay empty on any early return.
FarmNumbers NumbersOf(const LuckFieldTexts& fields, std::string_view decimalSeparator) {
    FarmNumbers numbers;
    // Parsing comes first as a check: the cell's text is made from the typed field, and only once
    // that field is known to be readable.
    const auto chance = Parsed([&] { return ParseDropChance(fields[LuckField::Chance]); });
    if (chance) {
        numbers.chance = ChanceText(fields[LuckField::Chance], decimalSeparator);
    }
    numbers.materials = Parsed([&] { return ParseMaterials(fields[LuckField::Materials]); });
    const std::string& killed = fields[LuckField::Killed];
    const std::string& collected = fields[LuckField::Collected];
    numbers.counted = !killed.empty() || !collected.empty();
    // A count of kills with no materials typed reads as 0 collected. Typed counts that fail to
    // parse leave this empty, unlike counts that were not typed at all.
    numbers.progress =
        numbers.counted
            ? Parsed([&] { return ParseProgress(killed, collected.empty() ? "0" : collected); })
            : Progress{};
    const auto rate = Parsed([&] { return ParseKillRate(fields[LuckField::Rate]); });
    const auto income = Parsed([&] { return ParseIncome(fields[LuckField::Income]); });
    if (!chance || !numbers.materials || !rate || !income) {
        return numbers;
    }
    const LuckInputs inputs{*chance, *numbers.materials, *rate, *income};
    // Typed but unreadable counts stop here; going on would pass them to the outlook as though
    // none had been typed.
    if (numbers.counted && !numbers.progress) {
        return numbers;
    }
    // Without typed counts the outlook gets none, and not the zero progress made above, which
    // serves only the cells.
    const auto outlook = Parsed(
        [&] { return OutlookOfFields(inputs, numbers.counted ? numbers.progress : std::nullopt); });
    if (!outlook) {
        return numbers;
    }
    numbers.standing = outlook->standing;
    if (outlook->table) {
        // The first entry is the one for 50 % luck, which the static_assert in FarmTableRow
        // guards.
        numbers.minuteTenthsLeft = outlook->table->lucky.at(0).minuteTenths;
    } else if (numbers.standing) {
        numbers.minuteTenthsLeft = 0; // everything collected
    }
    return numbers;
}

// The cast is to an unsigned type, so a number given here must not be negative.
std::string Whole(const std::optional<std::int64_t>& number) {
    return number ? WholeText(static_cast<uint128_t>(*number)) : std::string(NoFarmCell);
}

} // namespace

// The order is shared with FarmTableRow, which fills its eight cells by position: a column added
// or moved here must be added or moved there too. The list is built on the first call and lives as
// long as the program, so the reference stays valid.
const std::vector<std::string>& FarmTableColumns() {
    static const std::vector<std::string> columns{"Ферма",
                                                  "Шанс",
                                                  "Нужно",
                                                  "Собрано",
                                                  "Осталось",
                                                  "Убито мобов",
                                                  "Больше собрали бы",
                                                  "Минут осталось, " + LuckRowNames().at(1)};
    return columns;
}

std::vector<std::string> FarmTableRow(std::string_view name, const LuckFieldTexts& fields,
                                      std::string_view decimalSeparator) {
    static_assert(LuckPercents.at(0) == 50, "the table's last column is for 50 % luck");
    const FarmNumbers numbers = NumbersOf(fields, decimalSeparator);
    const auto& progress = numbers.progress;
    std::optional<std::int64_t> left;
    if (numbers.materials && progress) {
        // Stops at zero when more was collected than needed: 100 needed and 130 collected leave 0,
        // not -30, which Whole's cast would turn into a huge number.
        left = std::max<std::int64_t>(0, *numbers.materials - progress->collected);
    } else if (numbers.materials) {
        left = numbers.materials;
    }
    // Each cell falls back to NoFarmCell by itself, so a row has all its columns however little
    // the fields give.
    return {
        std::string(name),
        numbers.chance.empty() ? std::string(NoFarmCell) : numbers.chance,
        Whole(numbers.materials),
        Whole(progress ? std::optional(progress->collected) : std::nullopt),
        Whole(left),
        Whole(progress ? std::optional(progress->killed) : std::nullopt),
        numbers.standing
            ? TenthsText(static_cast<uint128_t>(numbers.standing->aheadTenths), decimalSeparator) +
                  "%"
            : std::string(NoFarmCell),
        numbers.minuteTenthsLeft ? TenthsText(*numbers.minuteTenthsLeft, decimalSeparator)
                                 : std::string(NoFarmCell),
    };
}

} // namespace tallowick::luck
