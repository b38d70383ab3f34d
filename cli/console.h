// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowick::cli {

// Sets up standard output and standard error before anything is written.
void PrepareStandardStreams();

// The command line's arguments, without the program name, in UTF-8. On
// Windows they are read as Unicode, not in the ANSI code page.
std::vector<std::string> ArgumentsInUtf8(int argc, char** argv);

// Writes UTF-8 text to standard output or standard error. A Windows console
// is handed the text as Unicode, so that Russian reads as Russian whatever
// its code page; files and pipes get the UTF-8 bytes.
void WriteOut(std::string_view text);
void WriteError(std::string_view text);

// Flushes standard output; false when something written to it was lost.
bool FlushOut();

// Why writing to standard output failed, in words for the user.
std::string OutputFailureReason();

} // namespace tallowick::cli
