// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farm diary's CSV reader: any bytes are either refused whole with a
// DiaryFileError naming a line, or read into a diary that keeps its own
// rules and that the writer writes back into the same diary.

#include "diary/diary_csv.h"
#include "support/diary_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallowick::luck;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    Diary diary;
    try {
        diary = ReadDiaryCsv(file);
    } catch (const DiaryFileError& error) {
        if (error.line() == 0) {
            std::abort();
        }
        return 0;
    }
    if (diary.size() > MostEvenings || !std::all_of(diary.begin(), diary.end(), KeepsTheLimits)) {
        std::abort();
    }
    if (ReadDiaryCsv(WriteDiaryCsv(diary)) != diary) {
        std::abort();
    }
    // The same bytes as a player's changes to the diary read: each byte an
    // action and the evening it picks, checked against the plain model.
    tallowick::test::DiaryModel model(diary, false);
    const std::size_t actions = std::min<std::size_t>(size, 64);
    for (std::size_t at = 0; at < actions; ++at) {
        const auto action = static_cast<tallowick::test::DiaryModel::Action>(
            data[at] % static_cast<int>(tallowick::test::DiaryModel::Action::Count));
        const std::uint64_t pick = data[at] / 5U + 31U * at;
        if (!model.Do(diary, action, pick).empty() ||
            !model.Check(diary, at + 1 == actions).empty()) {
            std::abort();
        }
    }
    return 0;
}
