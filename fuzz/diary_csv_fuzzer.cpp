// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farm diary's CSV reader: any bytes are either refused whole with a
// DiaryFileError naming a line, or read into a diary that keeps its own
// rules and that the writer writes back into the same diary.

#include "luck_view/diary_csv.h"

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
    if (diary.size() > MostEvenings) {
        std::abort();
    }
    for (const DiaryEvening& evening : diary) {
        const bool dateKept = evening.date.empty() || ReadDate(evening.date) == evening.date;
        const bool minutesKept =
            !evening.minutes || (*evening.minutes >= 1 && *evening.minutes <= MostMinutesAnEvening);
        if (!dateKept || !minutesKept || evening.mobs < 0 || evening.mobs > MostMobsAnEvening ||
            evening.collected < 0 || evening.collected > evening.mobs) {
            std::abort();
        }
    }
    if (ReadDiaryCsv(WriteDiaryCsv(diary)) != diary) {
        std::abort();
    }
    return 0;
}
