// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/luck_table.h"

#include <cstdint>
#include <optional>

namespace tallowick::luck {

// How far a player has got: mobs killed so far and the materials they dropped.
struct Progress {
    std::int64_t killed = 0;    // from 0
    std::int64_t collected = 0; // 0 to killed: a mob drops at most one
};

// Where a player stands halfway through.
struct Standing {
    // The share of players who would have collected more by now, in tenths
    // of a percent (0 to 1000), rounded half up.
    int aheadTenths = 0;
    // The materials still missing; 0 when everything is collected.
    std::int64_t materialsLeft = 0;
    // The luck table for the materials left, counted from now: kills are
    // independent, so what went before changes nothing ahead. None when
    // everything is collected.
    std::optional<LuckTable> rest;
};

// Throws MoreCollectedThanKilled; ChanceTooSmall for the table of what is
// left.
Standing MakeStanding(const LuckInputs& inputs, const Progress& progress);

} // namespace tallowick::luck
