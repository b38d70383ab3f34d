// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <emscripten/val.h>

namespace tallowick::web {

// { luckFields, resultLines, rowNames, tableColumns, measuredTexts,
// pictureSize, keepAfterMilliseconds, diary, keeping, ... }: see
// engine_luck_start.cpp.
emscripten::val LuckStart();

} // namespace tallowick::web
