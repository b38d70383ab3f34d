// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Must not compile: a user of the report library sees the report's headers
// and no other folder's. The test that builds it expects the second include
// to be missing.
#include "report/report.h"

#include "luck_view/readout.h"

int main() {}
