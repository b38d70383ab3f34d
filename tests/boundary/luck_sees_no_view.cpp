// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: the numbers of luck sit below what a player sees of
// them (fields, words, the picture) and see only their own headers. The
// test that builds it expects the second include to be missing.
#include "luck/outlook.h"
#include "luck_view/luck_text.h"

int main() {}
