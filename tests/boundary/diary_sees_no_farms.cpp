// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: the diary sits below the farms, each of which holds
// one, and sees none of them. The test that builds it expects
// farms/farm_list.h to be missing.
#include "diary/diary.h"
#include "farms/farm_list.h"

int main() {}
