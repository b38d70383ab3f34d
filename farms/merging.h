// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// Two copies of the program on one record (two tabs, or a second program
// on one folder): what one copy changed since it last read the record is
// made on top of what the other kept meanwhile, never written over it.

#include "diary/diary.h"

#include <map>
#include <optional>
#include <string>

namespace tallowick::luck {

// `ours` is `base` as this copy changed it; `newer` what another copy kept
// since `base` was read. The evenings this copy wrote go into `newer` where
// they stood among the others (an evening written at the end goes at the
// end); those it removed or mended away are taken out of `newer` where it
// still holds them. None when the result is more than a diary holds.
std::optional<Diary> MergeDiaries(const Diary& base, const Diary& ours, const Diary& newer);

// Fields by name. Those this copy changed since it read `base` are written
// over what another copy kept meanwhile; the others stay as kept.
using KeptFields = std::map<std::string, std::string>;
KeptFields ChangedFields(const KeptFields& base, const KeptFields& ours);

} // namespace tallowick::luck
