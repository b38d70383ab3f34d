// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: the chart library sits below the luck view and sees
// only its own headers. The test that builds it expects the second include
// to be missing.
#include "chart/layout.h"
#include "luck_view/picture.h"

int main() {}
