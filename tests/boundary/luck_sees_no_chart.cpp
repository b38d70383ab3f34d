// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: the numbers of luck draw nothing and see no chart. The
// test that builds it expects chart/layout.h to be missing.
#include "chart/layout.h"
#include "luck/outlook.h"

int main() {}
