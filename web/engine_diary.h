// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "web/engine_values.h"

namespace tallowick::web {

// What the page needs of the diary before anything is written: its fields,
// its table's columns, the texts its picture measures, the two luck fields
// it fills and what they say while it does, and the largest file it reads.
val DiaryStart();

} // namespace tallowick::web
