// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Writes a diary of three evenings as the program saves it, for the test
// that opens it in a real spreadsheet.
//   diary_file_writer FILE

#include "diary/diary_csv.h"

#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: diary_file_writer FILE\n", stderr);
        return 2;
    }
    const tallowick::luck::Diary diary{
        {"2026-12-14", 120, 4800, 12}, {"2026-12-15", 120, 4800, 11}, {"", std::nullopt, 4800, 12}};
    std::ofstream file(argv[1], std::ios::binary);
    file << tallowick::luck::WriteDiaryCsv(diary);
    return file.good() ? 0 : 1;
}
