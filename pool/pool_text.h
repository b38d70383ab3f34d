// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// A pool as one text, kept with its farm and carried in a page's address:
// a line a player, their name, mobs killed and materials collected apart by
// tabs. Names hold no tab nor line break, so any name goes as it is.

#include "pool/pool.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tallowick::luck {

std::string PoolText(const Pool& pool);

// A player's count as typed: a whole number in digits, a sign in front
// allowed so that the pool's own rules say what a negative one lacks; none
// for anything else.
std::optional<std::int64_t> ReadPlayerCount(std::string_view digits);

// The pool the text holds, by the pool's own rules; or why not, in Russian,
// naming the line: "строка 3: Игрок «anna» уже есть." An empty text is an
// empty pool.
std::variant<Pool, std::string> ReadPoolText(std::string_view text);

// Said when a kept pool could not be read (`why`) and was set aside
// (`where`, "под ключом pool-unread-…").
std::string PoolSetAsideText(std::string_view why, std::string_view where);
// Said when it could not be set aside either: it stays as it is, and is
// not written over.
std::string PoolNotSetAsideText(std::string_view why);
// Said when another copy kept the pool since this one read it: this
// copy's change is not kept, and the other's is shown.
std::string PoolChangedElsewhereText(std::string_view elsewhere);

// Said when the browser would not keep a change of the pool: it is undone.
inline constexpr std::string_view PoolNotKeptInBrowserText =
    "Игроки не сохранены: браузер не дал места или не хранит данные. Изменение отменено.";

// Asked before a link's players replace a farm's own: "Заменить игроков
// фермы «Шахта» игроками из ссылки?"
std::string PoolLinkQuestion(std::string_view farmName);
// Said of a link whose players cannot be read; the rest of it is taken.
std::string PoolLinkNotTakenText(std::string_view why);

} // namespace tallowick::luck
