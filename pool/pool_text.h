// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A pool as one text, kept with its farm and carried in a page's address:
// a line a player, their name, mobs killed and materials collected apart by
// tabs. Names hold no tab nor line break, so any name goes as it is.

#include "pool/pool.h"

#include <string>
#include <string_view>
#include <variant>

namespace tallowick::luck {

std::string PoolText(const Pool& pool);

// The pool the text holds, by the pool's own rules; or why not, in Russian,
// naming the line: "строка 3: Игрок «anna» уже есть." An empty text is an
// empty pool.
std::variant<Pool, std::string> ReadPoolText(std::string_view text);

} // namespace tallowick::luck
