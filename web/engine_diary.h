// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"
#include "web/engine_values.h"

#include <cstddef>

namespace tallowick::web {

// What the page needs of the diary before anything is written: its fields,
// its table's columns, the texts its picture measures, the two luck fields
// it fills and what they say while it does, and the largest file it reads.
// How many evenings the farm's diary holds, as the page last changed it;
// none when the page has not shown it yet.
std::size_t EveningsOf(luck::FarmId farm);

// Forgets a removed farm's diary; until the page shows another farm's, the
// calls change an empty one.
void ForgetDiary(luck::FarmId farm);

} // namespace tallowick::web
