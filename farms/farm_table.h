// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// "Все фермы": one row a farm, in the window and on the page, from one list
// of columns. A cell its farm's fields cannot give is a dash; the row is
// there whatever the fields hold.

#include "luck_view/luck_fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace tallowick::luck {

// The columns' headings in the order shown: "Ферма", "Шанс", "Нужно",
// "Собрано", "Осталось", "Убито мобов", "Больше собрали бы",
// "Минут осталось, удача 50%".
const std::vector<std::string>& FarmTableColumns();

// A farm's row: its name, then what its fields say, in the columns' order.
std::vector<std::string> FarmTableRow(std::string_view name, const LuckFieldTexts& fields,
                                      std::string_view decimalSeparator);

// The cell of a column that cannot be worked out.
inline constexpr std::string_view NoFarmCell = "—";

} // namespace tallowick::luck
