// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "web/engine_values.h"

namespace tallowick::web {

// What the page needs of keeping before anything is kept: the list's key
// and what it says of keeping and of another tab.
val KeepingStart();

} // namespace tallowick::web
