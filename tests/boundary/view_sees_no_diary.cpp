// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: the luck view sits below the diary, whose sums fill its
// fields, and sees none of it. The test that builds it expects
// diary/diary.h to be missing.
#include "diary/diary.h"
#include "luck_view/luck_text.h"

int main() {}
